# The window program users start: the app shell and every screen library, linked whole so
# that the screens and hooks they register are kept. `velmora --info` prints the platform
# facade's report without a display.
add_executable(velmora App/main.cpp App/QuitSignals.cpp)
target_link_libraries(velmora PRIVATE velmora_gui_shell velmora_toolkit velmora_toolkit_web
  velmora_toolkit_media velmora_bindings velmora_foundation velmora_warnings)
foreach(library velmora_gui_shell velmora_gui_tutorial velmora_gui_editorpanels velmora_gui_editor
    velmora_gui_shell_screens velmora_gui_community_client_screens)
  get_target_property(type ${library} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    velmora_link_screens(velmora ${library})
  else()
    target_link_libraries(velmora PRIVATE ${library})
  endif()
endforeach()
target_compile_definitions(velmora PRIVATE VELMORA_VERSION="${PROJECT_VERSION}")
set_target_properties(velmora PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

if(VELMORA_TESTS)
  # The program's front door, started as users start it: the window under a virtual X
  # server, the report without a display, the desktop entry installed per user.
  velmora_build_tree_file(velmora "$<TARGET_FILE:velmora>")
  velmora_gui_tests(App gui LIBS velmora_foundation Qt6::Core GL_SUITES FrontDoor)
  if(TARGET velmora_app_tests)
    add_dependencies(velmora_app_tests velmora velmora_shipped_data)
  endif()
endif()

# The export screens, which the editor opens by their registered names.
if(TARGET velmora_gui_arexport)
  velmora_link_screens(velmora velmora_gui_arexport)
endif()

# The account screens, which the sign-in form and the profile list open by their names.
velmora_link_screens(velmora velmora_gui_account)
