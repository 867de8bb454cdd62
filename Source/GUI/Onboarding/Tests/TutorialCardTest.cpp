// The tutorial card: what each card type hides and how it styles its texts, the play icon
// in a main card, animated images found or missing, the card's sizes, the expand button's
// delegate call through a real click, and the card's rounded, shadowed look.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Testing/ScreenHarness.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/BuildTree.h"

using onboarding::CardSize;
using onboarding::CardType;
using onboarding::TutorialCard;
using toolkit::DeviceProfile;
using toolkit::testing::colorAt;
using toolkit::testing::colorNear;
using toolkit::testing::picture;
using toolkit::testing::rowLightness;

namespace {

// The three texts differ from one another, so a check on a label also proves which of the
// arguments of configure reached it.
const QString kTitle = QStringLiteral("Draw your room");
const QString kDescription = QStringLiteral("Tap the corners one after the other.");
const QString kAction = QStringLiteral("Watch the video");

// The palette is read at each call, while a test runs, and not when the program's static objects
// are built.
QColor mainColor() {
    return toolkit::Palette::vmraMainColor().toQColor();
}
QColor secondColor() {
    return toolkit::Palette::vmraSecondColor().toQColor();
}
QColor darkGrey() {
    return toolkit::Palette::darkGrey().toQColor();
}
QColor systemRed() {
    return toolkit::NamedColors::named(toolkit::NamedColors::kDestructive);
}

// A GIF of 2 × 1 pixels with two frames of 0.1 s: red, then blue.
QByteArray twoFrameGif() {
    const unsigned char bytes[] = {
        'G',  'I',  'F', '8',  '9', 'a',  2, 0, 1, 0, 0x80, 0, 0,             // screen 2 × 1, two colours
        0xFF, 0,    0,   0,    0,   0xFF,                                     // red, blue
        0x21, 0xF9, 4,   0x04, 10,  0,    0, 0,                               // 0.1 s
        0x2C, 0,    0,   0,    0,   2,    0, 1, 0, 0, 2,    2, 0x04, 0x0A, 0, // clear, 0, 0, end
        0x21, 0xF9, 4,   0x04, 10,  0,    0, 0,                               // 0.1 s
        0x2C, 0,    0,   0,    0,   2,    0, 1, 0, 0, 2,    2, 0x4C, 0x0A, 0, // clear, 1, 1, end
        0x3B};
    // The length is passed because the data holds zero bytes: without it QByteArray would stop at
    // the first one, after 7 bytes. The constructor copies, so the local array may go out of
    // scope.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// True means hidden. The member order is the order of the braces in the tables below: {F, F, T, T,
// T} is a card that shows its title and description and hides the action line, the image and the
// expand button.
struct Parts {
    bool title, description, action, image, expand;
    friend bool operator==(const Parts&, const Parts&) = default;
};

Parts hiddenParts(const TutorialCard& card) {
    // isHidden reads a child's own flag and not whether it can be seen on screen, so this also
    // works on a card that has never been shown. A part inside a hidden parent still counts as not
    // hidden.
    return {card.titleLabel()->isHidden(), card.descriptionLabel()->isHidden(),
            card.actionLabel()->isHidden(), card.gifImageView()->isHidden(), card.expandButton()->isHidden()};
}

// GoogleTest finds this function through the namespace of Parts and uses it in failure messages;
// without it a mismatch would be printed as raw bytes. The flags come out as 0 or 1.
void PrintTo(const Parts& p, std::ostream* out) {
    *out << "{title " << p.title << ", description " << p.description << ", action " << p.action << ", image "
         << p.image << ", expand " << p.expand << "}";
}

class TutorialCards : public toolkit::testing::UiTestApp {
protected:
    void TearDown() override {
        // The window goes first, while what the base class set up is still there. Left to the
        // member's destructor, it would outlive UiTestApp::TearDown.
        host_.reset();
        UiTestApp::TearDown();
    }

    void setNativeHeight(int nativeHeight) {
        // The whole record is copied, one field changed and the record put back, so the other
        // device values stay as they were. The change is made on the current profile, and the
        // tests make it before they build a card.
        DeviceProfile::Values values = DeviceProfile::current().values();
        values.nativeHeight = nativeHeight;
        DeviceProfile::current().set(values);
    }

    // A card of 280 × 360 at (40, 40) inside a plain container of a shown white window of
    // 360 × 460, laid out.
    TutorialCard& shownCard() {
        // host_ owns the container and, through it, the card. The returned reference is therefore
        // valid until host_ is reset, and a second call in the same test would destroy the first
        // card.
        host_ = std::make_unique<QWidget>();
        host_->resize(360, 460);
        host_->setAutoFillBackground(true);
        QPalette p = host_->palette();
        p.setColor(QPalette::Window, Qt::white);
        host_->setPalette(p);
        // The container paints no background of its own; the white comes from the window behind
        // it. A picture of the container thus stays transparent wherever the card draws nothing,
        // which the test of the card's look relies on.
        container_ = new QWidget(host_.get());
        container_->setGeometry(host_->rect());
        auto* card = new TutorialCard(container_);
        // The card spans 40 to 320 across and 40 to 400 down, which leaves 60 points below it for
        // the shadow to fade out in.
        card->setGeometry(40, 40, 280, 360);
        host_->show();
        settle();
        toolkit::layoutIfNeeded(host_.get());
        settle();
        return *card;
    }

    std::unique_ptr<QWidget> host_;
    // Owned by host_, so it dangles once host_ is reset.
    QWidget* container_ = nullptr;
};

// --- Card types

struct TypeCase {
    CardType type;
    Parts hidden; // after applyCardType on a new card
    // After configure; an unset colour or size means the card's initial look.
    QColor titleColor;
    QColor descriptionColor;
    // A size is a role and not a number, because the pixels depend on the screen. None marks a
    // type whose configure leaves the font alone, so the label keeps kDefaultLabelFontSize.
    enum Size { None, Title, Body, Small } titleSize, descriptionSize;
    bool titleBold;
    // False when both labels stay empty, although the test hands configure every text whatever the
    // type.
    bool setsTexts;
};

// The parameter is a row index and not the row itself, so the table can stay inside the test body,
// where the palette colours are read at run time.
class CardTypeTable : public TutorialCards, public ::testing::WithParamInterface<int> {};

TEST_P(CardTypeTable, EachTypeHidesItsUnusedPartsAndStylesItsTexts) {
    const bool T = true, F = false;
    const TypeCase cases[] = {
        {CardType::Main, {F, F, T, T, T}, mainColor(), Qt::black, TypeCase::Title, TypeCase::Body, T, T},
        {CardType::Action, {F, F, T, T, T}, Qt::black, darkGrey(), TypeCase::Body, TypeCase::Small, F, T},
        {CardType::Full, {F, F, F, T, T}, mainColor(), Qt::black, TypeCase::Title, TypeCase::Body, T, T},
        {CardType::Gif, {T, T, T, F, F}, {}, {}, TypeCase::None, TypeCase::None, F, F},
        {CardType::Okay, {F, T, T, T, T}, secondColor(), Qt::black, TypeCase::Title, TypeCase::Body, T, T},
        {CardType::Comment, {F, F, T, T, T}, secondColor(), Qt::black, TypeCase::Title, TypeCase::Body, T, T},
        {CardType::Next, {T, T, T, T, T}, {}, {}, TypeCase::None, TypeCase::None, F, F},
        {CardType::Bot, {T, T, T, T, T}, {}, {}, TypeCase::None, TypeCase::None, F, F},
        {CardType::Error, {F, F, T, T, T}, systemRed(), Qt::black, TypeCase::Title, TypeCase::Body, T, T},
        {CardType::End, {F, F, T, T, T}, secondColor(), Qt::black, TypeCase::Title, TypeCase::Body, T, T},
    };
    struct Screen {
        int nativeHeight;
        double title, body, small;
    };
    // The first screen has its own sizes; the tablet-sized height and the desktop one share 20, 16
    // and 14.
    const Screen screens[] = {
        {1334, 15, 14, 12}, {2732, 20, 16, 14}, {DeviceProfile::kDesktopNativeHeight, 20, 16, 14}};

    // The index is not checked here: the range given to INSTANTIATE_TEST_SUITE_P has to stay
    // within the number of rows.
    const TypeCase& c = cases[GetParam()];
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.nativeHeight);
        setNativeHeight(screen.nativeHeight);
        TutorialCard card;
        card.applyCardType(c.type);
        EXPECT_EQ(card.cardType(), c.type);
        EXPECT_EQ(hiddenParts(card), c.hidden);
        // Gif, Next and Bot cards hide the labels one by one. The stack that holds the content
        // stays shown for them too; hiding it is left to setCardSize with its last argument true.
        EXPECT_FALSE(card.stackView()->isHidden());

        ::testing::internal::CaptureStdout(); // a gif card's image lines
        // Every type gets the same full set of texts, so a label found empty below was left empty
        // because of the type. The image name resolves to nothing, so no animation starts.
        card.configure(c.type, kTitle, kDescription, kAction, QStringLiteral("no-such-animation"));
        ::testing::internal::GetCapturedStdout();
        // The card stores the texts apart from its labels: these two hold even for a Next card,
        // whose labels stay empty.
        EXPECT_EQ(card.primaryText(), kTitle);
        EXPECT_EQ(card.tertiaryText(), kAction);
        EXPECT_EQ(card.stackView()->alignment(), toolkit::StackView::Alignment::Center);
        // applyCardType only hides; configure shows nothing either.
        EXPECT_EQ(hiddenParts(card), c.hidden);

        // The return type is deduced, so every return has to be a double, the default size
        // included. For the Action row the title has the role Body: 14 pixels on the 1334 screen,
        // 16 on the other two. Its description has the role Small: 12, then 14.
        auto pixels = [&](TypeCase::Size size) {
            switch (size) {
            case TypeCase::Title:
                return screen.title;
            case TypeCase::Body:
                return screen.body;
            case TypeCase::Small:
                return screen.small;
            case TypeCase::None:
                break;
            }
            return TutorialCard::kDefaultLabelFontSize;
        };
        const QFont title = card.titleLabel()->font();
        const QFont description = card.descriptionLabel()->font();
        // A QColor made from {} is invalid, which is how the table says that configure sets no
        // colour. The title is then expected in the main colour and the description in black, as
        // on a new card.
        EXPECT_EQ(card.titleLabel()->textColor(), c.titleColor.isValid() ? c.titleColor : mainColor());
        EXPECT_EQ(card.descriptionLabel()->textColor(),
                  c.descriptionColor.isValid() ? c.descriptionColor : QColor(Qt::black));
        EXPECT_EQ(title.pixelSize(), pixels(c.titleSize));
        EXPECT_EQ(description.pixelSize(), pixels(c.descriptionSize));
        // Semibold is drawn Bold; medium and regular are drawn Book.
        EXPECT_EQ(title.weight(), c.titleBold ? QFont::Bold : QFont::Normal);
        EXPECT_EQ(description.weight(), QFont::Normal);
        // A type that leaves the title's font alone also leaves primaryFont without a value, so
        // callers have to test it before use.
        EXPECT_EQ(card.primaryFont().has_value(), c.titleSize != TypeCase::None);

        EXPECT_EQ(card.titleLabel()->text(), c.setsTexts ? kTitle : QString());
        // An Okay card writes its title but not its description, which it hides; the text passed
        // in is dropped from the label.
        const bool setsDescription = c.setsTexts && c.type != CardType::Okay;
        EXPECT_EQ(card.descriptionLabel()->text(), setsDescription ? kDescription : QString());
        // The action line is written for Full alone, the one type in the table that shows it,
        // while tertiaryText returns the text for every type.
        EXPECT_EQ(card.actionLabel()->text(), c.type == CardType::Full ? kAction : QString());
    }
}

