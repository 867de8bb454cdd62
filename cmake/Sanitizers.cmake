if(VELMORA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
# ThreadSanitizer, for the code that runs off the main thread. It cannot share a build with
# AddressSanitizer, and a whole tree under it takes long to build: a separate build folder
# makes only the targets it checks, e.g.
#   cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_TSAN=ON
#   ninja -C build-tsan velmora_gui_bindings_thread_tests
#   cd build-tsan && ctest -R ProjectThumbnail
# A run with any report exits with ThreadSanitizer's status 66, which fails the test.
option(VELMORA_TSAN "Build with ThreadSanitizer (a build folder of its own)" OFF)
if(VELMORA_TSAN)
  if(VELMORA_SANITIZE)
    message(FATAL_ERROR "VELMORA_TSAN and VELMORA_SANITIZE cannot be combined")
  endif()
  set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${_tsan})
  add_link_options(${_tsan})
  # What the tests' environment hands ThreadSanitizer: the reports known not to be ours.
  set(VELMORA_TSAN_OPTIONS "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/ThreadSanitizer.supp")
endif()
if(VELMORA_FUZZ)
  # Coverage for the library code that the fuzz targets reach.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
