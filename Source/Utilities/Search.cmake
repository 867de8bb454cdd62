# The search fold: ICU's common library (normalisation and case folding); the cloud
# mirror's conflict dates: ICU's i18n library (locale date formats). System packages
# through pkg-config. Private: no ICU header leaves SearchFold.cpp and
# Platform/CloudMirrorDateFormat.cpp.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
target_link_libraries(velmora_foundation PRIVATE PkgConfig::VELMORA_ICU)
