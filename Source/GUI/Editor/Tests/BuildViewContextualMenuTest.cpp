// The selection's contextual menu over the recording doubles and a scripted catalogue,
// with real clicks, drags and keys: copying into the copy view (and a copy the catalogue
// does not list), the value buttons, renaming, the two forms dragged by hand and their
// widths by language, the menu's height, the slider's place, the menu shown with the
// selection, and the Delete key.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/RecordingDatabaseManager.h"
#include "GUI/Editor/Tests/BuildViewFixture.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/HandleView.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"

namespace build_view_contextual_menu_test {

using bindings::testing::CatalogueRecords;
using editor::BuildViewController;
using editorpanels::ContextualButton;
using editorpanels::MenuState;
using editorpanels::SliderMode;

// Adds a small scripted catalogue, a clock the tests move by hand, and helpers for real mouse
// input. A test sets the core's answers first, then opens a screen or clicks, then reads the
// constraints, the views or the call log.
class EditorContextualMenu : public editor::testing::BuildViewFixture {
protected:
    void SetUp() override {
        BuildViewFixture::SetUp();
        if (HasFatalFailure()) return;
        // The full width of the menu depends on the language: the 220 points expected further down
        // are those of English.
        setLanguage("en");
        useDevice(Idiom::Phone, 2532);
        // sofa_7 is listed twice, second in Salon and first in Canapes, so the index found tells
        // which list was reached first. The two chairs share a name and differ by id.
        auto& catalogue = app->databaseManager.answers.objectsByCategory;
        catalogue["Portes"] = {records.object({"door_1", "Door", "Portes"})};
        catalogue["Salon"] = {records.object({"lamp_1", "Lamp", "Salon"}),
                              records.object({"sofa_7", "Sofa", "Salon"})};
        catalogue["Canapes"] = {records.object({"sofa_7", "Sofa", "Canapes"})};
        catalogue["Chaises"] = {records.object({"chair_1", "Chair", "Chaises"}),
                                records.object({"chair_2", "Chair", "Chaises"})};
        menuCore().answers.selection = 1;
    }

    static void setLanguage(const char* code) {
        // Answers the one key lang_id and gives a null string for the rest. The code is turned
        // into a QString held by the lambda, which therefore does not depend on the caller's
        // pointer.
        toolkit::Texts::setTranslator([code = QString::fromLatin1(code)](const QString& key) {
            return key == QLatin1String("lang_id") ? code : QString();
        });
    }

    bindings::testing::RecordingContextualMenuInterface& menuCore() { return app->contextualMenu; }
    editorpanels::ContextualMenu& menu() const { return *ui().contextualMenu; }

    // The editor with the menu in view, its form's animations on the fixture's clock.
    BuildViewController& openScreen(QSize size = QSize(390, 844)) {
        BuildViewController& screen = open(size);
        // From here animations move only as far as advance() takes the clock, which lets a test
        // look at one halfway.
        environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
        // Called by hand to bring the menu in for the selection made in SetUp. The second that
        // follows lets its animations finish, and the log is cleared so that tests do not see the
        // calls made while opening.
        screen.hasSelectionChanged();
        advance(1);
        callLog.clear();
        return screen;
    }
    BuildViewController& openTablet() {
        // The device has to be chosen before the screen is opened on it.
        useDevice(Idiom::Pad, 2732);
        return openScreen(QSize(1024, 1366));
    }

    // Shows the widget first, because a button may be hidden when the core does not offer its
    // action. The second at the end lets whatever the click started come to rest.
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        widget->show();
        toolkit::testing::tap(widget);
        settle();
        advance(1);
    }

    // The core has a copy of `id` ready; the copy button clicked.
    void copy(const std::string& id, int selected = 1) {
        // The answers are in place before the click, since the screen asks for them while handling
        // it. The number selected decides between the object's thumbnail and the multi-selection
        // icon.
        menuCore().answers.isCopyObjectReady = true;
        menuCore().answers.copyObjectTypeName = id;
        menuCore().answers.selection = selected;
        click(menu().copyButton());
    }
    // The index counts from zero within the category. The picture is converted to a QImage, whose
    // comparison is by content, so it can be set against the one on screen.
    QImage thumbnailOf(const std::string& category, size_t index) {
        return toolkit::ImageOps::toQImage(
            app->databaseManager.answers.objectsByCategory[category][index].getObjectThumbnail());
    }
    QImage copyImage() const { return ui().copyView->imageView()->image(); }

