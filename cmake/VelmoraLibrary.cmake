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

# With the standard headers taken from the test framework's headers included ahead of the
# file (they were precompiled once), GCC 12 may no longer treat them as system headers in its -O2 bounds checks, and reports std::string's inlined
# copies (a concatenation, a resize after a subtraction) as writes out of bounds, the
# known false positives of its string code. Off in test code only: the libraries keep
# these checks.
function(velmora_test_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
endfunction()

# What every test file sees first, as if it included them: GoogleTest, GoogleMock (for the
# doubles tests declare) and the build tree's paths (VELMORA_DATA_DIR, VELMORA_SOURCE_DIR:
# Platform/BuildTree.h). Included, not precompiled: a precompiled header records the
# absolute path of the build tree it was made in, so in a clone in another folder it is
# made again, differs, and every file that loads it misses ccache; and with the test files
# compiled in batches (cmake/Unity.cmake) the headers are parsed once a batch anyway.
function(velmora_include_test_framework target)
  target_compile_options(${target} PRIVATE "SHELL:-include gtest/gtest.h" "SHELL:-include gmock/gmock.h"
    "SHELL:-include Platform/BuildTree.h")
endfunction()

# velmora_test_compile_setup(<target>) — what every test executable and test kit compiles
# with: its warnings and debug info (cmake/DebugInfo.cmake) and the test framework.
function(velmora_test_compile_setup target)
  velmora_test_warnings(${target})
  velmora_test_debug_info(${target})
  velmora_include_test_framework(${target})
endfunction()

# velmora_tests(<folder> <label> [TARGET <name>] LIBS <libs>...) — Tests/*.cpp of a folder
# into one executable, named velmora_<label>_tests unless TARGET names it (a sub-folder
# whose tests form an executable of their own under its library's label).
function(velmora_tests folder label)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TARGET" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Tests/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  if(ARG_TARGET)
    set(target ${ARG_TARGET})
  else()
    string(TOLOWER "velmora_${label}_tests" target)
  endif()
  add_executable(${target})
  velmora_unity_sources(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main velmora_warnings)
  velmora_test_compile_setup(${target})
  velmora_test_optimization(${target})
  if(VELMORA_SANITIZE)
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/Source/Tests/Support/LeakSanitizerSuppressions.cpp")
  endif()
  velmora_suite_tests(${target}
    PROPERTIES LABELS ${label} ENVIRONMENT "VELMORA_DATA_PATH=${VELMORA_DATA_DIR}")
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
