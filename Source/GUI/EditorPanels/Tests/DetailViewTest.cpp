// The object detail over the recording bridge, offscreen: what configure shows and asks,
// the identifier mode, the favourite star's round trip, and what each button reports.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/Tests/DetailViewsFixture.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editorpanels {
namespace detail_view_test {

using bindings::testing::CatalogueRecords;
using toolkit::testing::tap;

// Configures the detail with a catalogue record, taps its buttons and compares the logged lines
// with the expected ones. The preview scene, the application and the browser delegate write to one
// log, and calls() returns its lines and empties it. Tests therefore call it once to drop the
// lines of the preparation and again to read what the step under test caused. Favourites are kept
// in the fake application's own list, so an add or a remove changes what the view finds the next
// time it shows the record.
class DetailViewFixture : public testing::DetailViewsTest {
protected:
    DetailView* makeView() {
        auto* view = new DetailView(host(QSize(360, 420)));
        view->setGeometry(0, 0, 360, 420);
        view->setDelegate(&browserDelegate);
        view->show();
        return view;
    }
    // Only the VR mapping varies between tests; the id, title, tags and dimensions are the values
    // the expectations spell out.
    bindings::ObjectInformation chair(bool vrMapping = true) {
        return records.object(CatalogueRecords::Object{
            "chair_01", "Chair", "chairs", {"seat", "wood"}, vrMapping, "0.45 × 0.50 × 0.90 m"});
    }
};

using ObjectDetail = DetailViewFixture;

TEST_F(ObjectDetail, ConfigureShowsTheRecordAndLoadsItsModel) {
    struct Case {
        bool vrMapping;
        bool alreadyFavorite;
        const char* star;
    };
    // The first record has a VR mapping and is no favourite: VR button shown, outlined star. The
    // second is the reverse: VR button hidden, filled star.
    for (const Case c :
         {Case{true, false, DetailView::kStarSymbol}, Case{false, true, DetailView::kStarFillSymbol}}) {
        SCOPED_TRACE(c.vrMapping);
        DetailView* view = makeView();
        app->objects.clear();
        // Put straight into the list, which logs nothing. The fake then answers 0 for this id and
        // -1 for an absent one, so 0 means favourite and must not be read as false.
        if (c.alreadyFavorite) app->objects.push_back("chair_01");
        calls();
        view->configure(chair(c.vrMapping));

        EXPECT_EQ(calls(), std::vector<std::string>{"setModel chair_01"});
        EXPECT_EQ(view->titleButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Chair"));
        EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Chair"));
        EXPECT_EQ(view->dimensionsLabel()->text(), QStringLiteral("0.45 × 0.50 × 0.90 m"));
        EXPECT_EQ(view->tagsLabel()->text(), QStringLiteral("seat wood"));
        // The label still gets its text, the two tags joined by a space, although it is hidden.
        EXPECT_TRUE(view->tagsLabel()->isHidden());
        EXPECT_EQ(view->vrButton()->isHidden(), !c.vrMapping);
        EXPECT_EQ(view->favoriteSymbol(), QString::fromLatin1(c.star));
        delete view;
    }
}

TEST_F(ObjectDetail, TheIdentifierModeTitlesTheLabelWithTheIdAndTheButtonWithTheTitle) {
    shell::AppGlobals::shared().showsCatalogueIds = true;
    DetailView* view = makeView();
    view->configure(chair());
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("chair_01"));
    EXPECT_EQ(view->titleButton()->titleFor(toolkit::Button::State::Normal), QStringLiteral("Chair"));
}

TEST_F(ObjectDetail, TwoFavouriteClicksAddTheObjectThenRemoveIt) {
    DetailView* view = makeView();
    view->configure(chair());
    calls();

    // The fake answers -1 for chair_01 until this tap has added it, so the star fills. The second
    // tap finds it listed, removes it, and the star is outlined again.
    tap(view->favoriteButton());
    EXPECT_EQ(view->favoriteSymbol(), QString::fromLatin1(DetailView::kStarFillSymbol));
    tap(view->favoriteButton());
    EXPECT_EQ(view->favoriteSymbol(), QString::fromLatin1(DetailView::kStarSymbol));
    // Each click shows the record again, the preview's model with it.
    EXPECT_EQ(calls(), (std::vector<std::string>{"addFavoriteObject chair_01", "setModel chair_01",
                                                 "removeFavoriteObject chair_01", "setModel chair_01"}));
}

TEST_F(ObjectDetail, AFavouriteClickBeforeConfigureDoesNothing) {
    DetailView* view = makeView();
    calls();
    // With no record there is no id to add, so neither the core nor the star may change.
    tap(view->favoriteButton());
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(view->favoriteSymbol(), QString::fromLatin1(DetailView::kStarSymbol));
    EXPECT_FALSE(view->object().has_value());
}

TEST_F(ObjectDetail, TheButtonsReportToTheDelegateWithTheirSender) {
    DetailView* view = makeView();
    view->configure(chair());
    calls();
    // The chair has a VR mapping by default, so the VR button is shown and can be tapped. Its
    // report is the only one of the three without a sender.
    tap(view->backButton());
    tap(view->arButton());
    tap(view->vrButton());
    EXPECT_EQ(calls(), (std::vector<std::string>{"browser didTapDetailBackButton backButton DetailView",
                                                 "browser didTapArButton arButton",
                                                 "browser didTapVRButtonFromDetailView"}));
}

TEST_F(ObjectDetail, TheArButtonDoesNothingForADelegateThatDoesNotTakeIt) {
    // The editor screen takes the back and VR buttons only.
    class BackOnly : public BrowserDelegate {
    public:
        // Only the back tap is overridden, so an AR tap ends in the base class's own handler,
        // which must leave the log empty and the count at 0.
        void didTapDetailBackButton(toolkit::Button*, QWidget*) override { ++backs; }
        int backs = 0;
    } backOnly;
    DetailView* view = makeView();
    view->setDelegate(&backOnly);
    view->configure(chair());
    calls();
    tap(view->arButton());
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(backOnly.backs, 0);
    tap(view->backButton());
    EXPECT_EQ(backOnly.backs, 1);
}

TEST_F(ObjectDetail, TheTitleScrollsTheContentBackToTheTop) {
    DetailView* view = makeView();
    // Less than half the height makeView gives, so that the content overflows and the bar gets a
    // range.
    view->resize(360, 200);
    view->configure(chair());
    QScrollBar* bar = view->scrollView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the content is taller than the view";
    // Scrolled a little, the title still in sight.
    bar->setValue(15);
    // A scroll bar clamps its value to its range, so a maximum below 15 would show here rather
    // than as a false pass below.
    ASSERT_EQ(bar->value(), 15);
    tap(view->titleButton());
    advance(1);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace detail_view_test
} // namespace editorpanels
