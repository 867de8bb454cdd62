# Network requests: libcurl from the system package, through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::VELMORA_CURL)

# The network tests' loopback servers (plain and TLS, Platform/Tests/*TestSupport.h and
# LoopbackTlsServer.h), header-only, for the test programs and benchmarks that run a
# server of their own.
if(VELMORA_TESTS OR VELMORA_BENCH)
  find_package(OpenSSL REQUIRED)
  add_library(velmora_network_test_support INTERFACE)
  target_link_libraries(velmora_network_test_support INTERFACE velmora_foundation OpenSSL::SSL)
endif()
