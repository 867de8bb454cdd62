# Image files: libpng, libjpeg-turbo and libwebp (with its demuxer, for the first frame
# of animations), from the system packages through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_IMAGES REQUIRED IMPORTED_TARGET libpng libjpeg libwebp libwebpdemux)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::VELMORA_IMAGES)
