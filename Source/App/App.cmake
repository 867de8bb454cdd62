# The headless start-up program: runs the core start-up that exists so far and
# prints what it loaded. The application shell replaces it as the program users start.
add_executable(velmora App/main.cpp)
target_link_libraries(velmora PRIVATE velmora_foundation velmora_warnings)
target_compile_definitions(velmora PRIVATE VELMORA_VERSION="${PROJECT_VERSION}")
set_target_properties(velmora PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
