/*
 * Checks the cells of the project grid: how thumbnails are loaded, cached and dropped, what
 * selecting changes, how the tutorial project is framed and how a press looks. The fixture puts
 * cells in a real window, and a fake host gives them a cache whose reads wait in a queue until the
 * test drains it. That splits each load into a before and an after that can both be examined. A
 * finished load takes effect only for a project in the app's project manager, so tests list their
 * projects there first. The press test goes through a collection view and mouse events instead of
 * calling the cells directly.
 */
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/FolderCell.h"

#include <QLabel>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>

#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/Projects/CellStyle.h"
#include "GUI/Projects/ProjectCellHost.h"
#include "GUI/Projects/ProjectThumbnailCache.h"
#include "GUI/Projects/ProjectsFooterCollectionView.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/Tests/ProjectsFixture.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace projects {
namespace {

using bindings::testing::FakeProject;
using toolkit::testing::colorAt;
using toolkit::testing::picture;

// Each package's thumbnail is one colour of its own, so a picture tells whose it is.
QColor colourOf(const std::string& path) {
    // The hash picks only the hue; saturation and value are fixed, and with a value of 220 no
    // thumbnail is ever black. The tutorial test relies on that to tell the frame from the
    // picture.
    return QColor::fromHsv(int(qHash(QString::fromStdString(path)) % 360), 200, 220);
}

QImage thumbnailOf(const std::string& path) {
    QImage image(bindings::Project::kBlankThumbnailSide, bindings::Project::kBlankThumbnailSide,
                 QImage::Format_ARGB32_Premultiplied);
    // The colour is opaque, so the premultiplied format stores it unchanged and a pixel read back
    // can be compared exactly.
    image.fill(colourOf(path));
    return image;
}

// Stands in for the browser that owns the cells: it hands out the cache and words the area, so
// that 82 becomes "82 sq".
class FakeHost : public ProjectCellHost {
public:
    ProjectThumbnailCache& thumbnailCache() override { return cache; }
    QString areaText(float squareMeters) override {
        return QStringLiteral("%1 sq").arg(double(squareMeters));
    }

    // Must stay above the cache, which is constructed with a reference to it. Members are built in
    // this order and destroyed in reverse, so the queue is there for the cache's whole life.
    toolkit::FakeWorkQueue queue;
    ProjectThumbnailCache cache{queue, [](const std::string& path) { return thumbnailOf(path); }};
};

class ProjectCellTest : public testing::ProjectsTestApp {
protected:
    void SetUp() override {
        ProjectsTestApp::SetUp();
        root = new toolkit::ViewController();
        window(QSize(600, 400), root);
    }

    // A project the manager lists.
    std::shared_ptr<FakeProject> listed(const std::string& name, float area = 40) {
        auto fake = FakeProject::make("uuid-" + name, name);
        fake->area = area;
        // A cell whose load ends looks for its project among these answers. A project made without
        // this step counts as no longer listed.
        app->projectManager.answers.projects.push_back(fake->project());
        return fake;
    }

    ProjectCell* projectCell() {
        auto* cell = new ProjectCell(root->view());
        // The cell gets its real size and a layout pass before it is configured, because the size
        // of the loaded thumbnail is later compared with the image view's width.
        cell->setGeometry(QRect(QPoint(10, 10), CellStyle::kPreferredSize.toSize()));
        cell->show();
        toolkit::runLayout(cell);
        return cell;
    }

    void configure(ProjectCell* cell, const FakeProject& project, toolkit::IndexPath at = {0, 0}) {
        // The text "info" is a placeholder that differs from any areaText() result, so a test can
        // see whether a finished load has replaced it.
        cell->configure(&host, QString::fromStdString(project.projectName), QStringLiteral("info"), at,
                        QStringLiteral("01 Jan 00:16:40"), project.packagePath);
    }

    static bool shows(const ProjectCell* cell, const std::string& path) {
        // Reads the image held by the view and not the painted widget, so rounded corners and
        // borders cannot change the answer. A cell without an image shows nobody's thumbnail.
        const QImage image = cell->projectImageView()->image();
        return !image.isNull() && image.pixelColor(0, 0).rgb() == colourOf(path).rgb();
    }

