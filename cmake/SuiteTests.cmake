# One CTest test per GoogleTest suite: the suite's cases run in one process, one after the
# other, as the suite's own executable runs them. A process of each case repeated the
# start-up of its fixture's world (the engine, a GL context on the software driver, the
# core) for every case, about a second each: most of a CI run's test time went to
# starting processes, not to testing. A suite's cases share a fixture and were written
# together; a failure still names its suite, and the output its case.
#
# velmora_suite_tests(<target> [FILTER <gtest filter>] [PROPERTIES <name> <value>...])
#   Lists the suites of <target> when CTest reads the tests (so the build need not run the
#   executable), those the filter keeps, and adds one test per suite named after it, with
#   the properties given; a suite name an earlier executable of the folder took is followed by
#   ":<target>". A suite whose cases are all disabled is not added (they were not run before either). The
#   properties' values are single (no lists).

# The offscreen suites that take longest, "<suite>=<cost>": CTest starts the costliest tests
# first. A clone's first run has no timings of its own, and a long suite started last keeps
# the run going on one core while the others sit idle (the GL suites get theirs in
# cmake/GuiTests.cmake).
set(VELMORA_SUITE_COSTS "ScreenHarness=300")

function(velmora_suite_tests target)
  cmake_parse_arguments(ARG "" "FILTER" "PROPERTIES" ${ARGN})
  set(cost_lines "")
  foreach(entry IN LISTS VELMORA_SUITE_COSTS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 costly_suite)
    list(GET pair 1 cost)
    string(APPEND cost_lines "      if(suite STREQUAL [==[${costly_suite}]==])
        set_tests_properties(\"\${name}\" PROPERTIES COST ${cost})
      endif()
")
  endforeach()
  if(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  # The properties as CMake list text, each value bracket-quoted (environments hold ';').
  set(properties "")
  list(LENGTH ARG_PROPERTIES count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE 0 ${last} 2)
      math(EXPR value_index "${index} + 1")
      list(GET ARG_PROPERTIES ${index} name)
      list(GET ARG_PROPERTIES ${value_index} value)
      string(APPEND properties " ${name} [==[${value}]==]")
    endforeach()
  endif()
  file(GENERATE OUTPUT "${script}" CONTENT "\
execute_process(COMMAND [==[$<TARGET_FILE:${target}>]==] --gtest_list_tests [==[--gtest_filter=${ARG_FILTER}]==]
  WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  # Not built, or it cannot list its cases: one test that fails and says why.
  add_test([==[${target}_NOT_LISTED]==] [==[$<TARGET_FILE:${target}>]==] --gtest_list_tests)
else()
  string(REPLACE \"\\n\" \";\" lines \"\${listing}\")
  # A suite is added once a case of it that is not disabled is listed.
  set(suite \"\")
  foreach(line IN LISTS lines)
    if(line MATCHES \"^([^ #][^ ]*)\\\\.\")
      set(suite \"\${CMAKE_MATCH_1}\")
      set(added FALSE)
      if(suite MATCHES \"^DISABLED_\")
        set(suite \"\")
      endif()
    elseif(suite AND NOT added AND line MATCHES \"^  [^ ]\" AND NOT line MATCHES \"^  DISABLED_\")
      set(added TRUE)
      # A suite name another executable took already is told apart by this one's name.
      set(name \"\${suite}\")
      list(FIND velmora_suite_names \"\${name}\" taken)
      if(NOT taken EQUAL -1)
        set(name \"\${suite}:${target}\")
      endif()
      list(APPEND velmora_suite_names \"\${name}\")
      add_test(\"\${name}\" [==[$<TARGET_FILE:${target}>]==] \"--gtest_filter=\${suite}.*\")
      set_tests_properties(\"\${name}\" PROPERTIES WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]${properties})
${cost_lines}    endif()
  endforeach()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
