# The help's pictures and the guided tutorial's animations, captured from our own editor
# over the real core and committed under Data/GUI/Common/ (the capture needs an X server
# and the whole editor, so no build runs it: scripts/capture-help-media.sh does). Here:
# the GIF writer and the check of the shipped files, always built and tested; the capture
# program, built on demand (it links the editor's test kit). Included by Tools/CMakeLists.txt.
find_package(GIF REQUIRED)
# The screens' libraries name these imported targets; they are seen in this folder only
# once found here too.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg Network OpenGL OpenGLWidgets)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

add_library(velmora_help_media STATIC CaptureHelpMedia/GifWriter.cpp CaptureHelpMedia/GifFraming.cpp
  CaptureHelpMedia/HelpMediaCheck.cpp)
target_include_directories(velmora_help_media PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/CaptureHelpMedia")
target_link_libraries(velmora_help_media PUBLIC velmora_gui_tutorial velmora_foundation GIF::GIF
  PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  velmora_gui_tests(CaptureHelpMedia tools LIBS velmora_help_media velmora_toolkit_testing)

  file(GLOB capture_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/CaptureHelpMedia/Capture/*.cpp")
  add_executable(velmora_capture_help_media EXCLUDE_FROM_ALL ${capture_sources})
  set_target_properties(velmora_capture_help_media PROPERTIES AUTOMOC ON)
  target_link_libraries(velmora_capture_help_media PRIVATE velmora_help_media velmora_gui_editor_testing
    velmora_gui_projects GTest::gtest velmora_warnings)
  velmora_test_compile_setup(velmora_capture_help_media)
endif()
