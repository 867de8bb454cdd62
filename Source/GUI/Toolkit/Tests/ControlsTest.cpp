/*
 * Exercises the toolkit's text field, button and attributed label inside a real window, plus the
 * stores that the test application provides. Each test builds its widgets, lets hosting() lay them
 * out in a column on a screen, then drives them with simulated taps and keys. Results are read
 * from the widgets' state, from signals collected in lists, or from pictures whose pixels are
 * compared. Many tests run a table of cases on a single widget, so values set for one row must be
 * reset or overwritten for the next.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/SecureStore.h"
#include "Platform/UserDefaults.h"
#include "Screens.h"

using toolkit::AttributedLabel;
using toolkit::Button;
using toolkit::Fonts;
using toolkit::TextField;
using toolkit::testing::key;
using toolkit::testing::keyClicks;
using toolkit::testing::tap;
using toolkit_test::Screen;
using State = toolkit::Button::State;

namespace {

class ControlsInWindow : public toolkit::testing::UiTestApp {
protected:
    // A window whose screen holds `widgets` in a column.
    toolkit::Window& hosting(const QList<QWidget*>& widgets) {
        auto* screen = new Screen(QStringLiteral("Controls"));
        auto* column = new QVBoxLayout(screen);
        // The layout already belongs to the screen, so adding a widget makes it a child of the
        // screen. That is why the tests create widgets with new and do not delete them.
        for (QWidget* widget : widgets) column->addWidget(widget);
        // The stretch takes the height left over, so the widgets are not pulled apart to fill the
        // 667 pixels.
        column->addStretch();
        return window(QSize(375, 667), screen);
    }
};

// These add nothing to the base. They give the tests of each control a suite name of their own, by
// which gtest reports and selects them.
class TextFieldInWindow : public ControlsInWindow {};
class ButtonInWindow : public ControlsInWindow {};
class AttributedLabelAtWidth : public ControlsInWindow {};
class UiTestAppStores : public ControlsInWindow {};

} // namespace

TEST_F(TextFieldInWindow, TypedTextPassesTheFilterAndTheLengthLimit) {
    struct Case {
        const char* name;
        TextField::Filter filter;
        int maximum;
        QString typed;
        QString kept;
    };
    // A maximum of 0 means no limit. The decimal filter keeps a minus only as the first character
    // and only the first point: "-1.2.3,4-" loses the second point, the comma and the last minus
    // and becomes "-1.234". The limit counts what is kept, not what is typed: "1a2b3c4" reaches
    // three with 1, 2, 3, and the 4 is refused.
    const Case cases[] = {
        {"any", {}, 0, "He llo/", "He llo/"},
        {"digits", TextField::digits(), 0, "a1b2 c3", "123"},
        {"decimal", TextField::decimal(), 0, "-1.2.3,4-", "-1.234"},
        {"decimal without a lead", TextField::decimal(), 0, "12-3", "123"},
        {"file name", TextField::fileNameSafe(), 0, "a/b:c*d?e", "abcde"},
        {"five at most", {}, 5, "abcdefg", "abcde"},
        {"digits, three at most", TextField::digits(), 3, "1a2b3c4", "123"},
    };
    auto* field = new TextField();
    hosting({field});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One field serves all rows, so the text, the filter and the limit of the row before must
        // go first.
        field->clear();
        field->setCharacterFilter(c.filter);
        field->setMaximumLength(c.maximum);
        tap(field);
        keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.kept);
    }
    // Pasted text goes through the filter too.
    field->clear();
    // The last row left a limit of three, which would cut the pasted text if it were not lifted.
    field->setMaximumLength(0);
    field->setCharacterFilter(TextField::digits());
    // The whole text arrives at once and textEdited is emitted by hand, so the filter has to work
    // on a complete string and not on single keys. Of "4 5x6" the space and the x go and "456"
    // stays.
    field->insert(QStringLiteral("4 5x6"));
    emit field->textEdited(field->text());
    EXPECT_EQ(field->text(), "456");
}

TEST_F(TextFieldInWindow, ReturnMovesThroughTheFieldsAndTheLastAnnouncesIt) {
    auto* first = new TextField();
    auto* second = new TextField();
    auto* third = new TextField();
    first->setNextField(second);
    second->setNextField(third);
    // The fields live on in the fixture's window after the test body has ended, while the lambdas
    // refer to its local variables. With this object as context, the connections end together with
    // the body.
    QObject listener;
    int returned = 0;
    QObject::connect(third, &TextField::returnTyped, &listener, [&] { ++returned; });
    QStringList events;
    QObject::connect(first, &TextField::editingBegan, &listener, [&] { events << "begin"; });
    QObject::connect(first, &TextField::userEdited, &listener,
                     [&](const QString& text) { events << "changed " + text; });
    QObject::connect(first, &TextField::editingEnded, &listener, [&] { events << "end"; });
    toolkit::Window& w = hosting({first, second, third});

    tap(first);
    keyClicks(first, QStringLiteral("ab"));
    // The key is sent to the window and not to a field, so it reaches whichever field has the
    // focus. Each Return therefore depends on the one before having moved it.
    key(&w, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), second);
    key(&w, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), third);
    // Two Returns have only moved the focus. The third field has no next one, so it announces the
    // Return typed in it.
    EXPECT_EQ(returned, 0);
    key(&w, Qt::Key_Return);
    EXPECT_EQ(returned, 1);
    // Each change carries the whole text so far and not the typed character. The single "end"
    // comes when the first Return takes the focus away.
    EXPECT_EQ(events, (QStringList{"begin", "changed a", "changed ab", "end"}));
}

// The field's events were single callbacks once: a second listener silently replaced the
// first, and a listener outlived the screen that set it.
TEST_F(TextFieldInWindow, EveryListenerHearsTheFieldAndADeadOnesReturnGoesToTheParent) {
    // The parent stands for an alert: it takes the Return that the field leaves to it.
    class ReturnCatcher : public QWidget {
    public:
        int returns = 0;

    protected:
        // Qt offers a key event to the parent when the widget with the focus ignores it, so this
        // counts only the Returns that the field has not used.
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() == Qt::Key_Return) ++returns;
        }
    };
    auto* parent = new ReturnCatcher();
    auto* field = new TextField(parent);
    (new QVBoxLayout(parent))->addWidget(field);
    hosting({parent});
    QStringList heard;
    // Each owner is the context object of its connections. Destroying it removes them, as closing
    // a screen would.
    auto screen = std::make_unique<QObject>();
    auto panel = std::make_unique<QObject>();
    // Qt calls slots in the order in which they were connected, so "screen" comes before "panel"
    // in the lists below.
    for (QObject* owner : {screen.get(), panel.get()}) {
        const QString who = owner == screen.get() ? "screen" : "panel";
        QObject::connect(field, &TextField::returnTyped, owner, [&heard, who] { heard << who + " return"; });
        QObject::connect(field, &TextField::userEdited, owner,
                         [&heard, who](const QString& text) { heard << who + " " + text; });
    }

    tap(field);
    keyClicks(field, QStringLiteral("a"));
    key(field, Qt::Key_Return);
    EXPECT_EQ(heard, (QStringList{"screen a", "panel a", "screen return", "panel return"}));
    // While somebody listens, the field uses the Return itself and the parent must not see it.
    EXPECT_EQ(parent->returns, 0);

    heard.clear();
    screen.reset();
    // The field still holds the "a" typed before, so the remaining listener hears "ab".
    keyClicks(field, QStringLiteral("b"));
    key(field, Qt::Key_Return);
    EXPECT_EQ(heard, (QStringList{"panel ab", "panel return"}));

    heard.clear();
    panel.reset();
    // With no listener left the field must let the Return pass. It has to know how many are
    // connected now and not how many ever were.
    key(field, Qt::Key_Return);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(parent->returns, 1);
}

TEST_F(TextFieldInWindow, ATrailingActionIsASymbolButtonThatTriggersItsAction) {
    auto* field = new TextField();
    QAction* action = field->addTrailingAction(QStringLiteral("xmark"));
    hosting({field});
    EXPECT_EQ(action->objectName(), "xmark");
    QToolButton* button = nullptr;
    // The line edit can hold several tool buttons; the wanted one is the button whose default
    // action is the action just added.
    for (QToolButton* candidate : field->findChildren<QToolButton*>())
        if (candidate->defaultAction() == action) button = candidate;
    ASSERT_NE(button, nullptr);
    int clicked = 0;
    QObject::connect(action, &QAction::triggered, field, [&] { ++clicked; });
    tap(button);
    EXPECT_EQ(clicked, 1);
}

TEST_F(TextFieldInWindow, TheEyeButtonShowsAndHidesASecureText) {
    auto* field = new TextField();
    field->setSecureEntry(true);
    field->setText(QStringLiteral("secret"));
    hosting({field});
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // displayText() is what the field shows, with mask characters in password mode, while text()
    // would give the real text in either mode.
    EXPECT_NE(field->displayText(), "secret");
    QToolButton* eye = nullptr;
    for (QToolButton* button : field->findChildren<QToolButton*>())
        if (button->defaultAction() == field->revealAction()) eye = button;
    ASSERT_NE(eye, nullptr);
    tap(eye);
    EXPECT_TRUE(field->revealsText());
    EXPECT_EQ(field->displayText(), "secret");
    tap(eye);
    EXPECT_FALSE(field->revealsText());
    EXPECT_NE(field->displayText(), "secret");
    // Without secure entry there is nothing to reveal, so the eye goes away and the text is shown
    // as typed.
    field->setSecureEntry(false);
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(field->revealAction()->isVisible());
}

TEST_F(ButtonInWindow, AButtonPaintsItsStateAndLooksDisabledApartFromQt) {
    struct Case {
        bool enabled;
        bool disabledLook;
        bool selected;
        State state;
    };
    // Disabled outranks Selected, whether it comes from Qt or from the look alone: the third and
    // fourth rows are selected and still give Disabled. Only a button without either is Selected
    // or Normal.
    const Case cases[] = {
        {true, false, false, State::Normal},    {true, false, true, State::Selected},
        {true, true, true, State::Disabled},    {false, false, true, State::Disabled},
        {false, false, false, State::Disabled},
    };
    auto* button = new Button(QStringLiteral("Go"));
    button->setTitle(QStringLiteral("Chosen"), State::Selected);
    button->setTitleColor(Qt::black);
    hosting({button});
    for (const Case& c : cases) {
        button->setEnabled(c.enabled);
        button->setDisabledLook(c.disabledLook);
        button->setSelected(c.selected);
        EXPECT_EQ(button->state(), c.state) << c.enabled << c.disabledLook << c.selected;
    }
    // The background painted is the state's.
    button->setEnabled(true);
    button->setDisabledLook(false);
    button->setSelected(false);
    button->setBackgroundColor(QColor(52, 199, 89));
    button->setBackgroundColor(QColor(255, 59, 48), State::Selected);
    // The middle of the height but only 2 pixels from the left edge, so that the sample hits the
    // background and not a letter of the title.
    const QPointF middle(2, button->height() / 2.0);
    EXPECT_TRUE(toolkit::testing::colorNear(
        toolkit::testing::colorAt(toolkit::testing::picture(button), middle), QColor(52, 199, 89)));
    button->setSelected(true);
    EXPECT_TRUE(toolkit::testing::colorNear(
        toolkit::testing::colorAt(toolkit::testing::picture(button), middle), QColor(255, 59, 48)));
    // States without values of their own take the normal ones, fainter.
    EXPECT_EQ(button->titleFor(State::Highlighted), "Go");
    EXPECT_EQ(button->titleFor(State::Selected), "Chosen");
    EXPECT_LT(button->titleColorFor(State::Disabled).alpha(), button->titleColorFor(State::Normal).alpha());

    // Looking disabled, it still takes clicks; disabled by Qt, it does not.
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    button->setSelected(false);
    button->setEnabled(true);
    button->setDisabledLook(true);
    // This tap counts and the one after setEnabled(false) does not, which leaves one click in all.
    tap(button);
    button->setEnabled(false);
    tap(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonInWindow, AClippedRoundButtonCutsItsPictureToTheCircleUnderItsBorder) {
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    auto* button = new Button();
    button->setFixedSize(40, 40);
    // Without insets, and with an image size equal to the button's, the picture reaches every
    // edge. Only then do the corner and edge samples say anything about clipping.
    button->setContentInsets(QMarginsF());
    button->setImageSize(QSizeF(40, 40));
    button->setPicture(red);
    // Half the side of 40, so the rounded rectangle is a full circle.
    button->setCornerRadius(20);
    button->setBorder(Qt::blue, 2);
    hosting({button});
    EXPECT_EQ(button->pictureFor(State::Normal).size(), QSize(40, 40));
    EXPECT_EQ(button->imageNameFor(State::Normal), QString());
    EXPECT_EQ(button->cornerRadius(), 20);
    EXPECT_EQ(button->borderColor(), QColor(Qt::blue));
    EXPECT_EQ(button->borderWidth(), 2);
    // The point lies about 27 pixels from the centre at (20, 20), well outside the radius of 20.
    // The next one, (20, 0.5), lies inside the border of 2 pixels at the top.
    const QPointF corner(1, 1);
    const QPointF edge(20, 0.5);
    // Unclipped, the square picture covers the corner and hides the border.
    EXPECT_TRUE(toolkit::testing::colorNear(
        toolkit::testing::colorAt(toolkit::testing::picture(button), corner), QColor(Qt::red)));
    button->setClipsToBounds(true);
    const QImage clipped = toolkit::testing::picture(button);
    // Outside the circle nothing at all may be painted, so the check is for full transparency and
    // not for some background colour.
    EXPECT_EQ(toolkit::testing::colorAt(clipped, corner).alpha(), 0);
    EXPECT_TRUE(toolkit::testing::colorNear(toolkit::testing::colorAt(clipped, edge), QColor(Qt::blue), 40));
    EXPECT_TRUE(
        toolkit::testing::colorNear(toolkit::testing::colorAt(clipped, QPointF(20, 20)), QColor(Qt::red)));
    // A named image gives its name, and no picture.
    button->setImage(QStringLiteral("avatar_default"));
    EXPECT_EQ(button->imageNameFor(State::Normal), "avatar_default");
    EXPECT_TRUE(button->pictureFor(State::Normal).isNull());
}

TEST_F(ButtonInWindow, AButtonsMenuOpensOnAPlainClickAndItsSpinnerHidesTheTitle) {
    auto* button = new Button(QStringLiteral("Sort"));
    // The menu is created without a parent. setMenu() has to make the button its parent, as
    // checked below, or nobody would delete it.
    auto* menu = new QMenu();
    QAction* byName = menu->addAction(QStringLiteral("By name"));
    button->setMenu(menu);
    hosting({button});
    tap(button);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(menu->parent(), button);
    EXPECT_TRUE(byName->isEnabled());

    // Taken while the title still shows. The check that this picture is not uniform proves that
    // the uniform one below is due to the hidden title.
    const QImage before = toolkit::testing::picture(button);
    button->setShowsActivity(true);
    ASSERT_NE(button->activityIndicator(), nullptr);
    EXPECT_TRUE(button->activityIndicator()->isVisible());
    // The centre of a QRect is rounded to whole pixels, so the two centres may be one pixel apart.
    EXPECT_LE((button->activityIndicator()->geometry().center() - button->rect().center()).manhattanLength(),
              1);
    button->activityIndicator()->hide(); // what is left is the button without its title
    EXPECT_TRUE(toolkit::testing::isUniform(toolkit::testing::picture(button)));
    EXPECT_FALSE(toolkit::testing::isUniform(before));
    button->setShowsActivity(false);
    EXPECT_FALSE(button->activityIndicator()->isVisible());
}

TEST_F(AttributedLabelAtWidth, ALabelCountsItsLinesAtItsWidth) {
    const QFont font = Fonts::system(17);
    // Wide enough for two of the four-letter words and no more; the extra pixel keeps rounding
    // from breaking the line early. Four words then need two lines and five need three, while an
    // empty text has none.
    const double two = Fonts::width(QStringLiteral("aaaa bbbb"), font) + 1;
    struct Case {
        QString text;
        double width;
        int lines;
    };
    const Case cases[] = {
        {"", 300, 0},
        {"aaaa", 300, 1},
        {"aaaa\nbbbb", 300, 2},
        {"aaaa bbbb cccc dddd", two, 2},
        {"aaaa bbbb cccc dddd eeee", two, 3},
    };
    AttributedLabel label;
    label.setFont(font);
    label.setNumberOfLines(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        label.setText(c.text);
        EXPECT_EQ(label.lineCount(c.width), c.lines);
        // The label must agree with the plain measurement in Fonts, or heights worked out without
        // a label would not match what is drawn.
        EXPECT_EQ(label.lineCount(c.width), Fonts::lineCount(c.text, font, c.width));
    }
    // A line limit cuts the height, and the last line shown ends in an ellipsis.
    label.setText(QStringLiteral("aaaa bbbb cccc dddd eeee"));
    // The text needs three lines at this width, so a limit of two leaves two thirds of the full
    // height, give or take a pixel for rounding.
    const double full = label.fittedHeight(two);
    label.setNumberOfLines(2);
    EXPECT_NEAR(label.fittedHeight(two), full * 2 / 3, 1);
    // An image in place of a token counts as one character of the line.
    label.setNumberOfLines(0);
    // Each token becomes one U+FFFC, the Unicode character that marks an embedded object, so the
    // text gets shorter but keeps a place for the image.
    label.setText(QStringLiteral("%1$@ aaaa bbbb %1$@"), QStringLiteral("%1$@"),
                  QStringLiteral("chevron.left"));
    EXPECT_EQ(label.inlineImageCount(), 2);
    EXPECT_EQ(label.text(), QString(QChar(0xFFFC)) + " aaaa bbbb " + QChar(0xFFFC));
    // "1$@" without the percent sign is not the token. Only a full match is replaced, and the text
    // stays as written.
    label.setText(QStringLiteral("no token (1$@) here"), QStringLiteral("%1$@"),
                  QStringLiteral("chevron.left"));
    EXPECT_EQ(label.inlineImageCount(), 0);
    EXPECT_EQ(label.text(), "no token (1$@) here");
}

TEST_F(AttributedLabelAtWidth, ALongTextShrinksToFitButNotBelowItsMinimum) {
    AttributedLabel label;
    label.setFont(Fonts::system(20));
    label.setNumberOfLines(1);
    // 0.5 is the smallest scale allowed, so a font of 20 pixels may go down to 10.
    label.setShrinksToFit(true, 0.5);
    label.resize(200, 30);
    label.show();
    struct Case {
        QString text;
        double low, high;
    };
    const QString twice = QStringLiteral("Living room and kitchen"); // a little too wide at 20
    // The first text fits and keeps its full size. The second is a little too wide and must shrink
    // to some scale in between. The third is about three times as long and stops at 0.5, whether
    // or not it fits then.
    const Case cases[] = {
        {"Kitchen", 1.0, 1.0},
        {twice, 0.5, 0.99},
        {twice + " " + twice + " " + twice, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        label.setText(c.text);
        EXPECT_GE(label.fontScale(), c.low);
        EXPECT_LE(label.fontScale(), c.high);
        // Only the middle row passes this condition. The first is not shrunk, and the last has
        // equal bounds because it is held at the minimum, where fitting is not promised.
        if (c.low < 1.0 && c.high < 1.0 && c.low < c.high) {
            QFont shrunk = label.font();
            // The scale is turned into a whole pixel size before measuring: 0.8, for example,
            // would give 16. The text at that size must stay within the label's 200 pixels.
            shrunk.setPixelSize(static_cast<int>(std::lround(20 * label.fontScale())));
            EXPECT_LE(Fonts::width(c.text, shrunk), 200);
        }
    }
    // A picture with more than one colour on the white ground shows that the text was painted,
    // even at the smallest scale.
    EXPECT_FALSE(toolkit::testing::isUniform(toolkit::testing::picture(&label, 1.0, Qt::white)));
}

TEST_F(UiTestAppStores, TheTestDefaultsKeepWhatIsWritten) {
    EXPECT_TRUE(defaults().setString(QStringLiteral("loginName"), QStringLiteral("ana")));
    EXPECT_TRUE(defaults().setFlag(QStringLiteral("isBadgeHidden"), true));
    EXPECT_EQ(defaults().string(QStringLiteral("loginName")), "ana");
    // The screens' standard defaults are the same store while the test runs.
    toolkit::Defaults standard = toolkit::Defaults::standard();
    EXPECT_TRUE(standard.flag(QStringLiteral("isBadgeHidden")));
    EXPECT_TRUE(standard.remove(QStringLiteral("loginName")));
    EXPECT_FALSE(defaults().contains(QStringLiteral("loginName")));
    EXPECT_TRUE(environment().secureStore().write("token", "abc"));
    EXPECT_EQ(environment().secureStore().read("token"), std::optional<std::string>("abc"));
    // Each test has its own folders for the user's data.
    EXPECT_TRUE(qEnvironmentVariable("XDG_DATA_HOME").startsWith(environment().folder()));
}

// A named image's size is read once per name: painting again keeps it, and another name
// (or the same name set again) sizes the button anew.
TEST_F(ButtonInWindow, ANamedImageSizesTheButtonAcrossPaintsAndNameChanges) {
    auto* button = new Button();
    hosting({button});
    // With neither image nor title the hint is the insets alone, the fixed part that is added to
    // every image size below.
    const QSize insets = button->sizeHint(); // no image, no title
    struct Case {
        const char* name;
        QSize image;
    };
    // The first name comes back in the third row: a size remembered from the name before would
    // give 32 where 88 is due.
    const Case cases[] = {
        {"avatar_default", {88, 88}}, {"plan_background", {32, 32}}, {"avatar_default", {88, 88}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->setImage(QString::fromLatin1(c.name));
        // The second round shows that painting does not change the hint, whether the size was just
        // read or already known.
        for (int paint = 0; paint < 2; ++paint) {
            toolkit::testing::picture(button);
            EXPECT_EQ(button->sizeHint(), c.image + insets);
        }
    }
}

// A shrinking one-line label whose text fits draws exactly what a plain label draws, and
// keeps drawing it when handed the same text again.
TEST_F(AttributedLabelAtWidth, AShrinkingLabelThatFitsDrawsAsAPlainOne) {
    AttributedLabel shrinking;
    AttributedLabel plain;
    for (AttributedLabel* label : {&shrinking, &plain}) {
        label->setFont(Fonts::bold(16));
        label->setNumberOfLines(1);
        label->setAlignment(Qt::AlignCenter);
        label->setText(QStringLiteral("Kitchen 12"));
        label->resize(180, 24);
        label->show();
    }
    // This is the only setting in which the two labels differ, so any difference between the
    // pictures comes from the shrinking path.
    shrinking.setShrinksToFit(true);
    const QImage expected = toolkit::testing::picture(&plain, 1.0, Qt::white);
    EXPECT_EQ(toolkit::testing::picture(&shrinking, 1.0, Qt::white), expected);
    // Setting an equal text must not start another fit that ends at a slightly different scale.
    shrinking.setText(QStringLiteral("Kitchen 12"));
    EXPECT_EQ(toolkit::testing::picture(&shrinking, 1.0, Qt::white), expected);
    // A new width calls for a new fit. The text still fits in 120 pixels, so the scale must stay
    // at 1; the plain label is drawn again because the earlier picture is 180 wide.
    shrinking.resize(120, 24);
    plain.resize(120, 24);
    EXPECT_EQ(toolkit::testing::picture(&shrinking, 1.0, Qt::white),
              toolkit::testing::picture(&plain, 1.0, Qt::white));
}
