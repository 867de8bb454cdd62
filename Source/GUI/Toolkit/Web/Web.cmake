# The in-app web page on the browser engine (Qt WebEngine). A library of its own, linked
# only by the application and its smoke test, so that nothing else pays for linking the
# engine. Included by Toolkit.cmake.
find_package(Qt6 REQUIRED COMPONENTS WebEngineWidgets WebChannel)

file(GLOB TOOLKIT_WEB_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Toolkit/Web/*.cpp")
add_library(velmora_toolkit_web STATIC ${TOOLKIT_WEB_SOURCES})
set_target_properties(velmora_toolkit_web PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_toolkit_web
  PUBLIC velmora_toolkit Qt6::WebEngineWidgets
  PRIVATE Qt6::WebChannel velmora_warnings)

# The engine draws with OpenGL and needs a display: its smoke test is a GL suite.
velmora_gui_tests(GUI/Toolkit/Web gui LIBS velmora_toolkit_web velmora_toolkit_testing GL_SUITES WebEngineSmoke ShippedLegalPageWebEngine)
