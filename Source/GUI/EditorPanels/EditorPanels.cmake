# Layer 6's editor panels: the bars, panels and buttons the editor screen shows, and the
# editor's enumerations. The toolkit below them; the editor screen hosts them and is
# reached only through their delegate interfaces, never included. Included by
# Source/CMakeLists.txt after the app shell.
velmora_sources(EDITOR_PANELS_SOURCES GUI/EditorPanels)
add_library(velmora_gui_editorpanels STATIC ${EDITOR_PANELS_SOURCES})
set_target_properties(velmora_gui_editorpanels PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_editorpanels PUBLIC velmora_toolkit PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_editorpanels)
  velmora_gui_tests(GUI/EditorPanels gui
    LIBS velmora_gui_editorpanels velmora_toolkit_testing Qt6::Test)
  # The gallery test runs the screenshot program.
  add_dependencies(velmora_gui_editorpanels_tests velmora_screens)
endif()
