# Debug info where it is read. An optimised build with debug info (RelWithDebInfo, what
# scripts/test.sh and CI build) compiles everything with -g1: line tables and function
# names, enough for a backtrace, a sanitizer report or a profile. Full debug info (-g, the
# variables' locations too) took a quarter to two fifths of each library file's compile time
# (the variable-tracking passes over optimised code), for a debugger nobody runs on a test
# run: -DVELMORA_FULL_DEBUG_INFO=ON brings it back, to step through the code.
option(VELMORA_FULL_DEBUG_INFO "Full debug info (-g) in an optimised build with debug info" OFF)
if(NOT VELMORA_FULL_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # After the build type's -g on the compile line, so it wins.
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# A Debug build keeps full debug info in the libraries; its test executables, their kits and
# the benchmarks take -g1 there too (each instantiates GoogleTest's and the containers'
# templates anew), unless -DVELMORA_TEST_DEBUG_INFO=ON asks for full info in them as well.
option(VELMORA_TEST_DEBUG_INFO "Full debug info in the tests and benchmarks" OFF)

# velmora_test_debug_info(<target>) — the debug info of test and benchmark code.
function(velmora_test_debug_info target)
  if(NOT VELMORA_TEST_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # After the build type's -g on the compile line, so it wins; only where -g was asked for.
    target_compile_options(${target} PRIVATE
      $<$<OR:$<CONFIG:RelWithDebInfo>,$<CONFIG:Debug>>:-g1>)
  endif()
endfunction()

# The debug info of every object kept beside it (a .dwo) instead of copied into each
# executable: the test executables each link most of the core, and with its full debug info
# inside they were 100-200 MB apiece, most of the build tree and of the link time. Debuggers
# and sanitizer reports read the .dwo files from the build tree. OFF puts it back in the
# objects and executables (for a tree that is copied elsewhere to be debugged).
option(VELMORA_SPLIT_DWARF "Debug info in .dwo files beside the objects" ON)
if(VELMORA_SPLIT_DWARF AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options($<$<OR:$<CONFIG:RelWithDebInfo>,$<CONFIG:Debug>>:-gsplit-dwarf>)
endif()

# The optimisation of the test executables' own files. They are GoogleTest's macros, fixtures
# and calls into the libraries, which keep the build type's -O2; the optimiser's passes over
# the macros' expansions were most of a test batch's compile time after its headers: -O0
# compiles a batch in about half the time of -O2 and a third less than -O1 (measured per
# batch; under clang, more). The tests' run time hardly moves (their work is done in the
# libraries). The benchmarks keep -O2: they measure. VELMORA_TEST_OPTIMIZE=OFF compiles the
# tests as the libraries are; VELMORA_TEST_OPT_LEVEL picks another level for them.
option(VELMORA_TEST_OPTIMIZE "Compile the test executables' files at VELMORA_TEST_OPT_LEVEL in optimised builds" ON)
set(VELMORA_TEST_OPT_LEVEL "0" CACHE STRING "The -O level of the test executables' files in optimised builds")

# velmora_test_optimization(<target>) — a test executable's optimisation level.
function(velmora_test_optimization target)
  if(VELMORA_TEST_OPTIMIZE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # After the build type's -O2 on the compile line, so it wins; a Debug build stays at -O0.
    target_compile_options(${target} PRIVATE
      $<$<OR:$<CONFIG:RelWithDebInfo>,$<CONFIG:Release>>:-O${VELMORA_TEST_OPT_LEVEL}>)
  endif()
endfunction()