// The end of Range is excluded, so the indices are 0 to 9. A row added to the table is not tested
// until this end is raised.
INSTANTIATE_TEST_SUITE_P(TenTypes, CardTypeTable, ::testing::Range(0, 10));

TEST_F(TutorialCards, OkayAfterFullKeepsTheTitleAndHidesTheDescriptionAndTheActionLine) {
    TutorialCard card;
    card.applyCardType(CardType::Full);
    card.configure(CardType::Full, kTitle, kDescription, kAction, {});
    // The same card is used again. Full shows the title, the description and the action line, and
    // Okay the title alone, so this change can be made by hiding two more parts.
    card.applyCardType(CardType::Okay);
    card.configure(CardType::Okay, QStringLiteral("Bravo!"), {}, {}, {});
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(hiddenParts(card), (Parts{false, true, true, true, true}));
    EXPECT_EQ(card.titleLabel()->text(), QStringLiteral("Bravo!"));
    EXPECT_EQ(card.titleLabel()->textColor(), secondColor());
}

TEST_F(TutorialCards, NextAndBotCardsKeepThePreviousColoursAndFonts) {
    setNativeHeight(1334);
    for (CardType later : {CardType::Next, CardType::Bot}) {
        SCOPED_TRACE(static_cast<int>(later));
        TutorialCard card;
        // An Action card is the starting point because its black title and dark grey description
        // differ from a new card's look. A later type that reset the labels, instead of leaving
        // them alone, would be noticed.
        card.configure(CardType::Action, kTitle, kDescription, {}, {});
        card.configure(later, QStringLiteral("other"), QStringLiteral("other"), {}, {});
        EXPECT_EQ(card.titleLabel()->text(), kTitle);
        EXPECT_EQ(card.titleLabel()->textColor(), QColor(Qt::black));
        EXPECT_EQ(card.titleLabel()->font().pixelSize(), 14);
        EXPECT_EQ(card.descriptionLabel()->textColor(), darkGrey());
        EXPECT_EQ(card.descriptionLabel()->font().pixelSize(), 12);
    }
}

