// The projects screen's drag and drop and context menus over the recording bridge: drags
// by the mouse through the grid's drag controller, menus by right clicks, and what reaches
// the core; the drag payload and the menu preview on their own.
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QWidgetAction>
#include <algorithm>
#include <string>
#include <vector>

#include "GUI/Projects/DroppableProject.h"
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/ProjectPreviewViewController.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/ContextMenu.h"
#include "GUI/Toolkit/ContextMenuInteraction.h"
#include "GUI/Toolkit/DragController.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Symbols.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "Platform/ArSession.h"

namespace projects::testing {
namespace {

using Strings = std::vector<std::string>;

// ---- The payload

TEST(DroppableProjectData, WritesPrettyJsonUnderThePrivateTypeAndReadsItBack) {
    // The comparison further down takes in all three values at once, so index, path and title must
    // each survive the round trip.
    const DroppableProject written(QStringLiteral("4"), QStringLiteral("/p/Garden.vmra"),
                                   QStringLiteral("Garden"));
    EXPECT_EQ(DroppableProject::writableTypeIdentifiers(), QStringList{DroppableProject::typeIdentifier()});
    EXPECT_EQ(DroppableProject::readableTypeIdentifiers(), QStringList{DroppableProject::typeIdentifier()});
    EXPECT_TRUE(DroppableProject::typeIdentifier().endsWith(QStringLiteral(".droppableproject")));

    // The callback writes to these locals by reference, and they are checked straight after
    // loadData returns. The test therefore requires the callback to have run by then, exactly
    // once, with the progress already at 100 of 100.
    int calls = 0;
    QByteArray data;
    const auto progress = written.loadData(DroppableProject::typeIdentifier(),
                                           [&](const std::optional<QByteArray>& bytes, const QString& error) {
                                               ++calls;
                                               EXPECT_TRUE(error.isEmpty());
                                               if (bytes) data = *bytes;
                                           });
    EXPECT_EQ(calls, 1);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->totalUnitCount, 100);
    EXPECT_EQ(progress->completedUnitCount, 100);
    EXPECT_TRUE(data.contains('\n')); // pretty-printed

    QString error;
    const std::optional<DroppableProject> read =
        DroppableProject::fromItemProviderData(data, DroppableProject::typeIdentifier(), &error);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, written);
    EXPECT_TRUE(error.isEmpty());
    // Members are read by key, in any order.
    const QByteArray shuffled = R"({"title": "Garden", "index": "4", "path": "/p/Garden.vmra"})";
    // Neither a type identifier nor an error pointer is given here, so reading has to work without
    // both. An empty optional never equals a value, so this one comparison also proves that the
    // parse succeeded.
    EXPECT_EQ(DroppableProject::fromItemProviderData(shuffled, {}), written);
}

TEST(DroppableProjectData, RefusesWhatIsNotAProjectWithTheError) {
    // The title alone is kMaximumDataSize bytes long, so the JSON around it pushes the whole over
    // the bound. It is well formed and has all three members as strings, which leaves its size as
    // the only ground for refusal.
    const QByteArray oversized = R"({"index": "1", "path": "/p", "title": ")" +
                                 QByteArray(DroppableProject::kMaximumDataSize, 'a') + "\"}";
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"garbage", "\x01\x02not json"},
        {"empty", ""},
        {"an array", R"(["4", "/p", "t"])"},
        {"a number for the index", R"({"index": 4, "path": "/p", "title": "t"})"},
        {"a missing member", R"({"index": "4", "title": "t"})"},
        {"a null title", R"({"index": "4", "path": "/p", "title": null})"},
        {"more than the bound", oversized},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case has to set the message itself; a string kept
        // from the case before would hide one that leaves it empty.
        QString error;
        EXPECT_FALSE(
            DroppableProject::fromItemProviderData(c.data, DroppableProject::typeIdentifier(), &error))
            << c.what;
        EXPECT_EQ(error, QString::fromLatin1(DroppableProject::kInvalidDataError)) << c.what;
    }
}

// ---- The preview

