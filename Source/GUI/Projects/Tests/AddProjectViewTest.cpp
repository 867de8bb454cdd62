// The new-project name pop-up, with real clicks and keys: what Done and Cancel run and do
// to the typed name, and the placeholder looked up in the texts table.
#include "GUI/Projects/AddProjectView.h"

#include <QHash>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace projects {
namespace {

using toolkit::testing::keyClicks;
using toolkit::testing::tap;

// Fixture that puts a new pop-up in a phone-sized window for each call of show, so that the tests
// can send it real events. The pop-up is a child of the root view, and the tests only borrow the
// reference.
class AddProjectViewTest : public toolkit::testing::UiTestApp {
protected:
    AddProjectView& show() {
        auto* root = new toolkit::ViewController();
        window(QSize(375, 667), root);
        auto* popUp = new AddProjectView(root->view());
        popUp->setGeometry(QRect(QPoint(37, 100), AddProjectView::kPreferredSize));
        popUp->show();
        // Lets the window and pop-up finish showing before a test sends clicks or keys.
        settle();
        return *popUp;
    }
};

TEST_F(AddProjectViewTest, CancelRunsItsActionThenEmptiesTheField) {
    AddProjectView& popUp = show();
    keyClicks(popUp.textField(), QStringLiteral("Attic"));
    ASSERT_EQ(popUp.textField()->text(), QStringLiteral("Attic"));
    // No callback is set yet, so this covers Cancel emptying the field by itself.
    tap(popUp.cancelButton());
    EXPECT_TRUE(popUp.textField()->text().isEmpty()) << "without an action too";

    QString seen;
    // Copies the text at the moment the action runs. Had the field been emptied first, seen would
    // be empty and the check below would fail.
    popUp.leftCallback = [&] { seen = popUp.textField()->text(); };
    keyClicks(popUp.textField(), QStringLiteral("Loft"));
    tap(popUp.cancelButton());
    EXPECT_EQ(seen, QStringLiteral("Loft")) << "the action runs before the field is emptied";
    EXPECT_TRUE(popUp.textField()->text().isEmpty());
}

TEST_F(AddProjectViewTest, DoneRunsItsActionAndKeepsTheText) {
    AddProjectView& popUp = show();
    int runs = 0;
    popUp.rightCallback = [&] { ++runs; };
    // The field is still empty here: Done runs its action without checking the name.
    tap(popUp.doneButton());
    EXPECT_EQ(runs, 1) << "an empty name is the owner's to refuse";

    keyClicks(popUp.textField(), QStringLiteral("Summer house"));
    tap(popUp.doneButton());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(popUp.textField()->text(), QStringLiteral("Summer house"));

    // Removes the action, so that the next tap covers Done with no callback at all.
    popUp.rightCallback = nullptr;
    tap(popUp.doneButton()); // no action: nothing happens
    EXPECT_EQ(popUp.textField()->text(), QStringLiteral("Summer house"));
}

TEST_F(AddProjectViewTest, ThePlaceholderIsLookedUpAndShownAsItIsWithoutARow) {
    EXPECT_EQ(show().textField()->placeholderText(), QStringLiteral("  Project name"));
    // From here each lookup gives an empty string, so the pop-up built by the next show call has
    // to use its fallback text. The two leading spaces are expected in both cases.
    toolkit::Texts::setTranslator([](const QString&) { return QString(); });
    EXPECT_EQ(show().textField()->placeholderText(), QStringLiteral("  Nom du projet"));
}

} // namespace
} // namespace projects
