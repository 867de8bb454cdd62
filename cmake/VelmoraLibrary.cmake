# The same shape for every library: sources globbed from the folders it owns,
# one GoogleTest executable per folder's Tests/, labelled with the folder's name.

# velmora_sources(<out-var> <folder>...) — the .cpp files of each folder and of its
# feature sub-folders; Tests/ folders belong to the test executables instead.
function(velmora_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
    list(FILTER found EXCLUDE REGEX "/Tests/")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# velmora_define_where_named(<target> <sources> <headers> <NAME="value">...) — gives each
# definition only to the sources of <target> that name it, or that include one of
# <headers> (by file name) that names it or includes one that does. These definitions
# carry this checkout's absolute paths; on every compile line they would make each file
# of a clone in another folder miss ccache (and the precompiled header with them). A file
# that starts naming one, or including a header that does, needs a re-run of cmake.
function(velmora_define_where_named target sources headers)
  foreach(definition IN LISTS ARGN)
    string(REGEX REPLACE "=.*" "" name "${definition}")
    # The headers that name it, then those that include one of them, until none is added.
    set(naming)
    set(pattern "${name}")
    set(grown ON)
    while(grown)
      set(grown OFF)
      foreach(header IN LISTS headers)
        get_filename_component(header_name "${header}" NAME)
        if(header_name IN_LIST naming)
          continue()
        endif()
        file(STRINGS "${header}" hit REGEX "${pattern}" LIMIT_COUNT 1)
        if(hit)
          list(APPEND naming "${header_name}")
          set(grown ON)
        endif()
      endforeach()
      if(grown)
        list(JOIN naming "|" alternatives)
        string(REPLACE "." "\\." alternatives "${alternatives}")
        set(pattern "${name}|#include \"([^\"]*/)?(${alternatives})\"")
      endif()
    endwhile()
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" hit REGEX "${pattern}" LIMIT_COUNT 1)
      if(hit)
        set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
      endif()
    endforeach()
  endforeach()
endfunction()

# With the standard headers taken from the precompiled header, GCC 12 no longer treats
# them as system headers in its -O2 bounds checks, and reports std::string's inlined
# copies (a concatenation, a resize after a subtraction) as writes out of bounds, the
# known false positives of its string code. Off in test code only: the libraries keep
# these checks.
function(velmora_test_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()

# The test framework precompiled: GoogleTest (in every test file) and GoogleMock (for the
# doubles tests declare). CMake hands the header to each file with -include, the form of
# precompiled header that ccache can cache (see cmake/Ccache.cmake). Loading it costs
# GCC nearly as much as parsing the headers would, so it pays only when compiled once:
# the test executables that share one set of compile flags reuse the one of
# velmora_test_pch.
function(velmora_precompile_test_framework target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without it clang records the header's build-tree time stamp and refuses a cached
    # precompiled header in another checkout.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

function(velmora_shared_test_pch)
  if(TARGET velmora_test_pch)
    return()
  endif()
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/velmora_test_pch.cpp"
    CONTENT "// Carrier of the precompiled test framework that the test executables share.\n")
  add_library(velmora_test_pch OBJECT "${CMAKE_BINARY_DIR}/velmora_test_pch.cpp")
  target_link_libraries(velmora_test_pch PRIVATE GTest::gtest GTest::gmock velmora_warnings)
  velmora_test_warnings(velmora_test_pch)
  velmora_precompile_test_framework(velmora_test_pch)
endfunction()

# velmora_test_compile_setup(<target> <folder> <sources> [SHARED_PCH] [HEADERS <h>...]) —
# what every test executable compiles with: the precompiled test framework (its own, or
# with SHARED_PCH the one of velmora_test_pch, which needs the same compile flags: a
# mismatch is an invalid-pch warning) and the paths of the checkout, for the sources that
# name them directly or through the folder's Tests/*.h or the further HEADERS.
function(velmora_test_compile_setup target folder sources)
  cmake_parse_arguments(ARG "SHARED_PCH" "" "HEADERS" ${ARGN})
  velmora_test_warnings(${target})
  if(ARG_SHARED_PCH)
    velmora_shared_test_pch()
    target_precompile_headers(${target} REUSE_FROM velmora_test_pch)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  else()
    velmora_precompile_test_framework(${target})
  endif()
  file(GLOB test_headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Tests/*.h")
  list(APPEND test_headers ${ARG_HEADERS})
  velmora_define_where_named(${target} "${sources}" "${test_headers}"
    VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELMORA_DATA_DIR="${VELMORA_DATA_DIR}")
endfunction()

# velmora_tests(<folder> <label> [TARGET <name>] [HEADERS <headers>...] LIBS <libs>...) —
# Tests/*.cpp of a folder into one executable, named velmora_<label>_tests unless TARGET
# names it (a sub-folder whose tests form an executable of their own under its library's
# label). HEADERS: further headers the tests include (a test kit's) that may name the
# checkout's paths.
function(velmora_tests folder label)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TARGET" "LIBS;HEADERS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Tests/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  if(ARG_TARGET)
    set(target ${ARG_TARGET})
  else()
    string(TOLOWER "velmora_${label}_tests" target)
  endif()
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main velmora_warnings)
  velmora_test_compile_setup(${target} ${folder} "${test_sources}" SHARED_PCH HEADERS ${ARG_HEADERS})
  if(VELMORA_SANITIZE)
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/Source/Tests/Support/LeakSanitizerSuppressions.cpp")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label}
    ENVIRONMENT "VELMORA_DATA_PATH=${VELMORA_DATA_DIR}")
endfunction()

# velmora_fuzzers(<folder> LIBS <libs>...) — each Tests/Fuzz/*.cpp of a folder becomes a
# libFuzzer target in <build>/fuzz/ (only with VELMORA_FUZZ, which needs clang), with the
# message library's log silenced.
function(velmora_fuzzers folder)
  if(NOT VELMORA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB fuzz_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Tests/Fuzz/*.cpp")
  foreach(src IN LISTS fuzz_sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src} "${CMAKE_SOURCE_DIR}/Source/Tests/Support/FuzzQuietMessageLibrary.cpp")
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  endforeach()
endfunction()
