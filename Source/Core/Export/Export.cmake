# The scene exporter writes its OBJ and material files through Assimp (Debian's
# libassimp-dev). Only the exporter's .cpp files include it; the header forward-declares
# the scene types. Its tests re-open what it writes with Assimp's importer.
if(TARGET velmora_core)
  find_package(assimp REQUIRED)
  target_link_libraries(velmora_core PRIVATE assimp::assimp)
  velmora_tests(Core/Export core TARGET velmora_core_export_tests
    LIBS velmora_core velmora_core_testkit assimp::assimp)
  if(TARGET velmora_core_export_tests)
    # The exports run on the real application, set up as the application's own tests do.
    target_sources(velmora_core_export_tests PRIVATE
      "${CMAKE_CURRENT_SOURCE_DIR}/Core/Application/Tests/ApplicationTestSupport.cpp")
    add_dependencies(velmora_core_export_tests velmora_shipped_data)
  endif()
endif()
