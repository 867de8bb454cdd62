// What LeakSanitizer must not report in this test program: the labels draw with fonts, and
// fontconfig keeps a few hundred bytes it allocates while reading its configuration files
// until FcFini, which cannot run while the font cache's fonts still hold references into
// fontconfig's cache. Without frame pointers in the system library the leak's stack shows
// only libfontconfig, so the library is named (as in the engine's tests).
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
