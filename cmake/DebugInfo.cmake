# Debug info where it is read. The libraries keep the build type's (full with -g); the test
# executables, their kits and the benchmarks compile with -g1: line tables and function
# names, enough for a backtrace, a sanitizer report or a profile, at a fraction of the
# compile time, disk and link time that the full info of a few hundred test files costs
# (each instantiates GoogleTest's and the containers' templates anew). Full on request:
# -DVELMORA_TEST_DEBUG_INFO=ON, e.g. to step through a test in a debugger.
option(VELMORA_TEST_DEBUG_INFO "Full debug info in the tests and benchmarks" OFF)

# velmora_test_debug_info(<target>) — the debug info of test and benchmark code.
function(velmora_test_debug_info target)
  if(NOT VELMORA_TEST_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # After the build type's -g on the compile line, so it wins; only where -g was asked for.
    target_compile_options(${target} PRIVATE
      $<$<OR:$<CONFIG:RelWithDebInfo>,$<CONFIG:Debug>>:-g1>)
  endif()
endfunction()
