# The headless GL harness of tests and tools (HeadlessGLContext): EGL for the surfaceless
# context, GLES for its framebuffer. From the system packages (libegl-dev, libgles-dev;
# Mesa's llvmpipe draws when there is no GPU), through pkg-config. Private: no EGL or GL
# header leaves HeadlessGLContext.cpp; the engine links GLES for its own headers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(VELMORA_GLES REQUIRED IMPORTED_TARGET glesv2)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::VELMORA_EGL PkgConfig::VELMORA_GLES)