    FakeHost host;
    toolkit::ViewController* root = nullptr;
};

// ---- Thumbnails

TEST_F(ProjectCellTest, ACachedThumbnailShowsAtOnceWithoutALoad) {
    auto house = listed("House");
    host.cache.insertThumbnail(house->packagePath, {thumbnailOf(house->packagePath), true});
    ProjectCell* cell = projectCell();
    // The item is 4 and not the default 0, so the index path found in the cache below must have
    // come from this call.
    configure(cell, *house, {0, 4});
    EXPECT_TRUE(shows(cell, house->packagePath));
    EXPECT_EQ(host.queue.pending(), 0u);
    EXPECT_FALSE(cell->loadingIndicator()->isAnimating());
    EXPECT_EQ(host.cache.indexPath(house->packagePath), (toolkit::IndexPath{0, 4}));
}

TEST_F(ProjectCellTest, ALoadedThumbnailIsShownCachedAndBringsTheArea) {
    auto house = listed("House", 82);
    ProjectCell* cell = projectCell();
    configure(cell, *house);
    // Nothing has run yet: the read is only queued, so the cell spins and has no picture.
    EXPECT_TRUE(cell->loadingIndicator()->isAnimating());
    EXPECT_TRUE(cell->projectImageView()->image().isNull());
    // Runs the queued work to its end, so the results can be checked at once without waiting on a
    // thread.
    host.queue.drain();
    EXPECT_TRUE(shows(cell, house->packagePath));
    EXPECT_TRUE(host.cache.containsThumbnail(house->packagePath));
    EXPECT_FALSE(cell->loadingIndicator()->isAnimating());
    EXPECT_EQ(cell->infoLabel()->text(), host.areaText(82));
    EXPECT_FALSE(cell->infoLabel()->isHidden());
    // Scaled to the cell's pixels, not kept at the package's size.
    EXPECT_LE(host.cache.thumbnail(house->packagePath).width(), cell->projectImageView()->width());
}

TEST_F(ProjectCellTest, AnAreaOfZeroHidesTheInfoWhenTheThumbnailArrives) {
    auto empty = listed("Empty", 0);
    ProjectCell* cell = projectCell();
    configure(cell, *empty);
    // The placeholder stays visible until the load ends; the zero area is acted on only when the
    // thumbnail arrives.
    EXPECT_FALSE(cell->infoLabel()->isHidden());
    host.queue.drain();
    EXPECT_TRUE(cell->infoLabel()->isHidden());
}

TEST_F(ProjectCellTest, AThumbnailOfAProjectNoLongerListedChangesNothing) {
    auto gone = FakeProject::make("uuid-gone", "Gone"); // not in the manager's list
    ProjectCell* cell = projectCell();
    configure(cell, *gone);
    host.queue.drain();
    EXPECT_TRUE(cell->projectImageView()->image().isNull());
    EXPECT_FALSE(host.cache.containsThumbnail(gone->packagePath));
    EXPECT_EQ(cell->infoLabel()->text(), QStringLiteral("info"));
}

TEST_F(ProjectCellTest, ACellReusedBeforeItsLoadEndsNeitherShowsNorCachesIt) {
    auto house = listed("House");
    ProjectCell* cell = projectCell();
    configure(cell, *house);
    // Reuse comes between queueing and running, so the drain below meets a load that has already
    // been cancelled.
    cell->beginReuse();
    EXPECT_FALSE(cell->loadingIndicator()->isAnimating());
    host.queue.drain();
    EXPECT_TRUE(cell->projectImageView()->image().isNull());
    EXPECT_FALSE(host.cache.containsThumbnail(house->packagePath));
    // Cancelled before it started: the package was not even read.
    EXPECT_EQ(host.cache.readCount(), 0);
}

// After a sort or a search the same index path shows another project: the first
// project's late picture must not land on the second one's cell.
TEST_F(ProjectCellTest, AnIndexPathGivenToAnotherProjectNeverShowsTheOldPicture) {
    auto first = listed("First");
    auto second = listed("Second");
    host.cache.insertThumbnail(second->packagePath, {thumbnailOf(second->packagePath), true});
    ProjectCell* cell = projectCell();
    // The first project is not cached, so this queues a read. The next call gives the same cell
    // and index path to a project whose picture is ready, leaving the first read outstanding when
    // the queue is drained.
    configure(cell, *first, {0, 0});
    configure(cell, *second, {0, 0});
    ASSERT_TRUE(shows(cell, second->packagePath));
    host.queue.drain();
    EXPECT_TRUE(shows(cell, second->packagePath));
    EXPECT_FALSE(host.cache.containsThumbnail(first->packagePath));
    // The cache still records {0, 0} for the first package, the very path the second one now has.
    // An index path alone therefore cannot tell whose picture belongs in a cell.
    EXPECT_EQ(host.cache.indexPath(first->packagePath), (toolkit::IndexPath{0, 0}));
}

TEST_F(ProjectCellTest, TwoCellsAskingForOnePackageShareOneRead) {
    auto house = listed("House");
    ProjectCell* a = projectCell();
    ProjectCell* b = projectCell();
    // Both requests are made before the drain, so the second arrives while the first is still
    // waiting. One read has to serve both cells, not just the last to ask.
    configure(a, *house, {0, 0});
    configure(b, *house, {0, 1});
    host.queue.drain();
    EXPECT_EQ(host.cache.readCount(), 1);
    EXPECT_TRUE(shows(a, house->packagePath));
    EXPECT_TRUE(shows(b, house->packagePath));
}

// ---- Editing and selection

TEST_F(ProjectCellTest, CheckMarkAndRingOnlyWhileSelecting) {
    struct Case {
        const char* name;
        bool editing;
        bool selected;
    };
    const Case cases[] = {
        {"browsing", false, false},
        {"browsing, selected", false, true},
        {"selecting", true, false},
        {"selecting, selected", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectCell* project = projectCell();
        auto* folder = new FolderCell(root->view());
        struct Parts {
            const char* kind;
            toolkit::CollectionViewCell* cell;
            RoundedImageView* ring;
            RoundedImageView* check;
        };
        const Parts parts[] = {
            {"project", project, project->containerSelectedView(), project->selectedView()},
            {"folder", folder, folder->containerSelectedView(), folder->selectedView()},
        };
        // The editing state is set and applied before any selection, for both kinds of cell, so
        // that setSelected() below already knows whether a mark may show.
        project->setEditing(c.editing);
        project->updateEditingAppearance();
        folder->setEditing(c.editing);
        folder->updateEditingAppearance();
        for (const Parts& p : parts) {
            SCOPED_TRACE(p.kind);
            p.cell->setSelected(c.selected);
            // Visibility follows editing alone, while the mark's image and border need the
            // selection too. "selecting" gives a visible but empty circle with border 0, and
            // "browsing, selected" gives a hidden one that also has no image.
            EXPECT_EQ(!p.check->isHidden(), c.editing);
            EXPECT_EQ(p.ring->backgroundColor(), CellStyle::ringColor(c.editing));
            const bool checked = c.editing && c.selected;
            EXPECT_EQ(!p.check->image().isNull(), checked);
            EXPECT_EQ(p.check->borderWidth(), checked ? CellStyle::kSelectedBorderWidth : 0.0);
            // Deselecting has to take the image away again, or a mark set in the last case would
            // stay on the cell.
            p.cell->setSelected(false);
            EXPECT_TRUE(p.check->image().isNull());
        }
        delete project;
        delete folder;
    }
}

TEST_F(ProjectCellTest, TheDateShowsOnlyWithTheDeveloperFlag) {
    auto house = listed("House");
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        // Set before the cell is made, because the first check reads the label before configure()
        // has run. The label's text is filled in either way; the flag decides only whether it
        // shows.
        shell::AppGlobals::shared().showsCatalogueIds = flag;
        ProjectCell* cell = projectCell();
        EXPECT_EQ(!cell->dateLabel()->isHidden(), flag);
        configure(cell, *house);
        EXPECT_EQ(!cell->dateLabel()->isHidden(), flag);
        EXPECT_EQ(cell->dateLabel()->text(), QStringLiteral("01 Jan 00:16:40"));
    }
}

TEST_F(ProjectCellTest, TheTutorialProjectIsAThickBlackFrameWithoutTexts) {
    struct Case {
        const char* name;
        const char* title;
        std::optional<bool> flag;
        bool highlighted;
    };
    const Case cases[] = {
        {"Tuto while asked", "Tuto", true, true},
        {"Tuto, flag off", "Tuto", false, false},
        {"Tuto, flag absent", "Tuto", std::nullopt, false},
        {"another name", "Tutorial", true, false},
        {"other case", "tuto", true, false},
    };
    const QString key = QString::fromLatin1(ProjectCell::kTutorialKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored, so that "flag absent" really has no key and is a
        // different case from a stored false.
        defaults().remove(key);
        if (c.flag) defaults().setFlag(key, *c.flag);
        auto project = listed(c.title);
        // With the picture already cached the cell is complete after configure(), and the probe
        // below has a coloured thumbnail to hit where there is no black frame.
        host.cache.insertThumbnail(project->packagePath, {thumbnailOf(project->packagePath), true});
        ProjectCell* cell = projectCell();
        configure(cell, *project);
        // The tutorial cell's texts are made transparent rather than hidden, so the colour is what
        // has to be checked.
        const QColor text = c.highlighted ? QColor(Qt::transparent) : QColor(Qt::black);
        EXPECT_EQ(cell->titleLabel()->textColor(), text);
        EXPECT_EQ(cell->infoLabel()->textColor(), text);
        // Probed inside the frame's width, halfway down the thumbnail's left edge.
        const QImage shot = picture(cell->projectImageView());
        const double y = cell->projectImageView()->height() / 2.0;
        // With x one short of the border width, the probe lands near the frame's inner side. A
        // thinner black border would leave the thumbnail's colour there and fail the highlighted
        // case.
        const QColor edge = colorAt(shot, QPointF(ProjectCell::kTutorialBorderWidth - 1, y));
        if (c.highlighted)
            EXPECT_EQ(edge, QColor(Qt::black));
        else
            EXPECT_NE(edge, QColor(Qt::black));
        delete cell;
    }
}

// ---- Press feedback, through a collection view and the mouse

class PressSource : public toolkit::CollectionViewDataSource {
public:
    int numberOfItems(toolkit::CollectionView&, int) override { return 2; }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        // Item 0 is the project and item 1 the folder, the order in which the press test picks
        // them up by index path.
        if (path.item == 0) {
            auto* cell =
                view.dequeueCell<ProjectCell>(QString::fromLatin1(ProjectCell::kReuseIdentifier), path);
            cell->configure(host, QStringLiteral("House"), QString(), path, QString(), project);
            // Set on every dequeue, since a reused cell may still carry the editing state of its
            // last use.
            cell->setEditing(editing);
            cell->updateEditingAppearance();
            return cell;
        }
        auto* cell = view.dequeueCell<FolderCell>(QString::fromLatin1(FolderCell::kReuseIdentifier), path);
        cell->setEditing(editing);
        cell->updateEditingAppearance();
        return cell;
    }

