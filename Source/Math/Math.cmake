# Math: the polygon tessellator of the triangulation comes from libGLU. Private: no GLU
# header leaves Triangulation.cpp.
find_package(OpenGL)
find_library(GLU_LIBRARY GLU)
if(TARGET OpenGL::GLU)
  target_link_libraries(velmora_foundation PRIVATE OpenGL::GLU)
elseif(GLU_LIBRARY)
  target_link_libraries(velmora_foundation PRIVATE ${GLU_LIBRARY})
else()
  message(FATAL_ERROR "libGLU not found (Debian package libglu1-mesa-dev)")
endif()
