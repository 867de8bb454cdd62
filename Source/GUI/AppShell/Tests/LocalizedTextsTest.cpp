// The screens read the core's texts table through the bridge: one table, one language,
// the toolkit's keys and the screens' alike.
#include <gtest/gtest.h>

#include "GUI/AppShell/LocalizedTexts.h"
#include "GUI/AppShell/OnDemandResourcesViewController.h"
#include "GUI/Bindings/Testing/LoadedTexts.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"

namespace {

using shell::OnDemandResourcesViewController;
using toolkit::Texts;

// Loads the core's texts in one language after the other and reads them through the toolkit's
// Texts, which LocalizedTexts::install() connects to that table.
class LocalizedTexts : public toolkit::testing::UiTestApp {};

TEST_F(LocalizedTexts, TheScreensReadTheTableInTheLanguageTheCoreLoaded) {
    struct Case {
        const char* language;
        const char* done;
        const char* back;
        const char* progress;
    };
    const Case cases[] = {
        {"en", "Done", "Back", "Downloading content… 50%"},
        {"fr", "OK", "Retour", "Téléchargement du contenu… 50 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The table lives for one turn of the loop and is loaded before the install, so each
        // language is read from its own table.
        bindings::testing::LoadedTexts table(c.language);
        shell::LocalizedTexts::install();
        EXPECT_EQ(Texts::get(toolkit::BarButtonItem::kDoneText), c.done);
        EXPECT_EQ(Texts::get(toolkit::NavigationController::kBackText), c.back);
        // The space before the percent sign comes from the French text itself, not from the
        // formatting.
        EXPECT_EQ(Texts::get(OnDemandResourcesViewController::kProgressText).arg(50), c.progress);
        // A key without a text comes back unchanged.
        EXPECT_EQ(Texts::get(QStringLiteral("NO_SUCH_KEY_ANYWHERE")), "NO_SUCH_KEY_ANYWHERE");
    }
}

} // namespace
