// What LeakSanitizer must not report in the test programs (linked into each of them in
// sanitizer builds). fontconfig keeps a few hundred bytes it allocates while reading its
// configuration files until FcFini, and FcFini cannot run while any font (the font cache's,
// or a toolkit's in the application) still holds references into fontconfig's cache: it
// asserts. Without frame pointers in the system library the leak's stack shows only
// libfontconfig, so the library is named.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
