# The secret store (SecureStore): libsecret for a desktop Secret Service, OpenSSL's
# AES-256-GCM for the encrypted file that stands in without one. System packages,
# through pkg-config and CMake's OpenSSL module.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_SECRET REQUIRED IMPORTED_TARGET libsecret-1)
find_package(OpenSSL REQUIRED)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::VELMORA_SECRET OpenSSL::Crypto)

# Its cases against a real Secret Service run in a session bus of their own
# (cmake/GuiTests.cmake); the platform test executable is declared later.
velmora_secret_service_test(SecureStoreSecretService velmora_platform_tests "SecureStoreSecretService.*" platform)
