# SQLite (Debian's libsqlite3-dev) reads the previous generation's favourites database.
# Only the application's favourites include it; its tests make such databases themselves.
if(TARGET velmora_core)
  find_package(SQLite3 REQUIRED)
  target_link_libraries(velmora_core PRIVATE SQLite::SQLite3)
  if(TARGET velmora_core_application_tests)
    target_link_libraries(velmora_core_application_tests PRIVATE SQLite::SQLite3)
  endif()
endif()