TEST(ProjectPreviewSize, FollowsThePicturesShapeButAFolderAndTheTutorialAreSquare) {
    auto ordinary = bindings::testing::FakeProject::make("p1", "Garden");
    auto tutorial = bindings::testing::FakeProject::make("p2", "Tutorial");
    tutorial->tutorial = true;
    const QImage landscape(400, 200, QImage::Format_RGB32);
    const QImage portrait(200, 400, QImage::Format_RGB32);
    const QImage square(100, 100, QImage::Format_RGB32);

    // The picture is scaled to fit inside the 300 by 240 view. 400x200 takes the smaller of
    // 300/400 and 240/200, 0.75, giving 300x150; 200x400 takes 0.6, giving 120x240; 100x100 takes
    // 2.4, giving 240x240.
    ProjectPreviewViewController project(ordinary->project());
    project.resize(300, 240);
    project.updatePreferredContentSize(landscape);
    EXPECT_EQ(project.preferredContentSize(), QSizeF(300, 150));
    project.updatePreferredContentSize(portrait);
    EXPECT_EQ(project.preferredContentSize(), QSizeF(120, 240));
    project.updatePreferredContentSize(square);
    EXPECT_EQ(project.preferredContentSize(), QSizeF(240, 240));

    // The same view size and landscape picture gave 300x150 above, so the square of 165 here comes
    // from the project being the tutorial and not from the picture.
    ProjectPreviewViewController tuto(tutorial->project());
    tuto.resize(300, 240);
    tuto.updatePreferredContentSize(landscape);
    EXPECT_EQ(tuto.preferredContentSize(), QSizeF(165, 165));
    ProjectPreviewViewController folder(bindings::Folder("Plans"));
    folder.resize(300, 240);
    // Loading the view is enough to set the folder's size: it is checked before any picture is
    // handed over, and a portrait picture handed over afterwards must not change it.
    folder.loadViewIfNeeded(); // the folder icon
    EXPECT_EQ(folder.preferredContentSize(), QSizeF(165, 165));
    folder.updatePreferredContentSize(portrait);
    EXPECT_EQ(folder.preferredContentSize(), QSizeF(165, 165));
    // The picture fills the view, cut to it.
    ASSERT_NE(folder.imageView(), nullptr);
    EXPECT_EQ(folder.imageView()->contentMode(), toolkit::ImageView::ContentMode::AspectFill);
}

// ---- The screen

class ProjectsDragAndMenus : public ProjectsScreenTest {
protected:
    // The root: the folders "Plans" and "Studio" ("Plans" holds "Plans/Inner"), the
    // projects Alpha, Beta, Gamma (newest first); "Plans" holds Delta and the tutorial.
    void SetUp() override {
        // The base set-up has to run first, because it creates the recording application that app
        // points to; the folder paths are then written into that application's tree.
        ProjectsScreenTest::SetUp();
        app->tree.folderPaths = {"Plans", "Plans/Inner", "Studio"};
        addProject("a", "Alpha", 30);
        addProject("b", "Beta", 20);
        addProject("c", "Gamma", 10);
        addProject("d", "Delta", 10, "Plans");
        addProject("t", "Tutorial", 5, "Plans", true);
    }

    // Folders are listed with their title in brackets, so at the root "[Plans]" is row 0 and
    // "Alpha" row 2. A name that isn't listed gives -1. The rows shift when the list changes, so
    // look them up again after a move or on entering a folder.
    int row(const std::string& name) const {
        const Strings names = listed();
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }

    // The frame is in the coordinates of the grid's content, and taking off the scroll offset
    // turns its centre into a point of the viewport, where the mouse events are sent. The cell is
    // asked for before frame and offset are read. The item must exist, since its frame is
    // dereferenced unchecked.
    QPoint centre(int item) {
        toolkit::CollectionView* grid = screen->collectionView();
        cellAt(item);
        return grid->frameOfItem({0, item})->center().toPoint() - grid->contentOffset().toPoint();
    }

    // A press on one item, moved onto another and released, as the mouse does it.
    void dragOnto(int from, int to) {
        // Both points are worked out before the press, so the drop aims at where the target lay
        // when the drag began. Settling afterwards comes before any caller reads the call log.
        toolkit::testing::drag(screen->collectionView()->viewport(), centre(from), centre(to), 12);
        settle();
    }

    // The identifiers keep the order of the menu's actions, so comparing the result with a list
    // checks the order of the entries as well as their presence.
    std::vector<std::string> menuEntries(const toolkit::ContextMenu& menu) {
        std::vector<std::string> names;
        for (const toolkit::ContextMenu::Action* action : menu.actions())
            names.push_back(action->identifier.toStdString());
        return names;
    }

