# The engine draws with OpenGL ES 3 (libGLESv2 from the system's libgles-dev; Mesa's
# llvmpipe where there is no GPU). The headless EGL harness of the tests lives in the
# foundation (Platform/Linux/GL.cmake).
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_ENGINE_GLES REQUIRED IMPORTED_TARGET glesv2)
target_link_libraries(velmora_engine3d PUBLIC PkgConfig::VELMORA_ENGINE_GLES)
