# The linker: LLVM's lld where it is installed (scripts/deps.sh installs it), several
# times faster than the default one on the test executables, which each link most of
# the core. VELMORA_LINKER=default keeps the compiler's own.
find_program(VELMORA_LLD ld.lld)
set(VELMORA_LINKER "lld" CACHE STRING "The linker: lld (when found) or default")
if(VELMORA_LINKER STREQUAL "lld" AND VELMORA_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()
# Debian's GCC links with --as-needed; clang does not, and a program then names in its
# DT_NEEDED every library its dependencies' CMake targets bring along (assimp's draco and
# minizip), which it never calls and which the licences check would then ask an entry for.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_link_options(LINKER:--as-needed)
endif()