    // The constraint holds the width the menu is heading for and changes at once. The widget's own
    // width follows with the animation, so the two differ while it runs.
    double menuWidth() { return editorScreen->constraints().contextualMenuWidthConstraint.constant(); }
    double rightMargin() { return editorScreen->constraints().contextualMenuRightConstraint.constant(); }

    // The mouse, through the window, at points of the screen's view.
    QWindow* window() const { return editorScreen->window()->windowHandle(); }
    // Mouse events are sent to the native window, so points of the screen's view are first mapped
    // to the window that holds it.
    QPoint toWindow(QPoint p) const { return editorScreen->mapTo(editorScreen->window(), p); }
    // A press on the menu's grip and `dx` points across in small moves, the button held;
    // where the mouse is.
    QPoint dragMenu(int dx) {
        editorpanels::HandleView* grip = menu().handleView();
        // Worked out once, before the press: the grip travels with the menu's edge, and measuring
        // it again during the drag would count the movement twice.
        const QPoint start = editorScreen->mapFromGlobal(grip->mapToGlobal(grip->rect().center()));
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, toWindow(start));
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            advance(0.016);
            // Whole-number division, but the last step is exact: for -60 the first move is to -7
            // and the eighth to -60. The clock advances 16 milliseconds before each move.
            QTest::mouseMove(window(), toWindow(start + QPoint(dx * i / steps, 0)));
        }
        settle();
        // The button is still down. The point goes to releaseAt(), so that the release adds no
        // movement of its own.
        return start + QPoint(dx, 0);
    }
    void releaseAt(QPoint p) {
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, toWindow(p));
        settle();
    }

    CatalogueRecords records;
};

// --- Copying -----------------------------------------------------------------------------

TEST_F(EditorContextualMenu, ACopyShowsTheThumbnailForOneElementTheMultiSelectionIconForMore) {
    openScreen();
    // Starts full, so that the copy can be seen making the menu small.
    editorScreen->setContextualMenuFull(true);
    advance(1);
    ASSERT_EQ(menu().menuState(), MenuState::full);

    copy("sofa_7");
    // The joinery first, then by room: found in the living room's list, second, before the
    // sofas' own category.
    const Lines asked = take({"getObjectsFromCategory"});
    // Nine joinery categories that do not list the sofa, then Salon, where the walk stops.
    ASSERT_EQ(asked.size(), 10u);
    EXPECT_EQ(asked.back(), "getObjectsFromCategory Salon");
    // Counted from zero: the sofa is the second object of Salon. In Canapes it would have been 0.
    EXPECT_EQ(editorScreen->state.copyIndexPath, 1);
    // The whole list of the category is kept, not just the copied object, and the index above
    // points into it.
    ASSERT_EQ(editorScreen->state.copiedObj.size(), 2u);
    EXPECT_EQ(editorScreen->state.copiedObj[1].getId(), "sofa_7");
    EXPECT_EQ(copyImage(), thumbnailOf("Salon", 1));
    EXPECT_FALSE(ui().copyView->isHidden());
    EXPECT_EQ(menu().menuState(), MenuState::small);
    EXPECT_EQ(menuWidth(), BuildViewController::kCompactSmallMenuWidth);
    EXPECT_EQ(rightMargin(), 0);

    // Two elements selected. The object is still looked up and recorded, again at index 1, but the
    // picture must no longer be its thumbnail.
    copy("chair_2", 2);
    EXPECT_EQ(editorScreen->state.copyIndexPath, 1);
    EXPECT_EQ(editorScreen->state.copiedObj[1].getId(), "chair_2");
    EXPECT_NE(copyImage(), thumbnailOf("Chaises", 1));
    EXPECT_FALSE(copyImage().isNull());
    // The image is measured in pixels and the size hint in points, hence the multiplication by the
    // device's scale.
    EXPECT_EQ(copyImage().size(), ui().copyView->sizeHint() * toolkit::DeviceProfile::current().scale())
        << "the multi-selection icon, drawn at the panel's size";
}

