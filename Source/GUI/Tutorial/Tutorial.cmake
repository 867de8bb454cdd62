# Layer 4's guided tutorial (Tutorial/) and onboarding, help and trophies (Onboarding/):
# one library, since their screens call each other both ways. It builds on the toolkit,
# the bridge and the app shell's shared headers; the editor comes in through an interface
# declared here, other screens by their registered names. Included by Source/CMakeLists.txt
# after the app shell.

# The step tables, the step flags and their writers, and the screens' diagnostic line:
# the toolkit only, so that the app shell can link them (first-launch reset, developer
# menu) while the rest of the library links the app shell, with no cycle.
velmora_sources(TUTORIAL_FLAGS_SOURCES GUI/Tutorial/Flags)
add_library(velmora_gui_tutorial_flags STATIC ${TUTORIAL_FLAGS_SOURCES})
target_link_libraries(velmora_gui_tutorial_flags PUBLIC velmora_toolkit PRIVATE velmora_warnings)

velmora_sources(TUTORIAL_SOURCES GUI/Tutorial GUI/Onboarding)
list(FILTER TUTORIAL_SOURCES EXCLUDE REGEX "/GUI/Tutorial/Flags/")
if(TUTORIAL_SOURCES)
  add_library(velmora_gui_tutorial STATIC ${TUTORIAL_SOURCES})
  set_target_properties(velmora_gui_tutorial PROPERTIES AUTOMOC ON)
  target_link_libraries(velmora_gui_tutorial
    PUBLIC velmora_gui_tutorial_flags velmora_gui_shell velmora_toolkit
    PRIVATE velmora_bindings velmora_warnings)
  if(VELMORA_TESTS)
    velmora_link_screens(velmora_screens velmora_gui_tutorial)
  endif()
else()
  # No screen yet: the library is its flags until the first screen comes (a static
  # library needs a source), and the harness has nothing of it to keep.
  add_library(velmora_gui_tutorial INTERFACE)
  target_link_libraries(velmora_gui_tutorial INTERFACE velmora_gui_tutorial_flags velmora_gui_shell)
endif()

if(VELMORA_TESTS)
  velmora_gui_tests(GUI/Tutorial gui LIBS velmora_gui_tutorial velmora_toolkit_testing GL_SUITES TutorialMaskRingView)
  velmora_gui_tests(GUI/Onboarding gui LIBS velmora_gui_tutorial velmora_toolkit_testing
    GL_SUITES SupportMailRealCore)
endif()

if(VELMORA_TESTS AND TARGET velmora_gui_onboarding_tests)
  # The onboarding's tests read the screenshot program's list of samples.
  add_dependencies(velmora_gui_onboarding_tests velmora_screens)
endif()

# The onboarding writes the application's short version ("appVersion"): the project's
# version, as the program itself is given it. Its tests compare against the same value
# and start the launch screen on the bridge's recording doubles.
if(TARGET velmora_gui_tutorial AND TUTORIAL_SOURCES)
  target_compile_definitions(velmora_gui_tutorial PRIVATE VELMORA_VERSION="${PROJECT_VERSION}")
endif()
if(VELMORA_TESTS AND TARGET velmora_gui_onboarding_tests)
  target_compile_definitions(velmora_gui_onboarding_tests PRIVATE VELMORA_VERSION="${PROJECT_VERSION}")
  target_link_libraries(velmora_gui_onboarding_tests PRIVATE velmora_bindings_testing)
endif()

# The trophy banner over the real core needs GL: its suite is disabled in the offscreen
# run of the onboarding's tests and runs here on its own, under a virtual X server.
if(VELMORA_TESTS AND TARGET velmora_gui_onboarding_tests)
  if(VELMORA_XVFB_RUN)
    set(trophy_banner_launcher ${VELMORA_XVFB_RUN} -a -s "-screen 0 1280x1024x24")
  else()
    set(trophy_banner_launcher) # fails with the reason: no display, no GL
  endif()
  add_test(NAME TrophyBannerRealCore COMMAND ${trophy_banner_launcher}
    $<TARGET_FILE:velmora_gui_onboarding_tests> --gtest_also_run_disabled_tests
    --gtest_filter=DISABLED_TrophyBannerRealCore.*)
  set_tests_properties(TrophyBannerRealCore PROPERTIES LABELS gui TIMEOUT 300
    ENVIRONMENT "${VELMORA_GUI_GL_ENVIRONMENT};VELMORA_DATA_PATH=${VELMORA_DATA_DIR}")
endif()

# The guided tutorial in the editor: its tests drive it over the bridge's recording
# doubles.
if(VELMORA_TESTS AND TARGET velmora_gui_tutorial_tests)
  target_link_libraries(velmora_gui_tutorial_tests PRIVATE velmora_bindings_testing)
endif()
# The trophy cell's tests read the trophies' pictures, which the build draws (Tools/).
if(VELMORA_TESTS AND TARGET velmora_gui_onboarding_tests)
  add_dependencies(velmora_gui_onboarding_tests velmora_trophy_picture_files)
endif()
# The licence data's test reads the libraries the built program links: the program comes
# before the onboarding's tests.
if(VELMORA_TESTS AND TARGET velmora_gui_onboarding_tests)
  add_dependencies(velmora_gui_onboarding_tests velmora)
endif()
