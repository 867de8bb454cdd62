# Layer 3: the core (catalogue, scene, projects, application) and its stored schemas.
velmora_sources(CORE_SOURCES Core)
add_library(velmora_core STATIC)
velmora_unity_library_sources(velmora_core ${CORE_SOURCES})
target_link_libraries(velmora_core PUBLIC velmora_architecture velmora_engine3d PRIVATE velmora_warnings)
velmora_protos(velmora_core Core/core.proto Core/projectV2.proto)

# The core's test kit (fakes of the seams the entities call up through, the entity frame
# that draws on the headless context, generated houses), shared by the core tests and the
# benchmarks.
if(VELMORA_TESTS OR VELMORA_BENCH)
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  file(GLOB CORE_TESTKIT_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Core/Tests/Support/*.cpp")
  add_library(velmora_core_testkit STATIC ${CORE_TESTKIT_SOURCES})
  target_link_libraries(velmora_core_testkit PUBLIC velmora_core GTest::gtest PRIVATE velmora_warnings)
  velmora_test_compile_setup(velmora_core_testkit)
endif()

velmora_tests(Core core LIBS velmora_core velmora_core_testkit)
velmora_tests(Core/Entities core TARGET velmora_core_entities_tests
  LIBS velmora_core velmora_core_testkit)
velmora_tests(Core/Scene core TARGET velmora_core_scene_tests
  LIBS velmora_core velmora_core_testkit)
velmora_tests(Core/Tools core TARGET velmora_core_tools_tests
  LIBS velmora_core velmora_core_testkit)
velmora_tests(Core/Application core TARGET velmora_core_application_tests
  LIBS velmora_core velmora_core_testkit)
velmora_fuzzers(Core LIBS velmora_core)
velmora_fuzzers(Core/Application LIBS velmora_core)
# The package tests read the archives they make through libzip themselves.
velmora_tests(Core/Projects core TARGET velmora_core_projects_tests
  LIBS velmora_core velmora_core_testkit PkgConfig::LIBZIP)
velmora_fuzzers(Core/Projects LIBS velmora_core)
# The day-time tests read the sky pictures, colour strips and shaders the build generates,
# and the entity frame the shaders.
foreach(target velmora_core_tests velmora_core_entities_tests velmora_core_scene_tests
    velmora_core_tools_tests velmora_core_projects_tests velmora_core_application_tests)
  if(TARGET ${target})
    add_dependencies(${target} velmora_shipped_data)
  endif()
endforeach()