TEST_F(EditorContextualMenu, TheWalkStopsAtTheFirstCategoryThatListsTheObject) {
    openScreen();
    callLog.clear();
    // Portes is the first category asked, so a single call is enough.
    copy("door_1");
    EXPECT_EQ(take({"getObjectsFromCategory"}), Lines{"getObjectsFromCategory Portes"});
    copy("chair_1");
    const Lines asked = take({"getObjectsFromCategory"});
    // Nine joinery categories, thirty-three by room, then the furnishings up to the chairs.
    ASSERT_EQ(asked.size(), 9u + 33u + 2u);
    EXPECT_EQ(asked[9], "getObjectsFromCategory Salon");
    EXPECT_EQ(asked.back(), "getObjectsFromCategory Chaises");
}

TEST_F(EditorContextualMenu, ACopyTheCatalogueDoesNotListLeavesTheCopyViewAndItsRecordAsTheyWere) {
    openScreen();
    copy("chair_2");
    // A copy by value, because the record in the screen's state is what the next step might
    // overwrite.
    const auto before = editorScreen->state.copiedObj;
    const QImage image = copyImage();
    ASSERT_EQ(editorScreen->state.copyIndexPath, 1);

    // No list has this id, so the search runs to its end without a match. The index, the list and
    // the picture must all still be those of the chair.
    copy("ghost_object");
    EXPECT_EQ(editorScreen->state.copyIndexPath, 1);
    ASSERT_EQ(editorScreen->state.copiedObj.size(), before.size())
        << "not the objects of the last category searched";
    EXPECT_EQ(editorScreen->state.copiedObj[1].getId(), "chair_2");
    EXPECT_EQ(copyImage(), image);

    // Not ready: not even a look into the catalogue.
    menuCore().answers.isCopyObjectReady = false;
    callLog.clear();
    // Calls the handler directly, so that the log holds nothing but what the handler itself does.
    editorScreen->didTapCopyButton(menu().copyButton());
    EXPECT_EQ(take({"getObjectsFromCategory"}), Lines{});
}

// --- The value buttons and renaming ------------------------------------------------------

TEST_F(EditorContextualMenu, AValueButtonTappedTwiceTurnsItsChangingOnThenOffAndDeselectsItsPartnerOnce) {
    // The partner is the button that must lose its selection when this one is turned on; it is
    // null where there is none. Thickness and height are each other's partner.
    struct Case {
        const char* flag;
        ContextualButton* (editorpanels::ContextualMenu::*button)() const;
        ContextualButton* (editorpanels::ContextualMenu::*partner)() const;
    };
    using CM = editorpanels::ContextualMenu;
    const Case cases[] = {
        {"setIsChangingWallThickness", &CM::thicknessButton, &CM::heightButton},
        {"setIsChangingWallHeight", &CM::heightButton, &CM::thicknessButton},
        {"setIsChangingOpacity", &CM::opacityButton, nullptr},
        {"setIsChangingObjectAltitude", &CM::altitudeButton, nullptr},
    };
    openScreen();
    menuCore().answers.wallThickness = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        ContextualButton* button = (menu().*c.button)();
        ContextualButton* partner = c.partner ? (menu().*c.partner)() : nullptr;
        button->setSelected(false);
        // Selected beforehand so that its deselection by the first tap can be seen.
        if (partner) partner->setSelected(true);
        callLog.clear();
        click(button);
        EXPECT_TRUE(button->isSelected());
        if (partner) {
            EXPECT_FALSE(partner->isSelected());
            // Selected once more by hand: the second tap turns the mode off and must not deselect
            // the partner again.
            partner->setSelected(true);
        }
        click(button);
        EXPECT_FALSE(button->isSelected());
        if (partner) {
            EXPECT_TRUE(partner->isSelected()) << "left alone when turned off";
        }
        // Both taps are checked together, so their order counts, and a further call for another
        // value would fail too.
        EXPECT_EQ(take({"setIsChanging"}),
                  (Lines{std::string(c.flag) + " true", std::string(c.flag) + " false"}));
    }
}

