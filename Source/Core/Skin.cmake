# The skin script runs in duktape (Debian's duktape-dev: duktape.h and libduktape).
# Only the core's skin script runner includes it.
if(TARGET velmora_core)
  find_path(DUKTAPE_INCLUDE_DIR duktape.h)
  find_library(DUKTAPE_LIBRARY NAMES duktape)
  if(NOT DUKTAPE_INCLUDE_DIR OR NOT DUKTAPE_LIBRARY)
    message(FATAL_ERROR "duktape not found: install duktape-dev (scripts/deps.sh)")
  endif()
  target_include_directories(velmora_core SYSTEM PRIVATE ${DUKTAPE_INCLUDE_DIR})
  target_link_libraries(velmora_core PRIVATE ${DUKTAPE_LIBRARY})
endif()
