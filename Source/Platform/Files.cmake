# Files and archives: libzip, from the system package, through pkg-config.
# Public, so that the tests can inspect the archives they make.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(velmora_foundation PUBLIC PkgConfig::LIBZIP)
