# Layer 6's community client screens: the sign-in screen, and the start-up hook that puts
# the client to work in the application (ClientSetup). Above the client, the shell, the
# account views and the community screens' blocks (whose image cache it installs). The
# program links it whole (App/App.cmake), so its screen and hook registrations are kept.
# Included by Source/CMakeLists.txt after the account views.
velmora_sources(COMMUNITY_CLIENT_SCREENS_SOURCES GUI/CommunityClient/Screens)
add_library(velmora_gui_community_client_screens STATIC ${COMMUNITY_CLIENT_SCREENS_SOURCES})
set_target_properties(velmora_gui_community_client_screens PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_community_client_screens
  PUBLIC velmora_gui_account velmora_gui_shell velmora_gui_community velmora_community_client velmora_toolkit
    velmora_bindings
  PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_community_client_screens)
  velmora_gui_tests(GUI/CommunityClient/Screens gui
    LIBS velmora_gui_community_client_screens velmora_toolkit_testing velmora_bindings_testing
      velmora_community_test_support Qt6::Test
    GL_SUITES SignViewRealCore)
endif()
