# Layer 4's toolkit: what the screens need from the platform on top of Qt 6 Widgets
# (timers, animations, the device profile, colours, fonts, images, notifications,
# settings, the application life cycle, the shared GL context; screens, presentation,
# navigation, alerts, overlays, styled views and controls). Qt and the foundation only;
# included by Source/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg Network OpenGL OpenGLWidgets)

velmora_sources(TOOLKIT_SOURCES GUI/Toolkit)
# The test kit and the screenshot harness are a library and a program of their own; the
# browser-engine and media backends are libraries of their own (Web.cmake, Media.cmake).
list(FILTER TOOLKIT_SOURCES EXCLUDE REGEX "/GUI/Toolkit/(Testing|Harness|Web|Media)/")
add_library(velmora_toolkit STATIC ${TOOLKIT_SOURCES})
set_target_properties(velmora_toolkit PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_toolkit
  PUBLIC velmora_foundation Qt6::Widgets Qt6::Svg Qt6::Network Qt6::OpenGL Qt6::OpenGLWidgets
  PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)

  # The test kit of the user-interface tests and of the screenshot harness.
  file(GLOB_RECURSE TOOLKIT_TESTING_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Toolkit/Testing/*.cpp")
  add_library(velmora_toolkit_testing STATIC ${TOOLKIT_TESTING_SOURCES})
  set_target_properties(velmora_toolkit_testing PROPERTIES AUTOMOC ON)
  velmora_qt_test_library() # Qt6::Test without its checkout-path definitions
  # libpng (Platform/Images.cmake finds it) for the harness's own fast PNG writer.
  target_link_libraries(velmora_toolkit_testing
    PUBLIC velmora_toolkit velmora_qt_test GTest::gtest
    PRIVATE velmora_warnings PkgConfig::VELMORA_IMAGES)

  # The screenshot harness (scripts/screens.sh runs it), with every screen library linked
  # whole so the samples they register are kept.
  add_executable(velmora_screens GUI/Toolkit/Harness/ScreensMain.cpp)
  target_link_libraries(velmora_screens PRIVATE velmora_toolkit_testing velmora_warnings)
  velmora_link_screens(velmora_screens velmora_toolkit)
  set_target_properties(velmora_screens PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

  # A second program for the single-instance tests: it hands its arguments to a running
  # instance, as a second start of the application does.
  add_executable(velmora_toolkit_second_instance GUI/Toolkit/Tests/Programs/SecondInstance.cpp)
  target_link_libraries(velmora_toolkit_second_instance PRIVATE velmora_toolkit velmora_warnings)
  # The harness over samples of its own, a broken one among them, for the harness tests.
  add_executable(velmora_screens_fixture GUI/Toolkit/Tests/Programs/ScreensFixture.cpp)
  target_link_libraries(velmora_screens_fixture PRIVATE velmora_toolkit_testing velmora_warnings)

  velmora_gui_tests(GUI/Toolkit gui LIBS velmora_toolkit_testing GL_SUITES GlContext RenderView)
  # The programs the tests start, found by their target names (Platform/BuildTree.h).
  foreach(program velmora_toolkit_second_instance velmora_screens velmora_screens_fixture)
    velmora_build_tree_file(${program} "$<TARGET_FILE:${program}>")
  endforeach()
  add_dependencies(velmora_gui_toolkit_tests
    velmora_toolkit_second_instance velmora_screens velmora_screens_fixture)
endif()

include(GUI/Toolkit/Web/Web.cmake)
include(GUI/Toolkit/Media/Media.cmake)
