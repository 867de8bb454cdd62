# ccache keyed on paths relative to the source root, so a fresh clone in another
# folder (as CI makes) still hits the cache of an earlier build. The sloppiness lets it
# cache files that use __TIME__-like macros or precompiled headers (time_macros,
# pch_defines) and headers made during the build (include_file_mtime/ctime). What else a
# clone needs: no absolute path on any compile line (the build tree's paths reach the code
# through cmake/BuildTree.cmake) nor in a precompiled header (the tests include their
# framework instead: cmake/VelmoraLibrary.cmake).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
