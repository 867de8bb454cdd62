# The search fold: ICU's common library (normalisation and case folding), from the
# system package through pkg-config. Private: no ICU header leaves SearchFold.cpp.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_ICU REQUIRED IMPORTED_TARGET icu-uc)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::VELMORA_ICU)
