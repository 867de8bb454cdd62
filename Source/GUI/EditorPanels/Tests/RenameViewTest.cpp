// The rename field over the recording bridge: a rename typed and confirmed with Return,
// and an empty name refused with its trace line, the name edit closed either way.
#include <gtest/gtest.h>

#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::key;
using toolkit::testing::keyClicks;

class RenameViewTest : public testing::RecordingBridge {
protected:
    // The view gets its size from its own hint and starts hidden, so the tests can tell that
    // beginning an edit is what shows it.
    RenameView* renameView() {
        auto* view = new RenameView(host());
        view->setGeometry(QRect(QPoint(100, 100), view->sizeHint()));
        view->hide();
        settle();
        return view;
    }
};

TEST_F(RenameViewTest, ANameTypedAndReturnedRenamesTheRoomClosesTheEditAndHides) {
    const struct {
        const char* name;
        QString typed;
        Lines expected;
        std::string output;
    } cases[] = {
        {"a name",
         QStringLiteral("Salon"),
         {"beginNameModification", "rename Salon", "endNameModification", "update 100"},
         ""},
        {"nothing",
         QString(),
         {"beginNameModification", "endNameModification", "update 100"},
         "Room name is empty\n"},
    };
    // Set once for both cases, so each new view starts its edit from "Chambre".
    core().contextualMenu.answers.name = "Chambre";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenameView* view = renameView();
        EXPECT_TRUE(view->isHidden());
        view->beginRenameTextFieldModification();
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(view->textField()->hasFocus());
        EXPECT_EQ(view->textField()->text(), QStringLiteral("Chambre"));
        // Reading calls() also empties the log, which is why the check after Return starts from
        // the second expected line.
        EXPECT_EQ(calls(), Lines{"beginNameModification"});

        // The Backspace is what empties the field in the second case, where keyClicks has no
        // characters to send.
        view->textField()->selectAll();
        key(view->textField(), Qt::Key_Backspace);
        keyClicks(view->textField(), c.typed);
        ::testing::internal::CaptureStdout();
        // Capturing starts just before this key, so the compared output is what confirming prints
        // and nothing from the typing.
        key(view->textField(), Qt::Key_Return);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(calls(), (Lines(c.expected.begin() + 1, c.expected.end())));
        EXPECT_TRUE(view->isHidden());
        delete view;
    }
}

TEST_F(RenameViewTest, WithoutANameFromTheCoreTheFieldStartsEmpty) {
    RenameView* view = renameView();
    // Text is put in first so that an empty field afterwards proves the edit replaced it, and not
    // that the field was blank all along.
    view->textField()->setText(QStringLiteral("left over"));
    view->beginRenameTextFieldModification();
    EXPECT_TRUE(view->textField()->text().isEmpty());
}

} // namespace
} // namespace editorpanels
