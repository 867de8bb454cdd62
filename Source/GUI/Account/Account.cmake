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
