// The 3D export panel on its own: what each kind shows, the marks of its round buttons
// under real clicks, what its delegate hears, and the turn between its two faces.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "GUI/ARExport/Export3dView.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Texts.h"

namespace arexport {
namespace export3d_view_test {

using toolkit::testing::tap;

// Puts a single panel into a host window, without the screen around it, and looks at its visible
// faces, its button marks and what it tells its delegate. The delegate's calls land in the shared
// log, each as the word home, the method and the button's name. Most tests let a turn finish at
// once. The two about fading switch the animator to the clock before the panel is made, so that
// advancing the time moves the fade step by step.
class Export3dPanel : public editorpanels::testing::RecordingBridge {
protected:
    // Without a delegate none is ever set, so the panel has nobody to report its clicks to.
    Export3dView* makePanel(ExportSoftware software, bool withDelegate = true) {
        auto* panel = new Export3dView(host(QSize(400, 420)));
        panel->setGeometry(10, 10, 320, 380);
        panel->show();
        Export3dPanelContent content;
        content.iconName = QStringLiteral("export3d_blue_lego_icon");
        content.title = QStringLiteral("Title*");
        content.description = QStringLiteral("Description");
        content.information = QStringLiteral("*Information");
        content.software = software;
        panel->configure(content);
        // Set only after the panel has its content, and before any click can reach it.
        if (withDelegate) panel->setDelegate(&homeDelegate);
        settle();
        return panel;
    }
    // A round button shows the check mark when it is marked, and no image otherwise.
    static bool marked(const toolkit::Button* button) { return !button->shownImageSize().isEmpty(); }
    // The panel turned to its objects face, at once.
    void turnToObjects(Export3dView* panel) {
        // The with and without buttons are on this face, so it has to be showing before a test
        // clicks them.
        panel->showObjectChoice(true);
        settle();
        ASSERT_TRUE(panel->objectView()->isVisible());
    }
};

TEST_F(Export3dPanel, OnlyTheBrickKindShowsItsDisclaimer) {
    struct Case {
        ExportSoftware software;
        bool disclaimer;
    };
    for (const Case& c : {Case{ExportSoftware::print3d, false}, Case{ExportSoftware::lego3d, true}}) {
        Export3dView* panel = makePanel(c.software);
        // The text is the same for both kinds, as the next check shows; only the label's
        // visibility depends on the kind.
        EXPECT_EQ(panel->legoDisclaimerLabel()->isVisible(), c.disclaimer);
        // The footnote's mark begins the disclaimer and ends the objects question's title.
        EXPECT_EQ(panel->legoDisclaimerLabel()->text(),
                  QStringLiteral("*") + toolkit::Texts::get(Export3dView::kDisclaimerText));
        EXPECT_EQ(panel->objectTitleLabel()->text(),
                  toolkit::Texts::get(Export3dView::kObjectTitleText) + QStringLiteral("*"));
        EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Title*"));
        // The icon is given by name, so an image that is not null shows that the name was found.
        EXPECT_FALSE(panel->iconImageView()->image().isNull());
        // Removes this panel before the next kind is made, so that the two never share the host.
        delete panel;
    }
}

TEST_F(Export3dPanel, WithThenWithoutLeavesOnlyWithoutMarkedAndReportsBothInOrder) {
    Export3dView* panel = makePanel(ExportSoftware::print3d);
    turnToObjects(panel);

    tap(panel->withSelectedButton());
    EXPECT_TRUE(marked(panel->withSelectedButton()));
    EXPECT_FALSE(marked(panel->withoutSelectedButton()));
    // The two answers exclude each other: marking one takes the mark off the other, without help
    // from the delegate.
    tap(panel->withoutSelectedButton());
    EXPECT_FALSE(marked(panel->withSelectedButton()));
    EXPECT_TRUE(marked(panel->withoutSelectedButton()));

    // Each click is reported once, in the order of the clicks. Taking the mark off the first
    // button is not reported.
    EXPECT_EQ(calls(), (std::vector<std::string>{"home didTapWithSelectedButton withSelectedButton",
                                                 "home didTapWithoutSelectedButton withoutSelectedButton"}));

    // Clears whichever answer is marked, which no click can do: a click only moves the mark from
    // one button to the other.
    panel->resetObjectChoices();
    EXPECT_FALSE(marked(panel->withSelectedButton()));
    EXPECT_FALSE(marked(panel->withoutSelectedButton()));
}

TEST_F(Export3dPanel, WithoutADelegateTheRowsStillTakeTheirMarks) {
    Export3dView* panel = makePanel(ExportSoftware::print3d, false);
    // The marks are the panel's own work, so clicks in either order must give the same result as
    // with a delegate.
    turnToObjects(panel);
    tap(panel->withoutSelectedButton());
    EXPECT_TRUE(marked(panel->withoutSelectedButton()));
    tap(panel->withSelectedButton());
    EXPECT_TRUE(marked(panel->withSelectedButton()));
    EXPECT_FALSE(marked(panel->withoutSelectedButton()));
    EXPECT_TRUE(calls().empty());
}

TEST_F(Export3dPanel, TheSelectButtonOnlyReportsAndTheScreenSelects) {
    Export3dView* panel = makePanel(ExportSoftware::lego3d);
    tap(panel->selectedButton());
    EXPECT_EQ(calls(), (std::vector<std::string>{"home didTapSelectedButton selectedButton"}));
    // Unlike the with and without buttons, this one takes no mark from the click. The panel stays
    // unselected until setSelected is called, so the owner can keep one kind chosen among several
    // panels.
    EXPECT_FALSE(marked(panel->selectedButton()));
    EXPECT_FALSE(panel->isSelected());

    // The mark follows the selected state both ways.
    panel->setSelected(true);
    EXPECT_TRUE(marked(panel->selectedButton()));
    panel->setSelected(false);
    EXPECT_FALSE(marked(panel->selectedButton()));
}

TEST_F(Export3dPanel, TurningBackToTheExportFaceItShowsChangesNothing) {
    Export3dView* panel = makePanel(ExportSoftware::print3d);
    // Compares the panel pixel by pixel, which would also catch a face left half faded that still
    // counts as visible.
    const QImage before = panel->grab().toImage();
    panel->showObjectChoice(false);
    // Gives a turn that should not have started the time to show itself.
    advance(1);
    EXPECT_TRUE(panel->exportView()->isVisible());
    EXPECT_FALSE(panel->objectView()->isVisible());
    EXPECT_EQ(panel->grab().toImage(), before);
}

TEST_F(Export3dPanel, TheFacesFadeAcrossAfterTheDelayAndTheOldOneHides) {
    // Has to come before the turn is asked for; otherwise the faces would change at once and there
    // would be no fade to watch.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    Export3dView* panel = makePanel(ExportSoftware::print3d);
    panel->showObjectChoice(true);

    // Stops 0.05 seconds short of the delay's end, where neither face may have begun to fade.
    advance(Export3dView::kFaceFadeDelay - 0.05);
    EXPECT_DOUBLE_EQ(panel->exportView()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(panel->objectView()->alpha(), 0.0);

    // Half way through the fade.
    advance(0.05 + Export3dView::kFaceFadeDuration / 2);
    // The 0.05 seconds left of the delay and half the duration have passed. The tolerance leaves
    // room for the steps of the clock.
    EXPECT_NEAR(panel->exportView()->alpha(), 0.5, 0.1);
    EXPECT_NEAR(panel->objectView()->alpha(), 0.5, 0.1);
    // Both faces stay visible during the fade; hiding the old one early would cut it off.
    EXPECT_TRUE(panel->exportView()->isVisible());
    EXPECT_TRUE(panel->objectView()->isVisible());

    // Half a duration would complete the fade, so this goes past its end by another half, and the
    // old face must be hidden by then.
    advance(Export3dView::kFaceFadeDuration);
    EXPECT_FALSE(panel->exportView()->isVisible());
    EXPECT_TRUE(panel->objectView()->isVisible());
    EXPECT_DOUBLE_EQ(panel->objectView()->alpha(), 1.0);
}

// A quick change of mind: the turn back interrupts the turn to the objects, whose end
// must not hide the export face the user asked for again.
TEST_F(Export3dPanel, ATurnInterruptedByTheTurnBackEndsOnTheExportFace) {
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    Export3dView* panel = makePanel(ExportSoftware::print3d);
    panel->showObjectChoice(true);
    // Stops 0.1 seconds into the first fade, so that the turn back meets a running animation and
    // not one still waiting.
    advance(Export3dView::kFaceFadeDelay + 0.1);
    panel->showObjectChoice(false);
    // The turn back has its own delay, so it is half way through its fade here.
    advance(Export3dView::kFaceFadeDelay + Export3dView::kFaceFadeDuration / 2);
    EXPECT_TRUE(panel->exportView()->isVisible()) << "the export face fades in where it can be seen";
    // Since the first fade began, 0.1 seconds, a delay and one and a half durations have passed.
    // Its own end would have come by now, so the checks below also show that it hid nothing.
    advance(Export3dView::kFaceFadeDuration);
    EXPECT_TRUE(panel->exportView()->isVisible());
    EXPECT_FALSE(panel->objectView()->isVisible());
    EXPECT_DOUBLE_EQ(panel->exportView()->alpha(), 1.0);
}

} // namespace export3d_view_test
} // namespace arexport
