# Layer 3: the core (catalogue, scene, projects, application) and its stored schemas.
velmora_sources(CORE_SOURCES Core)
add_library(velmora_core STATIC ${CORE_SOURCES})
target_link_libraries(velmora_core PUBLIC velmora_architecture velmora_engine3d PRIVATE velmora_warnings)
velmora_protos(velmora_core Core/core.proto Core/projectV2.proto)
velmora_tests(Core core LIBS velmora_core)
velmora_fuzzers(Core LIBS velmora_core)
# The day-time tests read the sky pictures, colour strips and shaders the build generates.
if(TARGET velmora_core_tests)
  add_dependencies(velmora_core_tests velmora_shipped_data)
endif()
