# Layer 4's bridge: the wrappers through which the screens drive the core, and the
# listeners through which the core's events reach their delegates. The core only, no Qt;
# included by Source/CMakeLists.txt.
velmora_sources(BINDINGS_SOURCES GUI/Bindings)
list(FILTER BINDINGS_SOURCES EXCLUDE REGEX "/GUI/Bindings/Testing/")
add_library(velmora_bindings STATIC ${BINDINGS_SOURCES})
target_link_libraries(velmora_bindings PUBLIC velmora_core PRIVATE velmora_warnings)
# ICU (Utilities/Search.cmake): the project filter's Unicode lower-casing, the folders'
# case-blind order and the projects' dates.
target_link_libraries(velmora_bindings PRIVATE PkgConfig::VELMORA_ICU)

if(VELMORA_TESTS)
  # The bridge's test kit: recording doubles of the wrappers for the screen tests, the
  # clock link and the real-core fixture.
  file(GLOB BINDINGS_TESTING_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Bindings/Testing/*.cpp")
  add_library(velmora_bindings_testing STATIC ${BINDINGS_TESTING_SOURCES})
  target_link_libraries(velmora_bindings_testing PUBLIC velmora_bindings GTest::gtest
    PRIVATE PkgConfig::VELMORA_EGL PkgConfig::VELMORA_GLES velmora_warnings)
  velmora_test_compile_setup(velmora_bindings_testing)
  add_dependencies(velmora_bindings_testing velmora_shipped_data)

  # Another machine of the same user for the cloud end-to-end tests (TestCloudStore): a
  # process with a core of its own that uploads a package to a test record store.
  add_executable(velmora_cloud_machine
    "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Bindings/Testing/CloudMachine/CloudMachineMain.cpp")
  target_link_libraries(velmora_cloud_machine PRIVATE velmora_core velmora_warnings)
  if(VELMORA_SANITIZE)
    target_sources(velmora_cloud_machine PRIVATE
      "${CMAKE_SOURCE_DIR}/Source/Tests/Support/LeakSanitizerSuppressions.cpp")
  endif()
  add_dependencies(velmora_bindings_testing velmora_cloud_machine)
  velmora_build_tree_file(velmora_cloud_machine "$<TARGET_FILE:velmora_cloud_machine>")

  velmora_tests(GUI/Bindings gui TARGET velmora_gui_bindings_tests
    LIBS velmora_bindings_testing)

  # The project thumbnail read that any thread may call, tested from worker threads in an
  # executable over the foundation only: the thread-sanitizer build (VELMORA_TSAN) makes
  # just this target, not the whole core.
  add_executable(velmora_gui_bindings_thread_tests
    "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Bindings/Tests/Threads/ProjectThumbnailThreadTest.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Bindings/ProjectThumbnail.cpp")
  target_link_libraries(velmora_gui_bindings_thread_tests PRIVATE velmora_foundation GTest::gtest
    GTest::gtest_main velmora_warnings)
  velmora_test_compile_setup(velmora_gui_bindings_thread_tests)
  if(VELMORA_SANITIZE)
    target_sources(velmora_gui_bindings_thread_tests PRIVATE
      "${CMAKE_SOURCE_DIR}/Source/Tests/Support/LeakSanitizerSuppressions.cpp")
  endif()
  if(VELMORA_TSAN)
    gtest_discover_tests(velmora_gui_bindings_thread_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS gui ENVIRONMENT "${VELMORA_TSAN_OPTIONS}")
  else()
    gtest_discover_tests(velmora_gui_bindings_thread_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gui)
  endif()
endif()
