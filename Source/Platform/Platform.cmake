# Packages of Source/Platform (included by Source/CMakeLists.txt after velmora_foundation).
# zlib: the deflate codec of compressed frames and archives. Public, because its crc32 is
# also the reference that the checksum tests compare against.
find_package(ZLIB REQUIRED)
target_link_libraries(velmora_foundation PUBLIC ZLIB::ZLIB)

# The platform's test kit (the fake AR session that the AR screens' tests drive), shared by
# the platform tests and the screens' tests.
if(VELMORA_TESTS OR VELMORA_BENCH)
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  file(GLOB PLATFORM_TESTKIT_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Platform/Tests/Support/*.cpp")
  add_library(velmora_platform_testkit STATIC ${PLATFORM_TESTKIT_SOURCES})
  target_link_libraries(velmora_platform_testkit PUBLIC velmora_foundation GTest::gtest PRIVATE velmora_warnings)
  velmora_test_compile_setup(velmora_platform_testkit)
endif()
