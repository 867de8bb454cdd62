# Layer 6's editor screen: the render view the core draws into, its frames, touches and
# render size, the screen's life cycle and its layout. The toolkit, the bridge, the app
# shell's globals and its developer menu, the editor panels and the screenshot overlay
# it hosts, and the tutorial's step flags below it; the
# tutorial reaches it through EditorTutorialHooks. Included by Source/CMakeLists.txt after
# the editor panels.
velmora_sources(EDITOR_SOURCES GUI/Editor)
list(FILTER EDITOR_SOURCES EXCLUDE REGEX "/GUI/Editor/Testing/")
add_library(velmora_gui_editor STATIC ${EDITOR_SOURCES})
set_target_properties(velmora_gui_editor PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_editor
  PUBLIC velmora_gui_shell velmora_gui_editorpanels velmora_gui_projects velmora_toolkit velmora_bindings
  PRIVATE velmora_gui_shell_screens velmora_gui_tutorial_flags velmora_warnings velmora_gui_tutorial)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_editor)

  # The editor's test kit: the UI fixture over the bridge's recording doubles (or the real
  # core), with the core's clock on the fixture's.
  file(GLOB EDITOR_TESTING_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/GUI/Editor/Testing/*.cpp")
  add_library(velmora_gui_editor_testing STATIC ${EDITOR_TESTING_SOURCES})
  set_target_properties(velmora_gui_editor_testing PROPERTIES AUTOMOC ON)
  target_link_libraries(velmora_gui_editor_testing
    PUBLIC velmora_gui_editor velmora_toolkit_testing velmora_bindings_testing
    PRIVATE velmora_warnings)
  velmora_test_compile_setup(velmora_gui_editor_testing)

  # The render view on GL and the end-to-end editing run under a virtual X server.
  velmora_gui_tests(GUI/Editor gui LIBS velmora_gui_editor_testing velmora_gui_tutorial_flags Qt6::Test
    GL_SUITES EditorRenderView EditorEndToEnd EditorSample EditorCoreEventsRealCore
    EditorBrowsersRealCore EditorDimensionRealCore EditorCatalogueRealCore
    EditorImageImportRealCore EditorCameraControlsRealCore EditorDragRealCore EditorContextualMenuRealCore
    EditorSettingsPanelRealCore EditorTutorialRealCore EditorTutorialRealCoreDetours EditorTutorialRealCoreLoft
    ScaleGripsOnScreenRealCore)
  # The sample's test runs the screenshot program.
  if(TARGET velmora_gui_editor_tests)
    add_dependencies(velmora_gui_editor_tests velmora_screens velmora_shipped_data)
  endif()
endif()