TEST_F(EditorContextualMenu, RenameBeginsWithASmallMenuAndASecondTapEndsIt) {
    openScreen();
    // Starts full so that the first tap has to make the menu small.
    editorScreen->setContextualMenuFull(true);
    advance(1);
    menuCore().answers.name = "Kitchen";
    click(menu().renameButton());
    EXPECT_FALSE(ui().renameView->isHidden());
    EXPECT_EQ(menu().menuState(), MenuState::small);
    EXPECT_EQ(rightMargin(), 0);

    // The test itself makes the core answer that renaming is under way, so that the next tap is
    // the one that ends it.
    menuCore().answers.isChangingName = true;
    ui().renameView->textField()->setText(QStringLiteral("Office"));
    callLog.clear();
    editorScreen->didTapRenameRoomButton(menu().renameButton());
    settle();
    // The text sent is what stands in the field, Office, not the name Kitchen that the core gave.
    // It is sent once.
    EXPECT_EQ(take({"rename"}), Lines{"rename Office"});
    EXPECT_TRUE(ui().renameView->isHidden());
    EXPECT_FALSE(ui().renameView->textField()->hasFocus());
}

// --- Forms and widths --------------------------------------------------------------------

TEST_F(EditorContextualMenu, ASmallMenuDraggedLeftWidensByTheDragThenSnapsToAFormInAQuarterSecond) {
    // The drag is in points, negative to the left, and end is the width the menu settles at after
    // the release.
    struct Case {
        bool tablet;
        int drag;
        double end;
    };
    // On the phone 40 points fall back to the small form and 60 open the full one, so the turning
    // point lies between them. On the tablet it lies between 20 and 60. The 220 is the full width
    // in English.
    const Case cases[] = {
        {false, -40, BuildViewController::kCompactSmallMenuWidth},
        {false, -60, 220},
        {true, -20, BuildViewController::kRegularSmallMenuWidth},
        {true, -60, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.tablet ? "tablet " : "phone ") << c.drag);
        if (c.tablet)
            openTablet();
        else
            openScreen();
        const double small = c.tablet ? BuildViewController::kRegularSmallMenuWidth
                                      : BuildViewController::kCompactSmallMenuWidth;
        ASSERT_EQ(menuWidth(), small);
        const QPoint end = dragMenu(c.drag);
        // The menu is anchored on the right, so a move to the left widens it: with a drag of -60
        // the width is the small one plus 60. It follows the pointer while the button is held.
        EXPECT_EQ(menuWidth(), small - c.drag);
        releaseAt(end);
        // The target is set on release; the widget itself is still on its way there.
        EXPECT_EQ(menuWidth(), c.end);
        // The snap lasts a quarter of a second: at 0.2 it has not arrived, and at 0.26, after the
        // next advance, it has.
        advance(0.2);
        EXPECT_NE(menu().width(), int(c.end)) << "still on the way";
        advance(0.06);
        EXPECT_EQ(menu().width(), int(c.end));
        EXPECT_EQ(menu().menuState(), c.end > small ? MenuState::full : MenuState::small);
        // Each pass opens a screen of its own, so the old window is closed first.
        editorScreen->window()->close();
    }
}

