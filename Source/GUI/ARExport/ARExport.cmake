# Layer 6's export screens: the 3D export screen and its panels. The toolkit and the bridge
# below them; the app shell (its globals, alerts and bar operations); the editor panels'
# HomeBarDelegate, which the panels report to. Included by Source/CMakeLists.txt after the
# editor panels.
velmora_sources(AREXPORT_SOURCES GUI/ARExport)
add_library(velmora_gui_arexport STATIC ${AREXPORT_SOURCES})
set_target_properties(velmora_gui_arexport PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_arexport PUBLIC velmora_toolkit velmora_bindings velmora_gui_shell
  velmora_gui_editorpanels PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_arexport)
  # Export3dRealCore writes the files through the real core, on GL, and reads them back
  # with Assimp.
  find_package(assimp REQUIRED)
  velmora_gui_tests(GUI/ARExport gui
    LIBS velmora_gui_arexport velmora_gui_editorpanels_testing velmora_toolkit_testing velmora_bindings_testing
      assimp::assimp
    GL_SUITES Export3dRealCore)
  if(TARGET velmora_gui_arexport_tests)
    add_dependencies(velmora_gui_arexport_tests velmora_shipped_data)
  endif()
endif()