    // A right click on the item; the menu opened, or null.
    QMenu* rightClick(int item) {
        // The press goes through the viewport like a user's, and the menu is read from the grid's
        // interaction only after settling. Tests that need no open menu ask the screen for its
        // configuration instead.
        toolkit::testing::longPress(screen->collectionView()->viewport(), centre(item));
        settle();
        return screen->collectionView()->contextMenuInteraction()->menu();
    }

    void enterFolder(const std::string& title) {
        screen->openFolder(bindings::Folder(title));
        settle();
    }
};

TEST_F(ProjectsDragAndMenus, TheDragOfTheFifthItemCarriesItsPlacePathAndName) {
    show();
    ASSERT_EQ(listed(), (Strings{"[Plans]", "[Studio]", "Alpha", "Beta", "Gamma"}));
    // The place counts the folders too: two folders and then Alpha, Beta and Gamma put Gamma at 4.
    // The fakes stand in the order they were added, without folders, so the same project is
    // fakes[2].
    const std::optional<toolkit::CollectionDragItem> item = screen->dragItem(4);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->type, DroppableProject::typeIdentifier());
    const QJsonObject json = QJsonDocument::fromJson(item->payload).object();
    EXPECT_EQ(json.value(QStringLiteral("index")).toString(), QStringLiteral("4"));
    EXPECT_EQ(json.value(QStringLiteral("path")).toString(), QString::fromStdString(fakes[2]->packagePath));
    EXPECT_EQ(json.value(QStringLiteral("title")).toString(), QStringLiteral("Gamma"));

    // No drag of a folder, out of the list, or while selecting.
    EXPECT_FALSE(screen->dragItem(0).has_value());
    // Five items are listed, so 5 is the first place past the end.
    EXPECT_FALSE(screen->dragItem(5).has_value());
    // Item 4 could be dragged a moment ago, so only the selecting mode can make the difference. It
    // is switched off again before the preview is looked at.
    screen->setEditing(true, false);
    EXPECT_FALSE(screen->dragItem(4).has_value());
    screen->setEditing(false, false);

    // The dragged picture is the cell's thumbnail, rounded; without one there is none.
    auto* cell = qobject_cast<ProjectCell*>(cellAt(4));
    ASSERT_NE(cell, nullptr);
    // The picture is put into the cell by hand, so the preview doesn't depend on a thumbnail
    // having been loaded. Taking it away again shows that the preview is built from what the cell
    // holds at the time of asking.
    QImage thumbnail(64, 48, QImage::Format_RGB32);
    thumbnail.fill(Qt::blue);
    cell->projectImageView()->setImage(thumbnail);
    const toolkit::DragPreview preview = screen->dragPreview(4);
    EXPECT_FALSE(preview.image.isNull());
    EXPECT_FALSE(preview.clip.isEmpty());
    cell->projectImageView()->setImage(QImage());
    EXPECT_TRUE(screen->dragPreview(4).image.isNull());
}

TEST_F(ProjectsDragAndMenus, AProjectDraggedOntoAFolderMovesThereAndOntoAProjectNothingMoves) {
    show();
    // Onto a project: forbidden, nothing moves.
    calls.clear();
    // The log was cleared after show(), so whatever it holds now comes from the drag alone.
    dragOnto(row("Alpha"), row("Beta"));
    EXPECT_TRUE(callsMatching("moveProject").empty());

    // Onto a folder: moved there, the list read once after.
    calls.clear();
    dragOnto(row("Alpha"), row("[Studio]"));
    EXPECT_EQ(callsMatching("moveProject"), (Strings{"moveProject a Studio"}));
    // This refers to the live log and not to a copy, so nothing may be recorded while the
    // iterators below are in use.
    const std::vector<std::string>& lines = calls.lines();
    const auto move = std::find(lines.begin(), lines.end(), "moveProject a Studio");
    // Counting starts at the move, so a read made before it isn't taken for the refresh. If the
    // move were missing, the range would be empty and the count 0. The rfind at position 0 matches
    // the start of the line, whatever arguments follow.
    EXPECT_EQ(std::count_if(move, lines.end(),
                            [](const std::string& line) { return line.rfind("getProjects", 0) == 0; }),
              1);

    // No drag begins on a folder, nor while selecting.
    calls.clear();
    // The log isn't cleared between these two drags, so the one check below covers both. The
    // second aims at the folder that accepted Alpha, and its source is a project, which leaves the
    // selecting mode as the reason for nothing to move.
    dragOnto(row("[Plans]"), row("[Studio]"));
    screen->setEditing(true, false);
    dragOnto(row("Beta"), row("[Studio]"));
    EXPECT_TRUE(callsMatching("moveProject").empty());
    EXPECT_FALSE(screen->collectionView()->dragController()->isDragging());
}

