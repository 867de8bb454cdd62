if(VELMORA_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
if(VELMORA_FUZZ)
  # Coverage for the library code that the fuzz targets reach.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
