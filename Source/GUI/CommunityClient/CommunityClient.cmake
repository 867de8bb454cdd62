# The community client's requests, records and failure texts: no Qt, the foundation only.
# Its screens (Screens/) are a library of their own, above it. Included by
# Source/CMakeLists.txt.
velmora_sources(COMMUNITY_CLIENT_SOURCES GUI/CommunityClient)
list(FILTER COMMUNITY_CLIENT_SOURCES EXCLUDE REGEX "/GUI/CommunityClient/Screens/")
add_library(velmora_community_client STATIC ${COMMUNITY_CLIENT_SOURCES})
target_link_libraries(velmora_community_client PUBLIC velmora_foundation PRIVATE velmora_warnings)
# OpenSSL: the password cipher and the MD5 digest. ICU (Utilities/Search.cmake): the NFC
# form in which failure texts are compared. nlohmann-json: the JSON reader and writer,
# included by the kit's .cpp files only, never by a header.
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
target_link_libraries(velmora_community_client PRIVATE OpenSSL::Crypto PkgConfig::VELMORA_ICU
  nlohmann_json::nlohmann_json)

# The stand-in of the community service and the services fixture, for the tests of the
# client and of the screens that call it, and for its benchmark.
if(VELMORA_TESTS OR VELMORA_BENCH)
  file(GLOB community_test_support_sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/GUI/CommunityClient/Tests/Support/*.cpp")
  add_library(velmora_community_test_support STATIC ${community_test_support_sources})
  target_link_libraries(velmora_community_test_support PUBLIC velmora_community_client
    velmora_network_test_support PRIVATE velmora_warnings)
endif()

velmora_tests(GUI/CommunityClient gui TARGET velmora_gui_community_client_tests
  LIBS velmora_community_client velmora_community_test_support)
velmora_fuzzers(GUI/CommunityClient LIBS velmora_community_client)

# The stand-in's account routes read the password back (AES, Base64) and parse the bodies.
if(TARGET velmora_community_test_support)
  target_link_libraries(velmora_community_test_support PRIVATE OpenSSL::Crypto nlohmann_json::nlohmann_json)
endif()