TEST_F(ProjectsDragAndMenus, TheDropTableRefusesForeignSessionsAndFindsEveryProjectBeforeMoving) {
    show();
    const toolkit::IndexPath plans{0, row("[Plans]")};
    const toolkit::IndexPath alpha{0, row("Alpha")};
    const QString type = DroppableProject::typeIdentifier();
    // No session of this grid's: whatever lies under it, nothing drops.
    EXPECT_EQ(screen->dropProposal(type, plans), toolkit::CollectionDropOperation::Cancel);
    EXPECT_EQ(screen->dropProposal(type, alpha), toolkit::CollectionDropOperation::Cancel);

    // During a drag begun here: a folder takes it, a project refuses it, another type is no
    // project of ours.
    toolkit::DragController* controller = screen->collectionView()->dragController();
    // The controller is started directly at Gamma's centre, without mouse events, which keeps the
    // session open while several targets are asked about in turn. It must be cancelled afterwards,
    // so that the drops below run without it.
    ASSERT_TRUE(controller->begin(centre(row("Gamma"))));
    EXPECT_EQ(screen->dropProposal(type, plans), toolkit::CollectionDropOperation::Copy);
    EXPECT_EQ(screen->dropProposal(type, alpha), toolkit::CollectionDropOperation::Forbidden);
    EXPECT_EQ(screen->dropProposal(QStringLiteral("other.droppableproject"), plans),
              toolkit::CollectionDropOperation::Cancel);
    controller->cancel();

    // Two projects dropped together both move, each the one listed at its place (the path
    // in the payload is not read), and the list is read once, after the moves.
    auto payload = [](int index, const char* path) {
        // The index is written as decimal text, and the title "x" belongs to no listed project.
        // With a foreign path as well, only the index can lead to the right project.
        return toolkit::CollectionDragItem{
            DroppableProject::typeIdentifier(),
            DroppableProject(QString::number(index), QString::fromLatin1(path), QStringLiteral("x"))
                .jsonData()};
    };
    calls.clear();
    // Alpha is at 2 and Gamma at 4. Were the list read again after the first move, Gamma would
    // slide to 3 and place 4 would be past the end, so both projects have to be found before
    // either one moves.
    screen->performDrop({payload(row("Alpha"), "/elsewhere/Other.vmra"), payload(row("Gamma"), "/etc")},
                        plans, toolkit::CollectionDropOperation::Copy);
    // The first line logged is already a move, so the list isn't read again before the moves
    // begin.
    EXPECT_EQ(calls.lines().front(), "moveProject a Plans");
    EXPECT_EQ(callsMatching("moveProject"), (Strings{"moveProject a Plans", "moveProject c Plans"}));
    EXPECT_EQ(callsMatching("getProjects").size(), 1u);

    // Payloads that name no listed project move nothing.
    calls.clear();
    // Three ways to name no project: a place past the end, a place that holds a folder, and bytes
    // that aren't JSON. The target and operation are the ones that worked above.
    screen->performDrop({payload(99, "/p"), payload(row("[Studio]"), "/p"), {type, "garbage"}}, plans,
                        toolkit::CollectionDropOperation::Copy);
    EXPECT_TRUE(callsMatching("moveProject").empty());
}

TEST_F(ProjectsDragAndMenus, InsideAFolderADropOntoItsSubFolderMovesToTheNestedPath) {
    show();
    enterFolder("Plans");
    // In here the tutorial comes before the sub-folder and Delta after it, so a place can't be
    // worked out by assuming that folders come first.
    ASSERT_EQ(listed(), (Strings{"Tutorial", "[Inner]", "Delta"}));
    calls.clear();
    dragOnto(row("Delta"), row("[Inner]"));
    // The grid shows only "[Inner]", yet the core must be given the path from the root, with the
    // open folder in front.
    EXPECT_EQ(callsMatching("moveProject"), (Strings{"moveProject d Plans/Inner"}));
}

