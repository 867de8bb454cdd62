# Layer 2: the renderer and its stored assets.
velmora_sources(ENGINE3D_SOURCES Engine3D)
add_library(velmora_engine3d STATIC)
velmora_unity_library_sources(velmora_engine3d ${ENGINE3D_SOURCES})
target_link_libraries(velmora_engine3d PUBLIC velmora_foundation PRIVATE velmora_warnings)
velmora_protos(velmora_engine3d Engine3D/engine3D.proto)
velmora_tests(Engine3D engine3d LIBS velmora_engine3d)
velmora_fuzzers(Engine3D LIBS velmora_engine3d)
# The material tests read the material files and model libraries the build generates.
if(TARGET velmora_engine3d_tests)
  add_dependencies(velmora_engine3d_tests velmora_shipped_data)
endif()
