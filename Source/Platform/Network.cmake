# Network requests: libcurl from the system package, through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::VELMORA_CURL)