TEST_F(TutorialCards, BotCardsHideTheWholeContentAndShowingItBringsEveryPartBack) {
    TutorialCard card;
    card.applyCardType(CardType::Bot);
    EXPECT_EQ(hiddenParts(card), (Parts{true, true, true, true, true}));
    // This shows the five parts one and all, whatever the type had hidden. It does not go back to
    // the parts that a given type would leave showing.
    card.setContentHidden(false);
    EXPECT_EQ(hiddenParts(card), (Parts{false, false, false, false, false}));
}

// --- The play icon of main cards

TEST_F(TutorialCards, EachPlaceholderOfAMainDescriptionShowsThePlayIcon) {
    struct Case {
        CardType type;
        QString description;
        int icons;
    };
    const Case cases[] = {
        {CardType::Main, QStringLiteral("Tap %1$@ to watch, or %1$@ again later."), 2},
        {CardType::Main, QStringLiteral("Nothing to watch here."), 0},
        // Only main cards show the icon; others show the placeholder as it is.
        {CardType::Comment, QStringLiteral("Tap %1$@ to watch."), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        TutorialCard card;
        card.configure(c.type, kTitle, c.description, {}, {});
        EXPECT_EQ(card.descriptionLabel()->inlineImageCount(), c.icons);
        QString shown = c.description;
        // A label holds each inline image as one object replacement character, U+FFFC. In the
        // first case two placeholders of four characters become two single ones, so the shown text
        // is six characters shorter than the description.
        if (c.icons > 0) shown.replace(QStringLiteral("%1$@"), QString(QChar(0xFFFC)));
        EXPECT_EQ(card.descriptionLabel()->text(), shown);
        // The stored text keeps its placeholders; only the label's copy is changed.
        EXPECT_EQ(card.secondaryText(), c.description);
    }
}

TEST_F(TutorialCards, ThePlayIconIsAShippedImage) {
    // A store of its own with the default resolver is asked, and not the shared one, so a resolver
    // that another test put on the shared store cannot change the answer.
    EXPECT_TRUE(toolkit::ImageStore(toolkit::ImageStore::defaultResolver())
                    .hasImage(QLatin1String(TutorialCard::kPlayIconName)));
}

// --- Animated images

class TutorialCardGifs : public TutorialCards {
protected:
    void SetUp() override {
        TutorialCards::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // its image file.
        ASSERT_TRUE(root_.isValid());
        // QFile creates files but no folders, so the path has to exist before the file is opened.
        // The file is closed, and its bytes written out, when it leaves this function.
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("GUI/Common")));
        QFile file(root_.filePath(QStringLiteral("GUI/Common/tuto_two_frames.gif")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(twoFrameGif());
    }
    void useFolder(TutorialCard& card) {
        // The temporary folder takes the place of the source root for this one card.
        // "tuto_two_frames" then resolves to GUI/Common/tuto_two_frames.gif below it. It has to be
        // called before configure, which looks the image up.
        card.setGifResolver(toolkit::ImageStore::defaultResolver(root_.path()));
    }

    QTemporaryDir root_;
};

TEST_F(TutorialCardGifs, AMissingImageWritesBothLinesAndChangesNothing) {
    TutorialCard card;
    useFolder(card);
    ::testing::internal::CaptureStdout();
    card.configure(CardType::Gif, {}, {}, {}, QStringLiteral("tuto_missing"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "gifName: tuto_missing\nLe gif n'existe pas\n");
    // The ratio is an optional without a value, and not 0, when there is no image to measure.
    EXPECT_FALSE(card.gifRatio());
    EXPECT_FALSE(card.gifImageViewTopConstraint().isActive());
    EXPECT_TRUE(card.gifImageView()->image().isNull());
    EXPECT_FALSE(card.gifImageView()->isAnimating());
}

TEST_F(TutorialCardGifs, AnImageGivesItsRatioTurnsTheGapOnAndPlaysItsFrames) {
    // With the clock in the test's hands, frames change when advance is called and not with real
    // time. The mode is set before configure starts the animation.
    environment().animator().setMode(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    TutorialCard& card = shownCard();
    useFolder(card);
    card.applyCardType(CardType::Gif);
    ::testing::internal::CaptureStdout();
    card.configure(CardType::Gif, {}, {}, {}, QStringLiteral("tuto_two_frames"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "gifName: tuto_two_frames\n");
    EXPECT_EQ(card.gifImage(), QStringLiteral("tuto_two_frames"));
    ASSERT_TRUE(card.gifRatio());
    // The width over the height: 2 / 1 pixels gives 2.0.
    EXPECT_DOUBLE_EQ(*card.gifRatio(), 2.0);
    EXPECT_TRUE(card.gifImageViewTopConstraint().isActive());

    toolkit::ImageView* image = card.gifImageView();
    ASSERT_TRUE(image->isAnimating());
    EXPECT_TRUE(colorNear(image->displayedImage().pixelColor(0, 0), Qt::red));
    // Each frame lasts 0.1 s, so at 0.1 s the second one shows, and at 0.2 s the animation has
    // begun again with the first.
    advance(0.1);
    EXPECT_TRUE(colorNear(image->displayedImage().pixelColor(0, 0), Qt::blue));
    advance(0.1);
    EXPECT_TRUE(colorNear(image->displayedImage().pixelColor(0, 0), Qt::red));

    // The image sits under the gap the constraint opens, and is rounded.
    toolkit::layoutIfNeeded(host_.get());
    settle();
    const QWidget* gap = card.stackView()->findChild<QWidget*>(QStringLiteral("gifTopGap"));
    ASSERT_TRUE(gap);
    EXPECT_FALSE(gap->isHidden());
    // From the top of the gap down to the image there is the gap's own height, which is the
    // margin, and then the spacing the stack puts between two neighbours.
    EXPECT_EQ(image->geometry().top(), gap->geometry().top() + TutorialCard::kStackSpacing +
                                           static_cast<int>(TutorialCard::kGifTopMargin));
    // This check has to go with the next one: an empty region contains no point either, so the
    // corner test alone would also pass for an image without a mask.
    EXPECT_FALSE(image->mask().isEmpty());
    EXPECT_FALSE(image->mask().contains(QPoint(0, 0)));
    card.gifImageViewTopConstraint().setActive(false);
    // The gap follows the constraint at the next layout, so one is run before looking.
    toolkit::layoutIfNeeded(host_.get());
    EXPECT_TRUE(gap->isHidden());
}

// --- Sizes

TEST_F(TutorialCards, TheExpandButtonShowsOnlyOnAGifCardThatIsNotSmall) {
    struct Case {
        CardType type;
        CardSize size;
        bool expandShown;
    };
    const Case cases[] = {
        {CardType::Gif, CardSize::Small, false}, {CardType::Gif, CardSize::Normal, true},
        {CardType::Gif, CardSize::Big, true},    {CardType::Main, CardSize::Normal, false},
        {CardType::Full, CardSize::Big, false},  {CardType::Okay, CardSize::Small, false},
    };
    for (const Case& c : cases) {
        // The content flag hides the stack and nothing else here: a Gif card of Normal size keeps
        // its expand button unhidden with either value.
        for (bool hideContent : {false, true}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " " << static_cast<int>(c.size)
                                              << " " << hideContent);
            TutorialCard card;
            // This call also sets the type, so applyCardType is not needed first. The button
            // depends on both values: Gif with Small hides it, and so does Full with Big.
            card.setCardSize(c.type, c.size, hideContent);
            EXPECT_EQ(card.cardType(), c.type);
            EXPECT_EQ(card.cardSize(), c.size);
            EXPECT_EQ(!card.expandButton()->isHidden(), c.expandShown);
            EXPECT_EQ(card.stackView()->isHidden(), hideContent);
        }
    }
}

// --- The delegate

struct ExpandOnly : onboarding::TutorialDelegate {
    void didTapExpandButton(QWidget* sender) override {
        ++calls;
        lastSender = sender;
    }
    int calls = 0;
    QWidget* lastSender = nullptr;
};

TEST_F(TutorialCards, EachClickOnTheExpandButtonTellsTheDelegateOnce) {
    TutorialCard& card = shownCard();
    ExpandOnly delegate;
    card.setDelegate(&delegate);
    card.applyCardType(CardType::Gif);
    card.setCardSize(CardType::Gif, CardSize::Normal, false);
    // The button was hidden by the size or type until now; a layout gives it its place before the
    // click is aimed at it.
    toolkit::layoutIfNeeded(host_.get());
    settle();
    // isVisible also needs every parent to be shown, which is stricter than the hidden flag and is
    // what a real click requires.
    ASSERT_TRUE(card.expandButton()->isVisible());
    toolkit::testing::tap(card.expandButton());
    EXPECT_EQ(delegate.calls, 1);
    // The sender is the button that was clicked, not the card.
    EXPECT_EQ(delegate.lastSender, card.expandButton());
    toolkit::testing::tap(card.expandButton());
    EXPECT_EQ(delegate.calls, 2);
}

TEST_F(TutorialCards, ADelegateThatIsGoneIsNotCalled) {
    // The delegate is a QObject as well, which lets the card notice its deletion: delegate() turns
    // null without a call to setDelegate.
    struct Owner : QObject, ExpandOnly {};
    TutorialCard& card = shownCard();
    auto* owner = new Owner;
    card.setDelegate(owner);
    EXPECT_EQ(card.delegate(), owner);
    delete owner;
    EXPECT_EQ(card.delegate(), nullptr);
    toolkit::testing::tap(card.expandButton()); // nothing to call, nothing to crash
}

// --- The look

TEST_F(TutorialCards, TheCardIsRoundedAndCastsAShadowBelowIt) {
    TutorialCard& card = shownCard();
    EXPECT_EQ(card.view()->cornerRadius(toolkit::StyledView::TopLeft), TutorialCard::kCornerRadius);
    EXPECT_TRUE(card.view()->maskPath().isEmpty()); // the content does not clip
    const std::optional<toolkit::Shadow> shadow = toolkit::shadowOf(&card);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->offset, QPointF(0, 1));
    EXPECT_DOUBLE_EQ(shadow->opacity, 0.7);
    EXPECT_DOUBLE_EQ(shadow->radius, 3);

    const QImage clear = picture(container_, 2);
    // Inside the card: its white content; at the very corner: nothing of the card.
    EXPECT_TRUE(colorNear(colorAt(clear, QPointF(60, 60)), Qt::white));
    // The picture has two pixels per point, so this is the first pixel of the card's square, cut
    // away by the rounding. Some alpha is allowed for the shadow, which reaches into the corner.
    EXPECT_LT(colorAt(clear, QPointF(40.25, 40.25)).alpha(), 64);

    const QImage onWhite = picture(container_, 2, Qt::white);
    // The card ends at 40 + 360 = 400, so the first row lies just under its edge and the second 20
    // points lower, out of reach of a shadow of radius 3 moved down by 1. Reading from 60 to 300
    // keeps clear of the rounded corners at 40 and 320.
    const double belowEdge = rowLightness(onWhite, 400.5, 60, 300);
    const double farBelow = rowLightness(onWhite, 420.5, 60, 300);
    EXPECT_GT(farBelow, 250);
    EXPECT_LT(belowEdge, farBelow - 20);

    // A layout pass puts the look back as it was.
    card.view()->setCornerRadius(0);
    card.setBackgroundColor(Qt::red);
    // The layout sets the corner radius again and makes the card's own background transparent. A
    // radius or background set from outside therefore does not last beyond the next layout.
    toolkit::runLayout(&card);
    EXPECT_EQ(card.view()->cornerRadius(toolkit::StyledView::BottomRight), TutorialCard::kCornerRadius);
    EXPECT_EQ(card.backgroundColor().alpha(), 0);
}

TEST_F(TutorialCards, TheExpandButtonIsRoundedAtTwoOppositeCorners) {
    TutorialCard card;
    const QRegion mask = card.expandButton()->mask();
    // The index of the last pixel, one less than the side. The top left and bottom right corners
    // are cut, the other two are square.
    const int side = static_cast<int>(TutorialCard::kExpandButtonSide) - 1;
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(side, side)));
    EXPECT_TRUE(mask.contains(QPoint(side, 0)));
    EXPECT_TRUE(mask.contains(QPoint(0, side)));
}

TEST(TutorialCardSample, TheHarnessShootsTheGalleryOnAPhoneAndOnTheDesktop) {
    const QStringList lines =
        toolkit::testing::harnessSampleLines(QString::fromUtf8(platform::BuildTree::file("velmora_screens")));
    // contains compares whole lines, so a changed device list or variant in the output fails here
    // too. The lines received are printed on failure.
    EXPECT_TRUE(lines.contains(QStringLiteral("TutorialCardGallery phone,desktop plain")))
        << lines.join('\n').toStdString();
}

} // namespace
