/*
 * Tests a context menu first as a model and then as an interaction on a view. ContextMenu holds
 * sections, sub-menus and actions; makeMenu() turns it into a QMenu, and trigger() runs an action
 * by its identifier without one. ContextMenuInteraction asks a provider for a configuration at the
 * pressed point, opens the menu with a preview on top, and reports taps on the preview and the end
 * of the interaction through signals. The fixture records what the provider was asked, which
 * actions ran and which signals came, and the tests compare these lists, so that order and
 * repetition count as well.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "GUI/Toolkit/ContextMenu.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/LongPressRecognizer.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"
#include "Screens.h"

using toolkit::ContextMenu;
using toolkit::ContextMenuInteraction;
using toolkit::testing::key;
using toolkit::testing::longPress;
using toolkit::testing::tap;
using toolkit_test::Screen;

namespace {

// A project's menu: an inline group, and a destructive sub-menu asking again.
ContextMenu projectMenu(QStringList* ran) {
    // The handlers keep the pointer to the list, so the list must outlive the menu and every copy
    // of its handlers. The names are string literals and stay valid.
    auto handler = [ran](const char* name) {
        return [ran, name] { ran->append(QString::fromLatin1(name)); };
    };
    ContextMenu group;
    // An action is given as identifier, title, image name and handler. A fifth value of true marks
    // it destructive, as for "delete" below.
    group.addAction({"open", "Open", "chevron.left", handler("open")});
    group.addAction({"share", "Share", {}, handler("share")});
    ContextMenu remove(QStringLiteral("Delete"), QStringLiteral("deleteMenu"), QStringLiteral("trash"));
    remove.setDestructive(true);
    remove.addAction({"cancel", "Cancel", {}, handler("cancel")});
    remove.addAction({"delete", "Delete", "trash", handler("delete"), true});
    ContextMenu menu(QStringLiteral("Kitchen"), QStringLiteral("project"));
    menu.addSection(std::move(group));
    menu.addSubmenu(std::move(remove));
    return menu;
}

// The texts of the menu's rows from top to bottom, with "-" for a separator, so that one
// comparison covers both order and grouping.
QStringList texts(const QMenu* menu) {
    QStringList out;
    for (const QAction* action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// How many pixels of the destructive colour a row of the menu shows.
int destructivePixels(QMenu* menu, QAction* action) {
    const QImage image = toolkit::testing::picture(menu);
    const QColor red = toolkit::NamedColors::named(toolkit::NamedColors::kDestructive);
    const QRect row = menu->actionGeometry(action);
    int count = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= and
    // not <.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            if (toolkit::testing::colorNear(image.pixelColor(x, y), red, 40)) ++count;
    return count;
}

// A view of 200 by 200 on a screen, with an interaction whose provider offers the project menu for
// the upper part only. The members below collect the events of one test; gtest builds a new
// fixture for each, so they start empty.
class ContextMenuInteractionOnView : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* screen = new Screen(QStringLiteral("Projects"));
        view = new QWidget(screen);
        view->setGeometry(20, 20, 200, 200);
        // The provider is called with a point of the view. An empty optional means no menu there,
        // which is the case for y above 150, the lowest strip of the view.
        interaction = new ContextMenuInteraction(view, [this](QPointF at) {
            asked << at.toPoint();
            std::optional<ContextMenuInteraction::Configuration> configuration;
            if (at.y() > 150) return configuration; // nothing down there
            // The configuration holds the identifier that comes back in the signals, the menu, and
            // a function that makes the preview widget when it is wanted.
            configuration = ContextMenuInteraction::Configuration{QStringLiteral("3"), projectMenu(&ran), [] {
                                                                      auto* preview = new QLabel("Kitchen");
                                                                      preview->setFixedSize(160, 90);
                                                                      return preview;
                                                                  }};
            return configuration;
        });
        QObject::connect(interaction, &ContextMenuInteraction::interactionEnded, screen,
                         [this](const QString& identifier) { heard << "ended " + identifier; });
        QObject::connect(interaction, &ContextMenuInteraction::previewTapped, screen,
                         [this](const QString& identifier) { heard << "preview " + identifier; });
        window(QSize(375, 667), screen);
    }

    QWidget* view = nullptr;
    ContextMenuInteraction* interaction = nullptr;
    QList<QPoint> asked;
    QStringList ran;
    QStringList heard;
};

} // namespace

TEST(ContextMenu, BecomesAMenuWithItsEntriesInOrderAndDestructiveOnesInRed) {
    QStringList ran;
    const ContextMenu model = projectMenu(&ran);
    // The caller owns the QMenu that makeMenu() returns; the sub-menu is found below it and goes
    // with it.
    std::unique_ptr<QMenu> menu(model.makeMenu());
    // The title is the first row. The inline group is set apart by separators and its actions
    // stand in the menu itself, while "Delete" is one row that opens the sub-menu.
    EXPECT_EQ(texts(menu.get()), (QStringList{"Kitchen", "-", "Open", "Share", "-", "Delete"}));
    QMenu* remove = menu->findChild<QMenu*>(QStringLiteral("deleteMenu"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(texts(remove), (QStringList{"Cancel", "Delete"}));
    EXPECT_FALSE(menu->actions().front()->isEnabled()); // the title is no action
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("open"))->icon().isNull());

    // The menus are never shown here, so they need their size before a row has a geometry to look
    // at.
    menu->adjustSize();
    remove->adjustSize();
    // In the parent menu the sub-menu's row is its menuAction(), and it must be red as well. Glyph
    // edges are blended, so a minimum count of red pixels is asked for and not an exact one;
    // ordinary rows must have none.
    EXPECT_GT(destructivePixels(menu.get(), remove->menuAction()), 20);
    EXPECT_EQ(destructivePixels(menu.get(), menu->findChild<QAction*>(QStringLiteral("open"))), 0);
    EXPECT_GT(destructivePixels(remove, remove->findChild<QAction*>(QStringLiteral("delete"))), 20);
    EXPECT_EQ(destructivePixels(remove, remove->findChild<QAction*>(QStringLiteral("cancel"))), 0);

    // The model runs an action by identifier, once, wherever it stands.
    EXPECT_TRUE(model.trigger(QStringLiteral("delete")));
    EXPECT_TRUE(model.trigger(QStringLiteral("share")));
    // The identifier names a sub-menu, which has nothing to run, so the answer is false and the
    // list stays as it was.
    EXPECT_FALSE(model.trigger(QStringLiteral("deleteMenu")));
    EXPECT_EQ(ran, (QStringList{"delete", "share"}));
    // Open, Share, Cancel and Delete. The title, the separators and the sub-menu's own row are not
    // counted.
    EXPECT_EQ(model.actions().size(), 4u);
}

TEST_F(ContextMenuInteractionOnView, ARightClickAndALongPressBothOpenTheMenuWithItsPreview) {
    struct Case {
        const char* name;
        bool hold;
    };
    // The third round repeats the first to show that the interaction can open again after it was
    // closed.
    for (const Case c :
         {Case{"right click", false}, Case{"long press", true}, Case{"right click again", false}}) {
        SCOPED_TRACE(c.name);
        asked.clear();
        heard.clear();
        const QPoint at(40, 50);
        if (c.hold) {
            // The press goes to the window's handle, so the point must be in window coordinates.
            // The provider must still see it in the view's own, which the check of asked below
            // confirms.
            QPoint inWindow = view->mapTo(view->window(), at);
            QTest::mousePress(view->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
            // Stopping 0.05 s short of the minimum shows that the menu does not open early; the
            // next 0.05 s complete the press.
            advance(toolkit::LongPressRecognizer::kDefaultMinimumPressDuration - 0.05);
            EXPECT_FALSE(interaction->isOpen());
            advance(0.05);
            ASSERT_TRUE(interaction->isOpen());
            // The press that opened the menu ends without choosing anything.
            QTest::mouseRelease(view->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
        } else {
            longPress(view, at);
        }
        ASSERT_TRUE(interaction->isOpen());
        // One entry means the provider was asked once for this opening, even though the button was
        // held for a while.
        EXPECT_EQ(asked, QList<QPoint>{at});
        EXPECT_TRUE(interaction->menu()->isVisible());
        auto* preview = interaction->menu()->findChild<QWidgetAction*>(QStringLiteral("preview"));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(interaction->menu()->actions().front(), preview);
        // Escape closes without a choice: the end is still announced, with the configuration's
        // identifier, but no action runs.
        key(interaction->menu(), Qt::Key_Escape);
        EXPECT_FALSE(interaction->isOpen());
        EXPECT_EQ(heard, QStringList{"ended 3"});
        EXPECT_TRUE(ran.isEmpty());
    }
    // Where the provider has no menu, nothing opens.
    longPress(view, QPoint(40, 180));
    EXPECT_FALSE(interaction->isOpen());
}

TEST_F(ContextMenuInteractionOnView, AnActionRunsOnceAndTheInteractionEndsOnce) {
    longPress(view, QPoint(40, 50));
    ASSERT_TRUE(interaction->isOpen());
    // The menu is deleted after it closes. A QPointer turns null then, where a plain pointer would
    // dangle and could not be checked.
    QPointer<QMenu> menu = interaction->menu();
    QAction* share = menu->findChild<QAction*>(QStringLiteral("share"));
    tap(menu, menu->actionGeometry(share).center());
    // Pending events have to run before the lists and the pointer are looked at, since closing and
    // deleting may not be finished when tap() returns.
    settle();
    EXPECT_EQ(ran, QStringList{"share"});
    EXPECT_EQ(heard, QStringList{"ended 3"});
    EXPECT_TRUE(menu.isNull()); // made for one opening

    // By identifier, from a sub-menu too; an entry that is a sub-menu is no action.
    heard.clear();
    longPress(view, QPoint(40, 50));
    // A refused identifier leaves the menu open, or the "delete" two lines on would find nothing
    // to trigger.
    EXPECT_FALSE(interaction->trigger(QStringLiteral("deleteMenu")));
    EXPECT_FALSE(interaction->trigger(QStringLiteral("nothing")));
    EXPECT_TRUE(interaction->trigger(QStringLiteral("delete")));
    EXPECT_FALSE(interaction->trigger(QStringLiteral("delete"))); // the menu has closed
    settle();
    EXPECT_EQ(ran, (QStringList{"share", "delete"}));
    EXPECT_EQ(heard, QStringList{"ended 3"});
}

TEST_F(ContextMenuInteractionOnView, ATapOnThePreviewIsAnnouncedAndClosesTheMenu) {
    longPress(view, QPoint(40, 50));
    ASSERT_TRUE(interaction->isOpen());
    QMenu* menu = interaction->menu();
    auto* preview = menu->findChild<QWidgetAction*>(QStringLiteral("preview"));
    tap(menu, menu->actionGeometry(preview).center());
    settle();
    // The order matters: a listener learns of the tap on the preview before it learns that the
    // interaction is over.
    EXPECT_EQ(heard, (QStringList{"preview 3", "ended 3"}));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(interaction->isOpen());
}