// Sets VELMORA_AR, which answers whether AR runs here when no platform facade does, for
// the length of a scope.
class ArSupport {
public:
    // Both members are read before the variable is overwritten. qgetenv gives an empty array for
    // an unset variable as well as for an empty one, so had_ is needed to tell the two apart.
    explicit ArSupport(bool on)
        : saved_(qgetenv("VELMORA_AR")), had_(qEnvironmentVariableIsSet("VELMORA_AR")) {
        qputenv("VELMORA_AR", on ? "on" : "off");
    }
    // The environment belongs to the whole process, so it is put back as it was, unset if it was
    // unset; otherwise the setting would reach the tests that run later.
    ~ArSupport() {
        if (had_)
            qputenv("VELMORA_AR", saved_);
        else
            qunsetenv("VELMORA_AR");
    }

private:
    QByteArray saved_;
    bool had_;
};

TEST_F(ProjectsDragAndMenus, EachMenuHoldsTheEntriesItsItemAllows) {
    show();
    const Strings deletion{"cancelDelete", "confirmDelete"};
    // Asking for the configuration also makes the screen remember the pressed item, so the checks
    // of pressedProject(), pressedFolder() and index() depend on the call just before them. An
    // item without a menu gives "(none)", which can't be mistaken for a menu without entries.
    auto entries = [&](int item) -> Strings {
        const auto configuration = screen->contextMenuConfiguration(item);
        if (!configuration) return {"(none)"};
        EXPECT_EQ(configuration->identifier, QString::number(item));
        return menuEntries(configuration->menu);
    };
    // The list is taken by value and extended, since every menu here ends with the same two
    // deletion entries.
    auto with = [&](Strings first) {
        first.insert(first.end(), deletion.begin(), deletion.end());
        return first;
    };
    {
        // The block ends this setting before the next one begins, so the second object saves the
        // original value and not "off".
        ArSupport ar(false);
        ASSERT_FALSE(platform::ArSession::isSupported());
        EXPECT_EQ(entries(row("Alpha")), with({"open", "share", "rename", "duplicate"}));
        ASSERT_TRUE(screen->pressedProject().has_value());
        EXPECT_EQ(screen->pressedProject()->getName(), "Alpha");
        EXPECT_FALSE(screen->pressedFolder().has_value());
        EXPECT_EQ(screen->index(), row("Alpha"));
        // Pressing the folder has to clear the project pressed before it, so that at most one of
        // the two is set.
        EXPECT_EQ(entries(row("[Studio]")), with({"open", "rename", "duplicate"}));
        EXPECT_EQ(screen->pressedFolder()->title(), "Studio");
        EXPECT_FALSE(screen->pressedProject().has_value());
    }
    {
        ArSupport ar(true);
        ASSERT_TRUE(platform::ArSession::isSupported());
        EXPECT_EQ(entries(row("Alpha")), with({"open", "share", "rename", "duplicate", "ar"}));
        // Every entry shows a symbol we ship.
        const auto configuration = screen->contextMenuConfiguration(row("Alpha"));
        ASSERT_TRUE(configuration.has_value());
        for (const toolkit::ContextMenu::Action* action : configuration->menu.actions())
            EXPECT_TRUE(toolkit::Symbols::exists(action->symbol)) << action->symbol.toStdString();
        enterFolder("Plans");
        // AR is still on here, so the missing "ar" entry is the tutorial's own doing; Delta, in
        // the same folder, has it.
        EXPECT_EQ(entries(row("Tutorial")), with({"open", "removeFromFolder"}));
        EXPECT_EQ(entries(row("Delta")),
                  with({"open", "share", "rename", "duplicate", "removeFromFolder", "ar"}));
        // While selecting there is no menu, but the pressed place is kept.
        screen->setEditing(true, false);
        EXPECT_EQ(entries(row("Delta")), Strings{"(none)"});
        EXPECT_EQ(screen->index(), row("Delta"));
    }
}

