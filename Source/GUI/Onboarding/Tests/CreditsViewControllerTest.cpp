// The credits screen on the bridge's recording doubles, a test clock and a licence text of
// the test's own: the two sections and their section views, the scrolling licence text
// and its one timer (stopped at the end, by leaving, kept by the credits button), the
// screen as the editor and as the about menu open it, the version labels, the text read
// as UTF-8, and a table reloaded only when its width changed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/Onboarding/CreditCell.h"
#include "GUI/Onboarding/CreditsSectionViews.h"
#include "GUI/Onboarding/CreditsViewController.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextView.h"
#include "GUI/Toolkit/Window.h"

namespace {

using onboarding::AboutType;
using onboarding::CreditsViewController;

// Counts the reads of the table's counts: one per reload that reached the table.
class CountingCredits : public CreditsViewController {
public:
    // Still answers with the real count, so the table behaves as it does with the plain screen.
    int numberOfSections(toolkit::CollectionView& view) override {
        ++countReads;
        return CreditsViewController::numberOfSections(view);
    }
    // Showing the screen already raises it; a test sets it back to 0 before the part it measures.
    int countReads = 0;
};

// Gives each test a recording application in the shared globals and a licence file in a temporary
// folder. Tests change the file through writeText and move time by hand, so scrolling is measured
// in ticks and not in real seconds.
class CreditsTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        // The globals are shared by the whole process; the reset keeps what an earlier test
        // adopted out of this one.
        shell::AppGlobals::shared().reset();
        shell::CoreObjects core;
        auto app = std::make_unique<bindings::testing::RecordingApplication>(log_);
        // Ownership moves into the globals two lines below; this plain pointer lets a test set the
        // recorded answers and must not be used after the reset in TearDown.
        app_ = app.get();
        core.app = std::move(app);
        shell::AppGlobals::shared().adoptCore(std::move(core));
        ASSERT_TRUE(folder_.isValid());
        QString lines;
        // Forty lines make the text taller than a phone-sized view, which the scrolling tests
        // depend on.
        for (int i = 1; i <= kLines; ++i) lines += QStringLiteral("Licence line %1\n").arg(i);
        writeText(lines.toUtf8());
    }
    void TearDown() override {
        // The base goes first, so whatever it tears down can still reach the globals; they are
        // emptied afterwards.
        UiTestApp::TearDown();
        shell::AppGlobals::shared().reset();
    }

    // Replaces the whole file. The assertion leaves only this helper when it fails, and the test
    // itself goes on.
    void writeText(const QByteArray& bytes) {
        QFile file(QDir(folder_.path()).filePath(QStringLiteral("licenses.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The folder is set before the screen is shown, because the text is read as the screen
    // appears. The caller gets a plain pointer and has to place the screen in a window or a
    // controller.
    template <typename T = CreditsViewController> T* makeCredits() {
        auto* credits = new T;
        credits->setTextFolder(folder_.path());
        return credits;
    }

    // The screen as the root of a shown window.
    template <typename T = CreditsViewController> T& shownCredits(QSize size = QSize(375, 667)) {
        T* credits = makeCredits<T>();
        window(size, credits);
        settle();
        return *credits;
    }

    // Counts all timers of the scheduler, not just the screen's, so tests compare it with an
    // earlier reading instead of a fixed number.
    size_t timers() const { return toolkit::Scheduler::instance()->timerCount(); }
    // The offset at which the last line meets the bottom of the view: a text 900 high in a view
    // 600 high ends at 300.
    static double end(CreditsViewController& credits) {
        return credits.textView()->contentSize().height() - credits.textView()->height();
    }
    // One timer tick.
    void tick() { advance(CreditsViewController::kScrollInterval); }

    static constexpr int kLines = 40;
    bindings::testing::CallLog log_;
    bindings::testing::RecordingApplication* app_ = nullptr;
    QTemporaryDir folder_;
};

TEST_F(CreditsTest, TheTableHasTwoSectionsOf19And10RowsWithTheirHeadersAndFooters) {
    CreditsViewController& credits = shownCredits(QSize(1024, 768));
    toolkit::TableView& table = *credits.tableView();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfItems(0), 19);
    EXPECT_EQ(table.numberOfItems(1), 10);
    for (int section : {0, 1}) {
        SCOPED_TRACE(section);
        // Section views and cells can be looked up only while visible, so each section is first
        // scrolled to its first row for the header and later to its last row for the footer.
        table.scrollToItem({section, 0}, toolkit::CollectionView::ScrollPosition::Top, false);
        // The scroll alone does not place the views; the layout has to run before they are asked
        // for.
        toolkit::layoutIfNeeded(&table);
        auto* header = qobject_cast<onboarding::CreditsHeaderView*>(
            table.visibleSupplementaryView(toolkit::CollectionView::Kind::Header, section));
        ASSERT_NE(header, nullptr);
        // Widget heights are whole pixels, so the constant is cut to an int before comparing.
        EXPECT_EQ(header->height(), static_cast<int>(CreditsViewController::kHeaderHeight));
        EXPECT_EQ(header->backgroundColor(), toolkit::Palette::vmraSecondColor().toQColor());
        EXPECT_EQ(header->titleLabel()->textColor(), QColor(Qt::white));
        EXPECT_FALSE(header->titleLabel()->text().isEmpty());
        auto* cell = qobject_cast<onboarding::CreditCell*>(table.visibleCell({section, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel()->textColor(), QColor(Qt::white));
        EXPECT_EQ(cell->nameLabel()->textColor(), QColor(Qt::white));
        EXPECT_FALSE(cell->nameLabel()->text().isEmpty());
        // Rows count from 0: the 19 rows of the first section end at 18.
        const int last = table.numberOfItems(section) - 1;
        table.scrollToItem({section, last}, toolkit::CollectionView::ScrollPosition::Top, false);
        toolkit::layoutIfNeeded(&table);
        toolkit::CollectionReusableView* footer =
            table.visibleSupplementaryView(toolkit::CollectionView::Kind::Footer, section);
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->height(), static_cast<int>(CreditsViewController::kFooterHeight));
        // Alpha 0 is fully transparent: the footer only adds space.
        EXPECT_EQ(footer->backgroundColor().alpha(), 0);
    }
}

// Follows the scroll from its start to its end, then once more from the end. The number of timers
// shows that the second tap does not add a second one.
TEST_F(CreditsTest, TheLicencesButtonTwiceRunsOneTimerThatStopsAtTheEndOfTheText) {
    CreditsViewController& credits = shownCredits();
    const size_t before = timers();
    toolkit::testing::tap(credits.licensesButton());
    toolkit::testing::tap(credits.licensesButton());
    settle();
    EXPECT_EQ(timers(), before + 1);
    EXPECT_TRUE(credits.textView()->isVisible());
    EXPECT_FALSE(credits.tableView()->isVisible());
    EXPECT_EQ(credits.title(), toolkit::Texts::get(CreditsViewController::kLicensesTitle));

    const double start = credits.textView()->contentOffset().y();
    // Offset 0 is the top of the text itself, so with the top inset in view the scroll starts at
    // minus that inset.
    EXPECT_DOUBLE_EQ(start, -CreditsViewController::kTextInsets.top());
    tick();
    EXPECT_DOUBLE_EQ(credits.textView()->contentOffset().y(), start + 1);
    // With a text shorter than its view, the end would lie at or below 0 and the checks that
    // follow would prove nothing.
    ASSERT_GT(end(credits), 0) << "the text must be longer than its view";
    // The bound makes a timer that does not stop fail the next check instead of hanging the test.
    for (int i = 0; i < 5000 && credits.isScrollTimerRunning(); ++i) tick();
    EXPECT_FALSE(credits.isScrollTimerRunning());
    EXPECT_DOUBLE_EQ(credits.textView()->contentOffset().y(), end(credits));
    EXPECT_EQ(timers(), before);
    // Time going on after the stop must not move the text any further.
    tick();
    EXPECT_DOUBLE_EQ(credits.textView()->contentOffset().y(), end(credits));

    // Again from the end: one more point, and the first tick stops it.
    toolkit::testing::tap(credits.licensesButton());
    tick();
    EXPECT_DOUBLE_EQ(credits.textView()->contentOffset().y(), end(credits) + 1);
    EXPECT_FALSE(credits.isScrollTimerRunning());
}

TEST_F(CreditsTest, TheCreditsButtonWhileScrollingShowsTheTableAndTheTextBackAtTheTopStillScrolling) {
    CreditsViewController& credits = shownCredits();
    toolkit::testing::tap(credits.licensesButton());
    // At one point a tick, 30 ticks bring the offset to 30 minus the top inset, which the next
    // line requires to be past the top of the text.
    for (int i = 0; i < 30; ++i) tick();
    ASSERT_GT(credits.textView()->contentOffset().y(), 0);
    toolkit::testing::tap(credits.creditsButton());
    settle();
    EXPECT_TRUE(credits.tableView()->isVisible());
    EXPECT_FALSE(credits.textView()->isVisible());
    EXPECT_EQ(credits.title(), toolkit::Texts::get(CreditsViewController::kCreditsTitle));
    EXPECT_DOUBLE_EQ(credits.textView()->contentOffset().y(), -CreditsViewController::kTextInsets.top());
    // The button rewinds the text without stopping its timer, so scrolling goes on behind the
    // table; the tick below moves it one point from the top.
    EXPECT_TRUE(credits.isScrollTimerRunning());
    tick();
    EXPECT_DOUBLE_EQ(credits.textView()->contentOffset().y(), -CreditsViewController::kTextInsets.top() + 1);
}

// Compares the bar before and after the push, then checks that opening on the licences does not
// start the scroll: that takes a tap on the button.
TEST_F(CreditsTest, OpenedFromTheAboutMenuOnTheLicencesItKeepsTheBarAndTheTextStill) {
    // The root below the credits screen gives the later pop something to return to.
    auto* about = new toolkit::ViewController;
    auto* stack = new toolkit::NavigationController(about);
    window(QSize(375, 667), stack);
    settle();
    const QColor bar = stack->navigationBar()->backgroundColor();
    // Guarded because the pop at the end may destroy the screen; after it, only the timer count is
    // read.
    QPointer<CreditsViewController> credits = makeCredits();
    // Set by name and before the push, so the type is already known when the screen loads and
    // appears.
    credits->setProperty("type", QStringLiteral("licenses"));
    stack->push(credits, false);
    settle();
    EXPECT_EQ(credits->type(), AboutType::Licenses);
    EXPECT_TRUE(credits->textView()->isVisible());
    EXPECT_FALSE(credits->tableView()->isVisible());
    EXPECT_EQ(credits->navigationItem().title(), toolkit::Texts::get(CreditsViewController::kLicensesTitle));
    EXPECT_TRUE(credits->navigationItem().leftItems().isEmpty());
    EXPECT_EQ(stack->navigationBar()->backgroundColor(), bar);
    EXPECT_TRUE(credits->textView()->text().startsWith(QStringLiteral("Licence line 1\n")));
    // Far more than no time at all passes, yet the offset must still be the starting one.
    advance(2);
    EXPECT_DOUBLE_EQ(credits->textView()->contentOffset().y(), -CreditsViewController::kTextInsets.top());

    // Leaving stops the scrolling.
    toolkit::testing::tap(credits->licensesButton());
    tick();
    ASSERT_TRUE(credits->isScrollTimerRunning());
    // Read while the scroll timer runs, so one timer less after the pop means that this timer was
    // stopped.
    const size_t running = timers();
    stack->pop(false);
    settle();
    EXPECT_EQ(timers(), running - 1);
}

TEST_F(CreditsTest, OpenedFromTheEditorTheBarTakesTheMainColourWithAWhiteCloseButtonThatDismisses) {
    auto* editor = new toolkit::ViewController;
    window(QSize(375, 667), editor);
    settle();
    CreditsViewController* credits = makeCredits();
    // Has to be set before the screen is presented, since the bar's colour and close button follow
    // from it.
    credits->setProperty("isInGame", true);
    auto* stack = new toolkit::NavigationController(credits);
    editor->present(stack, true);
    // Lets the animated presentation finish before the bar is examined.
    advance(1);
    QColor main = toolkit::Palette::vmraMainColor().toQColor();
    // The bar takes the main colour fully opaque, so the expected colour drops any transparency of
    // the palette entry.
    main.setAlpha(255);
    EXPECT_EQ(stack->navigationBar()->backgroundColor(), main);
    EXPECT_EQ(stack->navigationBar()->titleColor(), QColor(Qt::white));
    EXPECT_EQ(credits->navigationItem().title(), toolkit::Texts::get(CreditsViewController::kCreditsTitle));
    toolkit::BarButtonItem* close = credits->navigationItem().leftItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->imageName(), QStringLiteral("xmark"));
    EXPECT_EQ(close->tint(), QColor(Qt::white));
    ASSERT_NE(close->view(), nullptr);
    toolkit::testing::tap(close->view());
    advance(1);
    // The close button has to dismiss the whole navigation stack, not just the credits screen in
    // it.
    EXPECT_EQ(editor->presentedViewController(), nullptr);
}

TEST_F(CreditsTest, TheVersionLabelsShowTheVersionAndItsCodeOrKeepTheirTexts) {
    // Set before the screens are made, as they ask for the code while building their labels.
    app_->platformSpecifications.answers.versionCode = "512";
    struct Case {
        const char* name;
        std::optional<QString> version;
        QString appVersion;
        QString version_;
    };
    // Version "5.0.2" with code "512" gives "Version 5.0.2" on one label and "Version 5.0.2:512"
    // on the other. With no version or an empty one, the code is not shown alone: both labels stay
    // empty.
    const Case cases[] = {
        {"a version", QStringLiteral("5.0.2"), QStringLiteral("Version 5.0.2"),
         QStringLiteral("Version 5.0.2:512")},
        {"none", std::nullopt, QString(), QString()},
        {"empty", QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, with its version set before it is shown, so no label carries
        // over from the case before.
        CreditsViewController* credits = makeCredits();
        credits->setShortVersion(c.version);
        window(QSize(375, 667), credits);
        settle();
        EXPECT_EQ(credits->appVersionLabel()->text(), c.appVersion);
        EXPECT_EQ(credits->versionLabel()->text(), c.version_);
    }
    // The default version comes from the build's own macro, so this check follows a version change
    // without an edit.
    EXPECT_EQ(CreditsViewController::buildShortVersion(), QStringLiteral(VELMORA_VERSION));
}

TEST_F(CreditsTest, TheScreenShowsItsNameNoticeAndHidesTheRegionalLabels) {
    CreditsViewController& credits = shownCredits();
    EXPECT_EQ(credits.appNameLabel()->text(), toolkit::Texts::get(CreditsViewController::kAppNameTitle));
    EXPECT_TRUE(credits.copyrightLabel()->text().contains(QStringLiteral("Velmora")));
    // These two labels exist on the screen but must stay hidden, as must the activity indicator.
    EXPECT_FALSE(credits.regionalRecordNumberLabel()->isVisible());
    EXPECT_FALSE(credits.regionalDistributorLabel()->isVisible());
    EXPECT_FALSE(credits.loading()->isVisible());
    EXPECT_EQ(credits.licensesButton()->titleFor(toolkit::Button::State::Normal),
              toolkit::Texts::get(CreditsViewController::kLicensesTitle));
    EXPECT_EQ(credits.creditsButton()->titleFor(toolkit::Button::State::Normal),
              toolkit::Texts::get(CreditsViewController::kCreditsTitle));
}

// The licences were read as ASCII, which garbled every name outside it.
TEST_F(CreditsTest, TheLicenceTextIsReadAsUtf8AndABadFileLeavesTheTextAsItWas) {
    writeText(QStringLiteral("Jürgen Groß — é, ß\n").toUtf8());
    CreditsViewController& credits = shownCredits();
    EXPECT_EQ(credits.textView()->text(), QStringLiteral("Jürgen Groß — é, ß\n"));

    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so decoding has to fail although the
    // rest is plain ASCII.
    writeText(QByteArray("broken \xff\xfe text"));
    ::testing::internal::CaptureStdout();
    // Called directly, with no new appearance, so that the captured output holds this load's
    // message.
    credits.loadText(QString::fromLatin1(CreditsViewController::kLicensesResource));
    const std::string out = ::testing::internal::GetCapturedStdout();
    // rfind with position 0 can match only at the very start, so this tests that the output begins
    // with the error mark.
    EXPECT_EQ(out.rfind("Error - ", 0), 0u) << out;
    EXPECT_EQ(credits.textView()->text(), QStringLiteral("Jürgen Groß — é, ß\n"));

    // A missing file is the second way to fail, and it too must keep the last good text instead of
    // clearing it.
    credits.loadText(QStringLiteral("no_such_text"));
    EXPECT_EQ(credits.textView()->text(), QStringLiteral("Jürgen Groß — é, ß\n"));
}

// Covers the screen with another and uncovers it, with the file rewritten in between: showing the
// new text proves that the first reading was not cached.
TEST_F(CreditsTest, TheLicenceTextIsReadAgainAtEveryAppearance) {
    auto* stack = new toolkit::NavigationController(new toolkit::ViewController);
    window(QSize(375, 667), stack);
    settle();
    CreditsViewController* credits = makeCredits();
    credits->setType(AboutType::Licenses);
    stack->push(credits, false);
    settle();
    EXPECT_TRUE(credits->textView()->text().startsWith(QStringLiteral("Licence line 1\n")));
    writeText(QByteArray("Second edition\n"));
    // Hides the credits screen but keeps it in the stack, so the pop below makes the same object
    // appear a second time.
    stack->push(new toolkit::ViewController, false);
    settle();
    stack->pop(false);
    settle();
    EXPECT_EQ(credits->textView()->text(), QStringLiteral("Second edition\n"));
}

TEST_F(CreditsTest, TheShippedLicenceTextIsTheDefault) {
    // Made without makeCredits on purpose: no text folder is set, so the screen falls back to its
    // default source.
    auto* credits = new CreditsViewController;
    credits->setType(AboutType::Licenses);
    window(QSize(375, 667), credits);
    settle();
    EXPECT_TRUE(credits->textView()->text().contains(QStringLiteral("== Qt 6 ==")));
}

// Every layout pass reloaded the table, and a reload laid the table out again.
TEST_F(CreditsTest, LayoutPassesAtOneWidthReloadTheTableOnce) {
    // The window comes first and empty because the counting subclass, not the plain screen, has to
    // become its root.
    toolkit::Window& shown = window(QSize(375, 667));
    auto* credits = makeCredits<CountingCredits>();
    shown.setRootViewController(credits);
    settle();
    // Leaves out the reloads of the first showing; what counts from here is the resize alone.
    credits->countReads = 0;
    // The single change of width, 375 to 500, is what earns the one expected reload.
    shown.resize(500, 667);
    // Each pass marks the screen as needing layout and lays out both it and its table, so a reload
    // tied to layout would show up as some 50 reads and not 1.
    for (int pass = 0; pass < 50; ++pass) {
        toolkit::setNeedsLayout(credits);
        toolkit::layoutIfNeeded(credits);
        toolkit::layoutIfNeeded(credits->tableView());
    }
    settle();
    // Exactly one: 0 would mean that the new width was missed, more that passes at an unchanged
    // width still reload.
    EXPECT_EQ(credits->countReads, 1);
}

TEST_F(CreditsTest, IsRegisteredAndTakesItsTypeByName) {
    // Nothing takes this screen over, as it is not put in a window, so the unique_ptr deletes it.
    std::unique_ptr<toolkit::ViewController> made(
        toolkit::ScreenRegistry::instantiate(QString::fromLatin1(CreditsViewController::kFile)));
    auto* credits = qobject_cast<CreditsViewController*>(made.get());
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->property("type").toString(), QStringLiteral("credits"));
    credits->setProperty("type", QStringLiteral("licenses"));
    EXPECT_EQ(credits->type(), AboutType::Licenses);
    // An unknown name leaves the type as it was. The type was first moved to licenses, so falling
    // back to the default, credits, would be caught.
    credits->setProperty("type", QStringLiteral("other"));
    EXPECT_EQ(credits->type(), AboutType::Licenses);
    EXPECT_FALSE(credits->property("isInGame").toBool());
}

} // namespace
