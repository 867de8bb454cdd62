# Layer 6's community screens: the blocks that the community and account screens and the
# editor share (the shared interface values, the tag button and cell, the paged slider).
# The toolkit below them; the community client's records (tag types, sort orders). Included
# by Source/CMakeLists.txt after the toolkit and the community client.
velmora_sources(COMMUNITY_SCREENS_SOURCES GUI/Community)
add_library(velmora_gui_community STATIC ${COMMUNITY_SCREENS_SOURCES})
set_target_properties(velmora_gui_community PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_gui_community PUBLIC velmora_toolkit velmora_community_client
  PRIVATE velmora_warnings)

if(VELMORA_TESTS)
  velmora_link_screens(velmora_screens velmora_gui_community)
  velmora_gui_tests(GUI/Community gui LIBS velmora_gui_community velmora_toolkit_testing)
endif()

# The project cell's like count is written by the shell's compact count.
target_link_libraries(velmora_gui_community PUBLIC velmora_gui_shell)
