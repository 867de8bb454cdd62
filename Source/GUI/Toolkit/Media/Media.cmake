# The video player, the camera and the system sounds on the media library (Qt
# Multimedia). A library of its own, linked only by the application and its tests.
# Included by Toolkit.cmake.
find_package(Qt6 REQUIRED COMPONENTS Multimedia MultimediaWidgets)

file(GLOB TOOLKIT_MEDIA_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Toolkit/Media/*.cpp")
add_library(velmora_toolkit_media STATIC ${TOOLKIT_MEDIA_SOURCES})
set_target_properties(velmora_toolkit_media PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_toolkit_media
  PUBLIC velmora_toolkit Qt6::Multimedia Qt6::MultimediaWidgets
  PRIVATE velmora_warnings)

# The video widget draws on a display: the video smoke test is a GL suite; the camera
# and sound tests run offscreen.
velmora_gui_tests(GUI/Toolkit/Media gui LIBS velmora_toolkit_media velmora_toolkit_testing GL_SUITES MultimediaSmoke)
