# Layer 2: the building model and its stored schema.
velmora_sources(ARCH_SOURCES Architecture)
add_library(velmora_architecture STATIC)
velmora_unity_library_sources(velmora_architecture ${ARCH_SOURCES})
target_link_libraries(velmora_architecture PUBLIC velmora_foundation PRIVATE velmora_warnings)
velmora_protos(velmora_architecture Architecture/architecture.proto)
velmora_tests(Architecture architecture LIBS velmora_architecture)
velmora_fuzzers(Architecture LIBS velmora_architecture)
