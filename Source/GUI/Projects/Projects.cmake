# Layer 6's projects screens: the project browser's header, its project and folder cells
# and the thumbnail cache they share. The toolkit and the bridge below them; the app shell
# (its globals, palette and view extensions). Included by Source/CMakeLists.txt after the
# app shell.
velmora_sources(PROJECTS_SOURCES GUI/Projects)
add_library(velmora_gui_projects STATIC ${PROJECTS_SOURCES})
set_target_properties(velmora_gui_projects PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_projects PUBLIC velmora_toolkit velmora_bindings velmora_gui_shell
  PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_projects)
  velmora_gui_tests(GUI/Projects gui LIBS velmora_gui_projects velmora_toolkit_testing velmora_bindings_testing)
endif()

# The editor's screenshot overlay: its shutter is the editor panels' take buttons, the longest
# side of its copies the community screens' shared value. Its tests run over the real core
# as well, which reads the shipped data.
target_link_libraries(velmora_gui_projects PUBLIC velmora_gui_editorpanels velmora_gui_community)
if(TARGET velmora_gui_projects_tests)
  add_dependencies(velmora_gui_projects_tests velmora_shipped_data)
endif()

# The first-run tips of the projects screen show the guided tutorial's spotlight
# showcases.
target_link_libraries(velmora_gui_projects PUBLIC velmora_gui_tutorial)
