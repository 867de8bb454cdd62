# Packages of Source/Platform (included by Source/CMakeLists.txt after velmora_foundation).
# zlib: the deflate codec of compressed frames and archives. Public, because its crc32 is
# also the reference that the checksum tests compare against.
find_package(ZLIB REQUIRED)
target_link_libraries(velmora_foundation PUBLIC ZLIB::ZLIB)