TEST_F(EditorContextualMenu, NoDragResizesWithTheSliderShownNorOutsideTheTabletWithACopyOrARename) {
    struct Case {
        const char* name;
        bool tablet;
        std::function<void(BuildViewController&)> show;
        bool resizes;
    };
    // Brings the slider up as the core would, with the answer first and the event after it. The
    // other two cases simply show their view.
    const auto slider = [this](BuildViewController& screen) {
        menuCore().answers.isChangingWallThickness = true;
        screen.isChangingWallThicknessChanged();
    };
    const auto copyView = [this](BuildViewController&) { ui().copyView->show(); };
    const auto rename = [this](BuildViewController&) { ui().renameView->show(); };
    const Case cases[] = {
        {"slider, phone", false, slider, false}, {"slider, tablet", true, slider, false},
        {"copy, phone", false, copyView, false}, {"copy, tablet", true, copyView, true},
        {"rename, phone", false, rename, false}, {"rename, tablet", true, rename, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answers outlast a screen, so the flag left by a slider case is cleared before the
        // next screen opens.
        menuCore().answers.isChangingWallThickness = false;
        BuildViewController& screen = c.tablet ? openTablet() : openScreen();
        c.show(screen);
        settle();
        advance(1);
        // Measured after the view is shown, since showing it may already have changed the width.
        const double before = menuWidth();
        const QPoint end = dragMenu(-40);
        // A drag of -40 adds 40 points where resizing is allowed, and otherwise leaves the width
        // exactly as it was.
        EXPECT_EQ(menuWidth(), c.resizes ? before + 40 : before);
        releaseAt(end);
        editorScreen->window()->close();
    }
}

TEST_F(EditorContextualMenu, TheFullWidthFollowsTheLanguage) {
    openScreen();
    const std::pair<const char*, double> languages[] = {
        {"de", 300}, {"zh-Hans", 180}, {"fr", 200}, {"en", 220}};
    for (const auto& [code, width] : languages) {
        SCOPED_TRACE(code);
        // The language changes while the screen stays open, so the width has to be worked out anew
        // each time the menu is made full.
        setLanguage(code);
        editorScreen->setContextualMenuFull(true);
        EXPECT_EQ(menuWidth(), width);
        // The starting width for a drag is kept in step with the full width, so that the next drag
        // is reckoned from where the menu really is.
        EXPECT_EQ(editorScreen->state.contextualMenuPanStartingWidthConstant, width);
        // Back to the small form, whose width does not depend on the language, so that the next
        // language starts from the same place.
        editorScreen->setContextualMenuFull(false);
        EXPECT_EQ(menuWidth(), BuildViewController::kCompactSmallMenuWidth);
    }
}

// --- Height and the slider ---------------------------------------------------------------

TEST_F(EditorContextualMenu,
       TheMenuIsNoTallerThan357PointsNorOnAFourInchPhoneOnItsSideThanTheViewLessTwoMargins) {
    struct Case {
        const char* name;
        int nativeHeight;
        int orientation;
        QSize size;
        double tallest;
    };
    const int landscape = toolkit::DeviceProfile::kOrientationLandscapeLeft;
    // The limit on the four-inch phone on its side is 320 less two margins of 8, which is 304.
    // Upright, the same sum would give 552, more than 357, so 357 holds.
    const Case cases[] = {
        {"four-inch, on its side", 1136, landscape, QSize(568, 320), 320 - 2 * 8},
        {"four-inch, upright", 1136, toolkit::DeviceProfile::kOrientationPortrait, QSize(320, 568), 357},
        {"larger phone, on its side", 2532, landscape, QSize(844, 390), 357},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device and its orientation are set before the screen opens on them.
        useDevice(Idiom::Phone, c.nativeHeight, c.orientation);
        openScreen(c.size);
        // Every button shown: taller than both limits.
        for (ContextualButton* button : menu().buttons()) button->show();
        editorScreen->isResetDimensionsAvailableChanged();
        // The event shows or hides its button by this answer. It is made true and the event raised
        // again, so that the reset button counts in the tall column.
        menuCore().answers.isResetDimensionsAvailable = true;
        editorScreen->isResetDimensionsAvailableChanged();
        EXPECT_EQ(editorScreen->constraints().contextualMenuHeightConstraint.constant(), c.tallest);
        // A short column keeps its own height.
        for (ContextualButton* button : menu().buttons()) button->setHidden(button != menu().deleteButton());
        // Raising the event again makes the menu measure itself anew. The answer is still true, so
        // the reset button returns and stands beside the delete button in the short column.
        editorScreen->isResetDimensionsAvailableChanged();
        EXPECT_EQ(editorScreen->constraints().contextualMenuHeightConstraint.constant(),
                  menu().stackView()->compressedFittingSize().height());
        // Makes sure the column really is below the limit; otherwise the check above would say
        // nothing about short columns.
        EXPECT_LT(editorScreen->constraints().contextualMenuHeightConstraint.constant(), c.tallest);
        editorScreen->window()->close();
    }
}

TEST_F(EditorContextualMenu, TheSliderStandsThreePointsLeftOfTheMenuTheHeightOneFiftyLower) {
    openScreen();
    // Starts full so that the first slider has to make the menu small.
    editorScreen->setContextualMenuFull(true);
    advance(1);
    struct Case {
        void (BuildViewController::*event)();
        bool bindings::testing::RecordingContextualMenuInterface::Answers::*flag;
        SliderMode mode;
        // How many points below the menu's top the slider begins.
        int drop;
    };
    using A = bindings::testing::RecordingContextualMenuInterface::Answers;
    const Case cases[] = {
        {&BuildViewController::isChangingWallThicknessChanged, &A::isChangingWallThickness,
         SliderMode::thickness, 0},
        {&BuildViewController::isChangingWallHeightChanged, &A::isChangingWallHeight, SliderMode::height, 50},
        {&BuildViewController::isChangingObjectAltitudeChanged, &A::isChangingObjectAltitude,
         SliderMode::altitude, 0},
        {&BuildViewController::isChangingOpacityChanged, &A::isChangingOpacity, SliderMode::opacity, 0},
    };
    editorpanels::SliderView* slider = editorScreen->contextualSlider();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        menuCore().answers.*c.flag = true;
        (editorScreen->*c.event)();
        advance(1);
        EXPECT_EQ(menu().menuState(), MenuState::small);
        // Fatal, because the geometry below is compared in the screen's coordinates and means
        // nothing for a slider with another parent.
        ASSERT_EQ(slider->parentWidget(), editorScreen);
        EXPECT_FALSE(slider->isHidden());
        const QRect menuFrame = menu().geometry();
        // The slider is 50 wide and 200 tall. With the menu at x 340 it would begin at 287 and end
        // at 337, three points short of the menu.
        EXPECT_EQ(slider->geometry(), QRect(menuFrame.x() - 3 - 50, menuFrame.y() + c.drop, 50, 200));
        menuCore().answers.*c.flag = false;
        (editorScreen->*c.event)();
        settle();
        // Checked without advancing the clock: the slider leaves the screen at once, not after an
        // animation.
        EXPECT_EQ(slider->parentWidget(), nullptr);
    }
}

