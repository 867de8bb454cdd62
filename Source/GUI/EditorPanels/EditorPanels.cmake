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
    LIBS velmora_gui_editorpanels velmora_toolkit_testing Qt6::Test
    GL_SUITES DetailViewPreview DetailViewRealCore)
  # The gallery test runs the screenshot program.
  add_dependencies(velmora_gui_editorpanels_tests velmora_screens)
endif()

# The bars call the core through the app shell's globals (the bridge's Application) and
# take the shell's shared looks.
target_link_libraries(velmora_gui_editorpanels PUBLIC velmora_gui_shell velmora_bindings)
if(VELMORA_TESTS)
  # The panels' test kit, the recording bridge: the UI fixture with the bridge's recording
  # doubles in the globals and recording panel delegates, all writing one CallLog. Later
  # panel and editor tests extend it.
  file(GLOB EDITOR_PANELS_TESTING_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/GUI/EditorPanels/Tests/Testing/*.cpp")
  add_library(velmora_gui_editorpanels_testing STATIC ${EDITOR_PANELS_TESTING_SOURCES})
  set_target_properties(velmora_gui_editorpanels_testing PROPERTIES AUTOMOC ON)
  target_link_libraries(velmora_gui_editorpanels_testing
    PUBLIC velmora_gui_editorpanels velmora_toolkit_testing velmora_bindings_testing
    PRIVATE velmora_warnings)
  velmora_test_compile_setup(velmora_gui_editorpanels_testing)
  if(TARGET velmora_gui_editorpanels_tests)
    target_link_libraries(velmora_gui_editorpanels_tests PRIVATE velmora_gui_editorpanels_testing)
    # The bars' test over the real core reads the shipped data.
    add_dependencies(velmora_gui_editorpanels_tests velmora_shipped_data)
  endif()
endif()

if(TARGET velmora_gui_editorpanels_tests)
  # The catalogue cells' test over the real core runs the shipped category icon check.
  target_link_libraries(velmora_gui_editorpanels_tests PRIVATE velmora_category_icon_check)
endif()

# The photo view answers the projects screens' ScreenshotDelegate, whose library sits above
# the panels: the panels only hold it and call its virtual operations, so they need its
# header alone. Its tests make one, and link the library that defines it.
if(TARGET velmora_gui_editorpanels_tests)
  target_link_libraries(velmora_gui_editorpanels_tests PRIVATE velmora_gui_projects)
endif()
