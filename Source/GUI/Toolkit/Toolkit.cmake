# Layer 4's toolkit: what the screens need from the platform on top of Qt 6 Widgets
# (timers, animations, the device profile, colours, fonts, images, notifications,
# settings, the application life cycle, the shared GL context). Qt and the foundation
# only; included by Source/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg Network OpenGL OpenGLWidgets)

velmora_sources(TOOLKIT_SOURCES GUI/Toolkit)
add_library(velmora_toolkit STATIC ${TOOLKIT_SOURCES})
set_target_properties(velmora_toolkit PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_toolkit
  PUBLIC velmora_foundation Qt6::Widgets Qt6::Svg Qt6::Network Qt6::OpenGL Qt6::OpenGLWidgets
  PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  # A second program for the single-instance tests: it hands its arguments to a running
  # instance, as a second start of the application does.
  add_executable(velmora_toolkit_second_instance GUI/Toolkit/Tests/Programs/SecondInstance.cpp)
  target_link_libraries(velmora_toolkit_second_instance PRIVATE velmora_toolkit velmora_warnings)

  find_package(Qt6 REQUIRED COMPONENTS Test)
  velmora_gui_tests(GUI/Toolkit gui LIBS velmora_toolkit Qt6::Test GL_SUITES GlContext)
  target_compile_definitions(velmora_gui_toolkit_tests PRIVATE
    VELMORA_SECOND_INSTANCE="$<TARGET_FILE:velmora_toolkit_second_instance>")
  add_dependencies(velmora_gui_toolkit_tests velmora_toolkit_second_instance)
endif()
