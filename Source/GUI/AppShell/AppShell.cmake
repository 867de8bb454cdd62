# Layer 4's app shell: the screens every part of the application shares (start-up,
# progress, bars, alerts). The toolkit below it; the bridge, whose objects the launch screen
# creates and the globals hold (public: the shell's headers name them); the tutorial's flags,
# which the first launch arms. Other screen libraries only by their registered names and
# the start-up hooks. Included by Source/CMakeLists.txt after the toolkit.
velmora_sources(SHELL_SOURCES GUI/AppShell)
# Screens/ is a library of its own above this one (Screens/Screens.cmake).
list(FILTER SHELL_SOURCES EXCLUDE REGEX "/GUI/AppShell/Screens/")
add_library(velmora_gui_shell STATIC ${SHELL_SOURCES})
set_target_properties(velmora_gui_shell PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_shell PUBLIC velmora_toolkit velmora_bindings
  PRIVATE velmora_gui_tutorial_flags velmora_warnings)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_shell)
  # MainSample shoots the main window over the real core, on GL.
  velmora_gui_tests(GUI/AppShell gui LIBS velmora_gui_shell velmora_toolkit_testing velmora_bindings_testing
    GL_SUITES MainSample NavigationRealCore SampleCore)
endif()

if(VELMORA_TESTS)
  # The harness test runs the screenshot program.
  add_dependencies(velmora_gui_appshell_tests velmora_screens velmora_shipped_data)
endif()

# The user settings forward the community session's values to the community client's
# stored session (public: UserSettings.h names its user record); the tests install one
# over a temporary defaults file.
target_link_libraries(velmora_gui_shell PUBLIC velmora_community_client)
if(VELMORA_TESTS)
  target_link_libraries(velmora_gui_appshell_tests PRIVATE velmora_community_test_support)
endif()
