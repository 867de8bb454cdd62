// The screens' diagnostic lines reach the standard output exactly as given.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "GUI/Tutorial/Flags/DebugLine.h"

namespace {

// The empty text counts too: it must still give a line, so the expected output is a lone newline.
TEST(TutorialDebugLine, PrintsEachTextAsGivenOnALineOfItsOwn) {
    const char* const texts[] = {
        "Accueil",
        "Tutorial Card Bravo ! will dismiss.",
        "Showcase Optional(\"Bienvenue\") dismissed.",
        "Étape terminée, à bientôt",
        // Format directives are text here, never interpreted.
        "100% %s %n %1$@ %d",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ::testing::internal::CaptureStdout();
        // The accented text goes in as UTF-8 and must come out as the same bytes.
        tutorial::debugLine(QString::fromUtf8(text));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(text) + "\n");
    }

    ::testing::internal::CaptureStdout();
    // Both calls fall in one capture, which shows that the lines keep their order and do not run
    // together.
    tutorial::debugLine("Tutorial Card A will dismiss.");
    tutorial::debugLine("Tutorial Card A dismissed.");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Tutorial Card A will dismiss.\nTutorial Card A dismissed.\n");
}

} // namespace
