# The warning set of everything we write. Generated code opts out per file (-w).
# VELMORA_WERROR turns every warning into an error; CI builds with it on.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  -Wformat=2 -Wformat-security)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 (Release) reports std::string's inlined copies as overlapping memcpy
  # calls: a known false positive of its string code, fixed in GCC 13.
  target_compile_options(velmora_warnings INTERFACE -Wno-restrict)
endif()
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
endif()
