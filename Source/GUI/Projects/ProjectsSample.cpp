// The projects blocks' sample for the screenshot harness ("ProjectsBlocks"): the header in
// its four states (root and folder, browsing and selecting) and the project and folder
// cells, each normal, selecting and selected.

#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <vector>

#include "GUI/Projects/FolderCell.h"
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/ProjectCellHost.h"
#include "GUI/Projects/ProjectHeader.h"
#include "GUI/Projects/ProjectThumbnailCache.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace projects {

namespace {

// Lays out the projects screen's building blocks on one page, without the screen itself.
// viewDidLoad creates the headers and cells, deriving each one's state from its loop index, and
// layoutSubviews places them: headers stacked from the top, cells flowing in rows below. The
// project cells share one host, whose cache already holds the drawn picture before a cell is
// configured.
constexpr double kSampleHeaderHeight = 56;
constexpr double kSampleCellWidth = 110;
constexpr double kSampleCellHeight = 140;
constexpr double kSampleSpacing = 8;
// Only a key here: the host stores the picture under it and the cells are configured with it, so
// both must use the same text.
const char* const kSamplePath = "/projects/Sample house.vmra";

// A drawn house on a sky, standing in for a package's thumbnail.
QImage sampleThumbnail() {
    QImage image(355, 355, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(196, 224, 247));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted back to front: the wall reaches y 280, over the ground that starts at 260, and the
    // door ends level with the wall.
    painter.fillRect(QRectF(0, 260, 355, 95), QColor(126, 186, 104));
    painter.fillRect(QRectF(90, 160, 175, 120), QColor(240, 232, 214));
    QPainterPath roof;
    // The roof sticks out 20 pixels on both sides of the wall (x 90 to 265) and overlaps its top
    // by 5, leaving no gap.
    roof.moveTo(70, 165);
    roof.lineTo(177.5, 80);
    roof.lineTo(285, 165);
    roof.closeSubpath();
    painter.fillPath(roof, QColor(190, 76, 60));
    painter.fillRect(QRectF(160, 215, 35, 65), QColor(110, 80, 60));
    return image;
}

class SampleHost : public ProjectCellHost {
public:
    // Marked as full size, so the cache accepts the picture for a cell of whatever size instead of
    // counting it as too small.
    SampleHost() { cache_.insertThumbnail(kSamplePath, {sampleThumbnail(), true}); }
    ProjectThumbnailCache& thumbnailCache() override { return cache_; }
    QString areaText(float squareMeters) override { return QString::number(double(squareMeters)); }

private:
    // Declared before the cache, which keeps using the queue and must be destroyed first.
    toolkit::FakeWorkQueue queue_;
    ProjectThumbnailCache cache_{queue_};
};

class ProjectsBlocksSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        auto* root = view();
        // Without this Qt would not paint the palette's window colour behind the blocks.
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        root->setPalette(palette);

        // The index encodes the state: 0 and 1 are the root, 2 and 3 a folder, and the odd ones
        // are selecting.
        for (int i = 0; i < 4; ++i) {
            auto* header = new ProjectHeader(root);
            const bool inFolder = i >= 2;
            const bool selecting = i % 2 == 1;
            // As the browser does: the folder's name goes in its navigation bar, not here.
            header->setCollectionMode(inFolder ? CollectionMode::folder : CollectionMode::project, QString());
            header->setEditing(selecting);
            if (selecting)
                header->updateSelectionButtons(inFolder ? HeaderSelection::singleProjectInFolder
                                                        : HeaderSelection::singleProject);
            headers_.push_back(header);
        }
        for (int i = 0; i < 3; ++i) {
            auto* cell = new ProjectCell(root);
            cell->configure(&host_, QStringLiteral("Sample house"), QStringLiteral("82 m²"), {0, i},
                            QString(), kSamplePath);
            // Cell 0 is normal, 1 is selecting, 2 is selecting and selected; the folder cells
            // below follow the same scheme.
            cell->setEditing(i > 0);
            cell->updateEditingAppearance();
            cell->setSelected(i == 2);
            cells_.push_back(cell);
        }
        for (int i = 0; i < 3; ++i) {
            auto* cell = new FolderCell(root);
            cell->titleLabel()->setText(QStringLiteral("Attic"));
            cell->setEditing(i > 0);
            cell->updateEditingAppearance();
            cell->setSelected(i == 2);
            cells_.push_back(cell);
        }
    }

    // Starts again from the top at each pass, so it can run after every resize. Four headers of 56
    // plus 2 end at y 232, and the first row of cells starts at 240.
    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        double y = 0;
        for (ProjectHeader* header : headers_) {
            header->setGeometry(QRectF(0, y, width(), kSampleHeaderHeight).toRect());
            // Runs after the geometry is set, so that the header arranges its content for the new
            // size.
            toolkit::runLayout(header);
            y += kSampleHeaderHeight + 2;
        }
        double x = kSampleSpacing;
        y += kSampleSpacing;
        for (QWidget* cell : cells_) {
            // In a view 375 wide, cells start at x 8, 126 and 244; a fourth at 362 would end at
            // 472, so it wraps to y 388.
            if (x + kSampleCellWidth > width()) {
                x = kSampleSpacing;
                y += kSampleCellHeight + kSampleSpacing;
            }
            cell->setGeometry(QRectF(x, y, kSampleCellWidth, kSampleCellHeight).toRect());
            toolkit::runLayout(cell);
            x += kSampleCellWidth + kSampleSpacing;
        }
    }

private:
    SampleHost host_;
    // Neither list owns its widgets: they are children of the root view, and the lists only keep
    // them in layout order.
    std::vector<ProjectHeader*> headers_;
    std::vector<QWidget*> cells_;
};

const toolkit::ScreenRegistry::SampleRegistration
    kProjectsBlocksSample(QStringLiteral("ProjectsBlocks"), [](toolkit::Window& window) {
        window.setRootViewController(new ProjectsBlocksSample());
    });

} // namespace

} // namespace projects