TEST_F(EditorContextualMenu, AfterASizeChangeASmallMenuOnAPhoneWithInsetsRoundsItsCornersBySizeClass) {
    constexpr int kAll = toolkit::StyledView::AllCorners;
    constexpr int kLeft = toolkit::StyledView::TopLeft | toolkit::StyledView::BottomLeft;
    // A marker, different from both results the size change can give. If it is still there
    // afterwards, the corners were not touched, which is what the full menu expects.
    constexpr int kBefore = toolkit::StyledView::TopRight;
    struct Case {
        const char* name;
        int orientation;
        QSize size;
        bool full;
        int corners;
    };
    const int landscape = toolkit::DeviceProfile::kOrientationLandscapeLeft;
    const int portrait = toolkit::DeviceProfile::kOrientationPortrait;
    const Case cases[] = {
        {"on its side", landscape, QSize(844, 390), false, kAll},
        {"upright", portrait, QSize(390, 844), false, kLeft},
        {"on its side, full", landscape, QSize(844, 390), true, kBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(Idiom::Phone, 2532, c.orientation);
        openScreen(c.size);
        if (c.full) editorScreen->setContextualMenuFull(true);
        advance(1);
        auto* content = static_cast<toolkit::StyledView*>(menu().view());
        // Set after the menu has come to rest, so that what is read below comes from the size
        // change alone.
        content->setCornerRadius(editorpanels::ContextualMenu::kCornerRadius, kBefore);
        // One point wider is enough to count as a size change, and it leaves the orientation and
        // the form as they were.
        editorScreen->window()->resize(c.size + QSize(1, 0));
        settle();
        advance(1);
        // Collects the corners that have the menu's radius into one set of flags, so upright the
        // top left and bottom left together equal kLeft.
        int corners = 0;
        for (const auto corner : {toolkit::StyledView::TopLeft, toolkit::StyledView::TopRight,
                                  toolkit::StyledView::BottomLeft, toolkit::StyledView::BottomRight})
            if (content->cornerRadius(corner) == editorpanels::ContextualMenu::kCornerRadius)
                corners |= corner;
        EXPECT_EQ(corners, c.corners);
        editorScreen->window()->close();
    }
}

// --- Shown with the selection ------------------------------------------------------------

TEST_F(EditorContextualMenu, TheMenuFadesWithTheSelectionButNotWhileRenamingAndTheCameraViewGoesInThePlan) {
    struct Case {
        const char* name;
        bool renaming;
        bindings::EditionModeState mode;
        bool fades;
    };
    const Case cases[] = {
        {"3D", false, bindings::EditionModeState::e3D, true},
        {"3D, renaming", true, bindings::EditionModeState::e3D, false},
        {"plan", false, bindings::EditionModeState::ePlan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before the screen opens, so that the screen is in it from the start.
        app->answers.editionModeState = c.mode;
        menuCore().answers.selection = 1;
        openScreen();
        ASSERT_FALSE(menu().isHidden());
        // The screen is taken to be renaming when the rename view is shown, whatever the core
        // answers, so showing it is enough.
        ui().renameView->setHidden(!c.renaming);
        // Animations may be running already, so the fade is recognised by the count going up, not
        // by its being above zero.
        const size_t animations = environment().animator().animationCount();
        menuCore().answers.selection = 0;
        editorScreen->hasSelectionChanged();
        // The menu counts as hidden straight away, even in the cases where a fade has just begun.
        EXPECT_TRUE(menu().isHidden());
        EXPECT_EQ(environment().animator().animationCount() > animations, c.fades);
        EXPECT_EQ(ui().cameraView->isHidden(), c.mode == bindings::EditionModeState::ePlan);
        // Hidden, it comes back without a fade.
        advance(1);
        menuCore().answers.selection = 1;
        editorScreen->hasSelectionChanged();
        EXPECT_FALSE(menu().isHidden());
        EXPECT_EQ(environment().animator().animationCount(), 0u);
        editorScreen->window()->close();
    }
}

// --- Delete ------------------------------------------------------------------------------

TEST_F(EditorContextualMenu, DeleteDeletesTheSelectionThroughTheMenuOnlyWhileItShowsAndNotWhileTyping) {
    // On the lowest of three storeys there is one above, so a refresh must enable the up button.
    app->answers.storeyCount = 3;
    app->answers.currentStoreyIndex = 0;
    openScreen();
    ASSERT_FALSE(menu().isHidden());
    editorpanels::ViewBar& bar = *ui().viewBar;
    // Disabled by hand, so that only a refresh after the deletion can explain its being enabled
    // again.
    bar.upButton()->setEnabled(false);
    callLog.clear();
    toolkit::testing::key(editorScreen, Qt::Key_Delete);
    settle();
    EXPECT_EQ(take({"deleteSelection"}), Lines{"deleteSelection"});
    EXPECT_TRUE(bar.upButton()->isEnabled()) << "the storey buttons refreshed after the deletion";

    // In the rename field the key edits the text.
    ui().renameView->show();
    toolkit::TextField* field = ui().renameView->textField();
    field->setText(QStringLiteral("Kitchen"));
    field->setFocus();
    // The Delete key removes the character after the cursor, so at the start of Kitchen it leaves
    // itchen. That shows the field received the key, not merely that nothing was deleted.
    field->setCursorPosition(0);
    settle();
    ASSERT_TRUE(field->hasFocus());
    toolkit::testing::key(field, Qt::Key_Delete);
    settle();
    EXPECT_EQ(take({"deleteSelection"}), Lines{});
    EXPECT_EQ(field->text(), QStringLiteral("itchen"));
    // Put away again, because with the rename view shown the menu would hide in a different way in
    // the last step.
    ui().renameView->hide();

    // Nothing selected: the menu hidden, the key does nothing.
    menuCore().answers.selection = 0;
    editorScreen->hasSelectionChanged();
    // Waits for the fade to end, so that the key is pressed with the menu fully gone.
    advance(1);
    toolkit::testing::key(editorScreen, Qt::Key_Delete);
    settle();
    EXPECT_EQ(take({"deleteSelection"}), Lines{});
}

} // namespace build_view_contextual_menu_test
