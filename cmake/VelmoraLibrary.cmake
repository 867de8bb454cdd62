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

# velmora_tests(<folder> <label> LIBS <libs>...) — Tests/*.cpp of a folder into one executable.
function(velmora_tests folder label)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Tests/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  string(TOLOWER "velmora_${label}_tests" target)
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main velmora_warnings)
  # GoogleTest (in every test file) and GoogleMock (for the doubles tests declare), parsed
  # once per executable. CMake hands the header to each file with -include, the form of
  # precompiled header that ccache can cache (see cmake/Ccache.cmake).
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_definitions(${target} PRIVATE
    VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELMORA_DATA_DIR="${VELMORA_DATA_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label}
    ENVIRONMENT "VELMORA_DATA_PATH=${VELMORA_DATA_DIR}")
endfunction()

# velmora_fuzzers(<folder> LIBS <libs>...) — each Tests/Fuzz/*.cpp of a folder becomes a
# libFuzzer target in <build>/fuzz/ (only with VELMORA_FUZZ, which needs clang).
function(velmora_fuzzers folder)
  if(NOT VELMORA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB fuzz_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Tests/Fuzz/*.cpp")
  foreach(src IN LISTS fuzz_sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  endforeach()
endfunction()
