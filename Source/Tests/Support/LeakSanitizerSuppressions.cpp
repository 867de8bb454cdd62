// What LeakSanitizer must not report in the test programs (linked into each of them in
// sanitizer builds). fontconfig keeps a few hundred bytes it allocates while reading its
// configuration files until FcFini, and FcFini cannot run while any font (the font cache's,
// or a toolkit's in the application) still holds references into fontconfig's cache: it
// asserts. Without frame pointers in the system library the leak's stack shows only
// libfontconfig, so the library is named. Mesa's software rasteriser (swrast_dri.so, the
// driver of headless test runs) reports a few blocks of its own after frames drawn into an
// off-screen framebuffer, although the framebuffer and its renderbuffers are deleted after
// each read-back; its stack, too, shows only the driver. Qt's kinetic scrolling registers
// one gesture recognizer per process on the first grab and never frees it
// (QScroller::grabGesture).
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:swrast_dri.so\n"
           "leak:QScroller::grabGesture\n";
}
