// The shared text operations (flags, tag search keys, compact counts, in pinned locales)
// and view operations (header and centred labels, animated layout, flash).
#include <gtest/gtest.h>

#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "GUI/AppShell/SharedOperations.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace shared_operations_test {

using shell::compactCountString;
using shell::flagEmoji;
using shell::searchKey;

// Puts the default locale back at the end of a case.
class PinnedLocale {
public:
    // saved_ is a default-constructed QLocale and is initialised before this body runs, so it
    // holds the default locale that was in force until now. Setting the new default in an
    // initialiser placed ahead of saved_ would save the pinned locale instead.
    explicit PinnedLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~PinnedLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

class SharedOperations : public toolkit::testing::UiTestApp {};

// A flag is a pair of regional indicator symbols, which run from U+1F1E6 for A to U+1F1FF for Z.
// "fr" gives F, five places after A, as U+1F1EB, and R, seventeen places after A, as U+1F1F7. The
// "az" case checks both ends of the range.
TEST_F(SharedOperations, AFlagIsMadeOfTwoLettersOnlyInEitherCase) {
    const QString france = QString::fromUcs4(U"\U0001F1EB\U0001F1F7");
    EXPECT_EQ(flagEmoji(QStringLiteral("fr")), france);
    EXPECT_EQ(flagEmoji(QStringLiteral("FR")), france);
    EXPECT_EQ(flagEmoji(QStringLiteral("az")), QString::fromUcs4(U"\U0001F1E6\U0001F1FF"));
    // These codes fail on length (three letters, one letter, empty) or on content. "éa" has the
    // right length and é is a letter, so a test for letters in general would accept it; the
    // letters must lie between A and Z.
    for (const QString& code : {QStringLiteral("fra"), QStringLiteral("f1"), QString(), QStringLiteral("f"),
                                QStringLiteral("é1"), QStringLiteral("éa")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(flagEmoji(code), std::nullopt);
    }
}

TEST_F(SharedOperations, ASearchKeyStopsAtNulAndIsBlindToCaseAccentsAndWidth) {
    // The NUL is joined on as a QChar because a QString keeps its own length. "xyz" is therefore
    // really in the string, and the key must drop it.
    const QString withNul = QStringLiteral("Été") + QChar(u'\0') + QStringLiteral("xyz");
    EXPECT_EQ(searchKey(withNul), searchKey(QStringLiteral("ete")));
    EXPECT_EQ(shell::prefixBeforeNul(withNul), QStringLiteral("Été"));
    // The forms are upper case with accents, lower case with accents, and full-width Latin
    // letters. They must share the one key of plain "ete".
    for (const QString& form : {QStringLiteral("ÉTÉ"), QStringLiteral("été"), QStringLiteral("ｅｔｅ")}) {
        SCOPED_TRACE(form.toStdString());
        EXPECT_EQ(searchKey(form), searchKey(QStringLiteral("ete")));
    }
    // The tag filter keeps the tags whose key begins with the typed key.
    EXPECT_TRUE(searchKey(QStringLiteral("Étagère murale")).startsWith(searchKey(QStringLiteral("ETAG"))));
    EXPECT_FALSE(searchKey(QStringLiteral("Étagère")).startsWith(searchKey(QStringLiteral("mur"))));
}

TEST_F(SharedOperations, CompactCountsInEnglishAndFrench) {
    struct Case {
        double value;
        const char* english;
        const char* french;
    };
    // A value from a thousand up is divided by its unit and shown with at most one decimal: 12345
    // is 12.345 thousands and reads 12.3k. The unit depends on the rounded figure, so 999949 stays
    // at 999.9k while 999950 would round to 1000.0 thousands and moves on to 1M.
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {999.6, "1000", "1000"}, // whole numbers below a thousand, never grouped
        {1000, "1k", "1k"},
        {1500, "1.5k", "1,5k"},
        {2000, "2k", "2k"}, // the locale's decimal zero is dropped, a comma one too
        {12345, "12.3k", "12,3k"},
        {999949, "999.9k", "999,9k"},
        {999950, "1M", "1M"}, // would read "1000k"
        {999999, "1M", "1M"},
        {1000000, "1M", "1M"},
        {2500000, "2.5M", "2,5M"},
        {10000000, "10M", "10M"},
    };
    for (const char* localeName : {"en_US", "fr_FR"}) {
        // The pin lives for one turn of the outer loop, so the saved default is back before the
        // next locale is set.
        const PinnedLocale pinned(localeName);
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 in %2").arg(c.value).arg(QLatin1String(localeName)).toStdString());
            // Wrapping both sides in QLatin1String compares the characters; comparing the two
            // const char* values would compare addresses.
            const bool english = QLatin1String(localeName) == QLatin1String("en_US");
            EXPECT_EQ(compactCountString(c.value), QString::fromUtf8(english ? c.english : c.french));
        }
    }
}

TEST_F(SharedOperations, AHeaderLabelStandsAtItsFrameInBold20) {
    // The header is neither sized nor shown, so the label's frame comes from the call and not from
    // a layout. The label is a child of the header and is destroyed with it.
    QWidget header;
    toolkit::AttributedLabel* label = shell::addHeaderLabel(QStringLiteral("Walls"), Qt::black, header);
    EXPECT_EQ(label->parentWidget(), &header);
    EXPECT_EQ(label->geometry(), QRect(16, 0, 300, 35));
    EXPECT_EQ(label->font(), toolkit::Fonts::bold(20));
    EXPECT_EQ(label->textColor(), QColor(Qt::black));
    EXPECT_EQ(label->text(), QStringLiteral("Walls"));
}

