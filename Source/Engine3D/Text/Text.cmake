# Text in the views: FreeType draws the glyph outlines, HarfBuzz shapes the runs and
# fontconfig lists the installed font files and ranks the faces that stand in for
# characters a font lacks. System packages (libfreetype-dev, libharfbuzz-dev,
# libfontconfig-dev), through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELMORA_TEXT REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig)
target_link_libraries(velmora_engine3d PRIVATE PkgConfig::VELMORA_TEXT)