    // Plain pointer and values that the test fills in before handing the source to a grid, because
    // cells are configured with them as soon as the grid asks.
    ProjectCellHost* host = nullptr;
    std::string project;
    bool editing = false;
};

TEST_F(ProjectCellTest, APressShrinksAProjectOnlyWhileBrowsingAndAFolderAlways) {
    auto house = listed("House");
    // A cached thumbnail needs no load, so the indicator is idle before the press and any spinning
    // seen during it comes from the press itself.
    host.cache.insertThumbnail(house->packagePath, {thumbnailOf(house->packagePath), true});
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "selecting" : "browsing");
        PressSource source;
        source.host = &host;
        source.project = house->packagePath;
        source.editing = editing;
        auto* grid = new toolkit::CollectionView(root->view());
        // Both identifiers are registered before the data source is set, as the source dequeues by
        // them when the grid first asks for cells.
        grid->registerCell(QString::fromLatin1(ProjectCell::kReuseIdentifier),
                           [] { return new ProjectCell; });
        grid->registerCell(QString::fromLatin1(FolderCell::kReuseIdentifier), [] { return new FolderCell; });
        grid->collectionLayout().setItemSize(CellStyle::kPreferredSize);
        grid->setDataSource(&source);
        grid->setGeometry(0, 0, 600, 400);
        grid->show();
        settle();
        auto* project = qobject_cast<ProjectCell*>(grid->visibleCell({0, 0}));
        auto* folder = qobject_cast<FolderCell*>(grid->visibleCell({0, 1}));
        // Both casts give null if the grid has not laid its cells out or has made the wrong kind,
        // and the presses below would then dereference null.
        ASSERT_TRUE(project && folder);

        struct Pressed {
            toolkit::StyledView* cell;
            bool shrinks;
        };
        // The project shrinks only in the browsing pass, while the folder shrinks in both.
        for (const Pressed& p : {Pressed{project, !editing}, Pressed{folder, true}}) {
            SCOPED_TRACE(p.cell->objectName().toStdString());
            QWindow* window = p.cell->window()->windowHandle();
            // The events go to the native window, so the cell's centre is converted to window
            // coordinates and Qt finds the target itself, as it would for a real mouse.
            const QPoint at = p.cell->mapTo(p.cell->window(), p.cell->rect().center());
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
            settle();
            EXPECT_DOUBLE_EQ(p.cell->scale(), p.shrinks ? CellStyle::kPressedScale : 1.0);
            if (p.cell == project) {
                // While browsing, the press on a project also starts its indicator; while
                // selecting, it changes neither scale nor indicator.
                EXPECT_EQ(project->loadingIndicator()->isAnimating(), !editing);
            }
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
            settle();
            EXPECT_DOUBLE_EQ(p.cell->scale(), 1.0);
            if (p.cell == project) {
                EXPECT_FALSE(project->loadingIndicator()->isAnimating());
            }
        }
        // The source is a local of this pass, so the grid must let go of it before the pass ends
        // and the next one builds its own.
        grid->setDataSource(nullptr);
        delete grid;
    }
}

TEST_F(ProjectCellTest, TheFooterIsLightOrange) {
    ProjectsFooterCollectionView footer;
    EXPECT_EQ(footer.backgroundColor(), toolkit::Palette::lightOrange().toQColor());
}

} // namespace
} // namespace projects