TEST_F(SharedOperations, CenteredLabelsTake30PointsOnThePadAndTheGivenSizeOnAPhone) {
    struct Case {
        toolkit::DeviceProfile::Values profile;
        double expected;
    };
    for (const Case& c : {Case{toolkit::testing::UiEnvironment::desktop(), 30},
                          Case{toolkit::testing::UiEnvironment::phone(), 17}}) {
        SCOPED_TRACE(c.expected);
        // The profile is made current before the labels are added, so their font size is chosen
        // under it. With 17 passed in, the desktop profile must still give 30 and the phone must
        // give 17.
        toolkit::DeviceProfile::current().set(c.profile);
        QWidget stackView;
        stackView.resize(240, 400);
        auto* stack = new QVBoxLayout(&stackView);
        // Without margins the label's width can be compared directly with the 240 of the view.
        stack->setContentsMargins(0, 0, 0, 0);
        shell::addCenteredLabels({QStringLiteral("First"), QStringLiteral("Second")}, *stack, 17);
        // A wrong count has to stop the case here, because itemAt() returns null past the end and
        // the loop below dereferences it.
        ASSERT_EQ(stack->count(), 2);
        stackView.show();
        stack->activate();
        for (int i = 0; i < 2; ++i) {
            auto* label = qobject_cast<toolkit::AttributedLabel*>(stack->itemAt(i)->widget());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->font().pixelSize(), static_cast<int>(c.expected));
            EXPECT_EQ(label->numberOfLines(), 0);
            EXPECT_EQ(label->textColor(), toolkit::Palette::darkGrey().toQColor());
            EXPECT_EQ(label->width(), 240) << "as wide as the stack";
        }
        EXPECT_EQ(qobject_cast<toolkit::AttributedLabel*>(stack->itemAt(0)->widget())->text(),
                  QStringLiteral("First"));
    }
}

// A screen of two views in a column; the top one's height is what changes.
struct Column {
    // The fixed 100 of the top view leaves 200 of the 300 to the bottom one, which starts at y =
    // 100. With no margins or spacing, bottom's top edge equals top's height in the cases below.
    // The screen owns both views, and activate() places them before the constructor returns.
    Column() {
        screen.resize(100, 300);
        auto* layout = new QVBoxLayout(&screen);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        top = new QWidget;
        bottom = new QWidget;
        top->setFixedHeight(100);
        layout->addWidget(top);
        layout->addWidget(bottom);
        screen.show();
        layout->activate();
    }
    QWidget screen;
    QWidget* top;
    QWidget* bottom;
};

// No clock is advanced here, so the completion must have run by the time animateLayout returns,
// despite the duration of 0.3. Comparing the whole vector checks both that it ran once and that it
// was told true.
TEST_F(SharedOperations, AnAnimatedLayoutCompletesOnceWhenImmediate) {
    Column column;
    column.top->setFixedHeight(150);
    std::vector<bool> completions;
    shell::animateLayout(column.screen, 0.3, toolkit::Curve::EaseInOut,
                         [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(column.bottom->geometry(), QRect(0, 150, 100, 150));
}

TEST_F(SharedOperations, AnInterruptedAnimatedLayoutRunsNoCompletion) {
    // In the clocked mode the animation moves with advance(), which lets the case stop it halfway.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    Column column;
    int first = 0;
    int second = 0;
    column.top->setFixedHeight(200);
    shell::animateLayout(column.screen, 1.0, toolkit::Curve::Linear, [&](bool) { ++first; });
    advance(0.5);
    // The bottom view travels from y = 100 to y = 200 in one second at an even pace, so half a
    // second puts it at 150.
    EXPECT_EQ(column.bottom->geometry().top(), 150) << "moving from the old layout";
    column.top->setFixedHeight(50);
    shell::animateLayout(column.screen, 1.0, toolkit::Curve::Linear, [&](bool) { ++second; });
    // This outlasts the second animation and also passes the moment at which the first would have
    // ended, so a late call of the first completion would be counted.
    advance(1.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(column.bottom->geometry(), QRect(0, 50, 100, 250));
}

TEST_F(SharedOperations, AFlashCoversTheScreenAndIsGoneAfterItsFade) {
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    QWidget screen;
    screen.resize(200, 120);
    new QWidget(&screen); // a view of the screen's own, which the flash covers
    screen.show();
    // QPointer turns null when the widget is destroyed, which is how the end of the flash is seen
    // without touching a deleted object.
    QPointer<QWidget> overlay = shell::flash(screen, Qt::white);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->geometry(), screen.rect());
    // Qt keeps child widgets in stacking order, the last one on top.
    EXPECT_EQ(screen.children().last(), overlay.data()) << "above the screen's views";
    screen.resize(300, 160);
    EXPECT_EQ(overlay->geometry(), screen.rect()) << "pinned to the edges";

    advance(shell::kFlashDuration / 2);
    ASSERT_TRUE(overlay);
    // The extra hundredth goes past the end of the fade, so the check does not hang on how the two
    // halves add up.
    advance(shell::kFlashDuration / 2 + 0.01);
    settle();
    EXPECT_FALSE(overlay);
}

} // namespace shared_operations_test