TEST_F(ProjectsDragAndMenus, TheMenusDeleteRemovesTheProjectEverywhereWithoutAnAlert) {
    show();
    QMenu* menu = rightClick(row("Beta"));
    ASSERT_NE(menu, nullptr);
    // The project's preview stands on top.
    EXPECT_NE(menu->findChild<ProjectPreviewViewController*>(), nullptr);
    // Cleared once the menu is open, so that only what the entry itself causes is in the log.
    calls.clear();
    // The entry is triggered by its identifier and not by a click; a false result would mean that
    // it wasn't triggered, and the checks below would prove nothing.
    ASSERT_TRUE(screen->collectionView()->contextMenuInteraction()->trigger(QStringLiteral("confirmDelete")));
    settle();
    EXPECT_EQ(callsMatching("deleteProject"), (Strings{"deleteProject b true"}));
    EXPECT_EQ(alerts().current(), nullptr);
    // The end of the menu gives the folder button back.
    EXPECT_TRUE(screen->header()->repositoryButton()->isEnabled());

    // Its cancel does nothing.
    calls.clear();
    // The row is looked up again because the deletion has changed the list. Alpha's menu is a new
    // one, opened after the first has ended.
    ASSERT_NE(rightClick(row("Alpha")), nullptr);
    ASSERT_TRUE(screen->collectionView()->contextMenuInteraction()->trigger(QStringLiteral("cancelDelete")));
    settle();
    EXPECT_TRUE(callsMatching("deleteProject").empty());
}

TEST_F(ProjectsDragAndMenus, TheArEntryLogsTheEventThenOpensTheProjectAndTheEditorsArView) {
    // Held until the test ends, because the AR entry must be in the menu when it opens and when it
    // is triggered.
    ArSupport ar(true);
    int openedAR = 0;
    // This factory gives the screen an editor whose onOpenAR only counts. It also keeps the editor
    // in editorMade, so the test can tell that one was made.
    toolkit::ScreenRegistry::registerScreen(QStringLiteral("BuildViewController"), {}, [this, &openedAR] {
        auto* made = new editor::BuildViewController();
        made->onOpenAR = [&openedAR] { ++openedAR; };
        editorMade = made;
        return made;
    });
    show();
    ASSERT_NE(rightClick(row("Gamma")), nullptr);
    calls.clear();
    ASSERT_TRUE(screen->collectionView()->contextMenuInteraction()->trigger(QStringLiteral("ar")));
    advance(2);
    ASSERT_NE(editorMade.data(), nullptr);
    const std::vector<std::string>& lines = calls.lines();
    // Matched by its beginning, so the event may carry further text; the opening of the project
    // must match in full.
    const auto event = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("analyticsLogEvent AR_button_clicked", 0) == 0;
    });
    const auto open = std::find(lines.begin(), lines.end(), "setCurrentProject c");
    // Both must be found before they are compared: a missing opening would be the end iterator,
    // and any event found would then count as coming before it.
    ASSERT_NE(event, lines.end());
    ASSERT_NE(open, lines.end());
    EXPECT_TRUE(event < open);
    EXPECT_EQ(openedAR, 1);
}

TEST_F(ProjectsDragAndMenus, AClickOnAFoldersPreviewAfterAProjectsMenuEntersTheFolder) {
    show();
    // Leaves Alpha as the pressed project. If the folder's menu didn't replace it, the click on
    // the preview would act on Alpha, which the last check rules out by asking that no editor was
    // made.
    ASSERT_TRUE(screen->contextMenuConfiguration(row("Alpha")).has_value());
    QMenu* menu = rightClick(row("[Plans]"));
    ASSERT_NE(menu, nullptr);
    auto* preview = menu->findChild<QWidgetAction*>(QStringLiteral("preview"));
    ASSERT_NE(preview, nullptr);
    auto* shown = menu->findChild<ProjectPreviewViewController*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), QSize(165, 165));
    // The action's geometry is in the menu's own coordinates, so the tap goes to the menu and not
    // to the preview widget.
    toolkit::testing::tap(menu, menu->actionGeometry(preview).center());
    settle();
    EXPECT_EQ(screen->currentFolder(), "Plans");
    EXPECT_EQ(editorMade.data(), nullptr);
}

} // namespace
} // namespace projects::testing
