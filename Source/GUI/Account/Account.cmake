# Layer 6's account views: the sign-in screen's form and header and what they share with
# the profile screens (the mode, the delegate). The toolkit below them; the shell's alerts
# and user settings; the community client's records (the sign-up record) and the
# community screens' delegate pointer. Included by Source/CMakeLists.txt after the
# community screens.
velmora_sources(ACCOUNT_SOURCES GUI/Account)
add_library(velmora_gui_account STATIC ${ACCOUNT_SOURCES})
set_target_properties(velmora_gui_account PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_account PUBLIC velmora_toolkit velmora_gui_shell velmora_gui_community
  velmora_community_client PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  # The form's tests run it inside the sign-in screen, with the screens' test fixture.
  velmora_gui_tests(GUI/Account gui
    LIBS velmora_gui_account velmora_gui_community_client_screens velmora_toolkit_testing
      velmora_bindings_testing velmora_community_test_support Qt6::Test)
  if(TARGET velmora_gui_account_tests)
    target_sources(velmora_gui_account_tests PRIVATE
      "${CMAKE_CURRENT_SOURCE_DIR}/GUI/CommunityClient/Screens/Tests/SignViewFixture.cpp")
  endif()
endif()

# The profile editor: ICU's list of regions and their names in the device language.
target_link_libraries(velmora_gui_account PRIVATE PkgConfig::VELMORA_ICU)
# The harness keeps the profile editor's samples; the program finds the editor by name.
if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_account)
endif()
