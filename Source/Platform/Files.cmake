# Files and archives: libzip, from the system package, through pkg-config. Private: no
# libzip header leaves FileHelperArchive.cpp. The platform tests link it themselves to
# inspect the archives they make (Source/CMakeLists.txt).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::LIBZIP)
