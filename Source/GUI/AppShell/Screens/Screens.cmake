# Layer 6's shell screens: the parts of the app shell that use other subsystems' classes
# (the developer menu, which arms the tutorial's flags; the menu bars, which hold the
# editor panels' menu buttons). Above the shell, which never includes them, and beside
# the tutorial's flags and the editor panels. Included by Source/CMakeLists.txt after the
# editor; the program links it whole (App/App.cmake).
velmora_sources(SHELL_SCREENS_SOURCES GUI/AppShell/Screens)
add_library(velmora_gui_shell_screens STATIC ${SHELL_SCREENS_SOURCES})
set_target_properties(velmora_gui_shell_screens PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_shell_screens
  PUBLIC velmora_gui_shell velmora_gui_editorpanels velmora_toolkit velmora_bindings
  PRIVATE velmora_gui_tutorial_flags velmora_warnings)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_shell_screens)
  velmora_gui_tests(GUI/AppShell/Screens gui
    LIBS velmora_gui_shell_screens velmora_gui_tutorial_flags velmora_toolkit_testing velmora_bindings_testing
    Qt6::Test)
  if(TARGET velmora_gui_appshell_screens_tests)
    # The harness test reads the screenshot program's list of samples.
    add_dependencies(velmora_gui_appshell_screens_tests velmora_screens)
  endif()
endif()
