// The screenshot harness's catalogue browser: the header in its title, search and
// category modes; an object cell (VR and new badges), a material cell (identifier, VR
// badge, delete button), a category cell and the grid's footer; and the container screen
// with its browser view open.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BrowserCell.h"
#include "GUI/EditorPanels/BrowserFooter.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/BrowserViewController.h"
#include "GUI/EditorPanels/ObjCell.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/EditorPanels/TextureCell.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr int kSampleSpacing = 16;
constexpr int kSampleHeaderWidth = 320;
constexpr int kSampleCellSide = 100;
// Three cells of 100 and the two gaps of 16 between them make 332, so the footer is exactly as
// wide as the row of cells above it.
constexpr int kSampleFooterWidth = 3 * kSampleCellSide + 2 * kSampleSpacing;

// A picture standing for a thumbnail: a soft two-tone square.
QImage sampleThumbnail(const QColor& top, const QColor& bottom) {
    QImage image(kSampleCellSide * 2, kSampleCellSide * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the fill is what gives the lower half its
    // colour. The loop then overwrites rows 0 to 99 of the 200 with the top colour.
    image.fill(bottom);
    for (int y = 0; y < image.height() / 2; ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, top);
    // With a ratio of 2 the 200 by 200 pixels count as 100 by 100 in layout units, the side of a
    // sample cell.
    image.setDevicePixelRatio(2);
    return image;
}

// Builds one header at the gallery's width. The height is read from sizeHint() last, after the
// title and the mode are in place, so the fixed size is taken from the header as it will be shown.
BrowserHeader* sampleHeader(QWidget* parent, int mode, const QString& title, bool isRoot) {
    auto* header = new BrowserHeader(parent);
    header->configureTitle(title, isRoot, true);
    header->setHeaderMode(mode);
    header->setFixedSize(kSampleHeaderWidth, header->sizeHint().height());
    return header;
}

// Stacks one header per mode in a column. The equal stretches at the two ends share the spare
// height and keep the group centred vertically.
class HeaderSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("BrowserHeaderSample"));
        paintSampleBackground(*this);
        auto* column = new QVBoxLayout(this);
        column->setSpacing(kSampleSpacing);
        column->addStretch();
        column->addWidget(sampleHeader(this, BrowserHeader::kTitleMode, QStringLiteral("Living room"), false),
                          0, Qt::AlignHCenter);
        column->addWidget(sampleHeader(this, BrowserHeader::kSearchMode, QString(), true), 0,
                          Qt::AlignHCenter);
        column->addWidget(sampleHeader(this, BrowserHeader::kCategoryMode, QStringLiteral("Furniture"), true),
                          0, Qt::AlignHCenter);
        column->addStretch();
    }
};

// Shows the cells side by side with the footer beneath. Each cell is filled by hand through its
// accessors, and no core is lent here, unlike in the browser sample further down.
class CellsSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("CatalogueCellsSample"));
        paintSampleBackground(*this);

        auto* object = new ObjCell(this);
        object->setFixedSize(kSampleCellSide, kSampleCellSide);
        object->objectImageView()->setImage(
            sampleThumbnail(QColor(0xe8, 0xe2, 0xd8), QColor(0x6b, 0x8f, 0xb8)));
        // The badges are shown explicitly, one by one. Calling show() on a child whose parent is
        // not yet visible is enough: Qt displays it when the parent appears.
        object->vrImageView()->show();
        object->newObjectLabel()->show();

        auto* texture = new TextureCell(this);
        texture->setFixedSize(kSampleCellSide, kSampleCellSide);
        texture->imageView()->setImage(sampleThumbnail(QColor(0xb5, 0x83, 0x4f), QColor(0x9a, 0x6c, 0x3e)));
        texture->titleLabel()->setText(QStringLiteral("Parquet_03"));
        texture->titleLabel()->show();
        texture->vrImageView()->show();
        texture->deleteButton()->show();

        auto* category = new BrowserCell(this);
        category->setFixedSize(kSampleCellSide, kSampleCellSide);
        category->text()->setText(QStringLiteral("Living room"));
        // The icon is chosen by the category name passed here and not by the label's text, which
        // is why the two strings can differ.
        category->setIconForCategory(QStringLiteral("Salon"));

        auto* footer = new BrowserFooter(this);
        footer->setFixedSize(kSampleFooterWidth, BrowserFooter::kHeight);

        // The row is created without a parent because addLayout() below hands it to the column.
        // The column is the layout installed on the controller, and a widget can have just one of
        // those.
        auto* row = new QHBoxLayout();
        row->setSpacing(kSampleSpacing);
        row->addStretch();
        row->addWidget(object);
        row->addWidget(texture);
        row->addWidget(category);
        row->addStretch();
        auto* column = new QVBoxLayout(this);
        column->setSpacing(kSampleSpacing);
        column->addStretch();
        column->addLayout(row);
        column->addWidget(footer, 0, Qt::AlignHCenter);
        column->addStretch();
    }
};

// The container's bar reads the core's edition mode when a tool is toggled.
class BrowserSampleCore : public bindings::Application {
public:
    BrowserSampleCore() : bindings::Application(NoCore{}) {}
    // The answer is fixed, so toggling a tool on the bar finds the plan mode each time it asks.
    bindings::EditionModeState getEditionModeState() override { return bindings::EditionModeState::ePlan; }
};

// The registration is constructed during static initialisation, but the screen is built inside the
// lambda, when it is called with a window. That delay matters because a QWidget must not be
// created before the QApplication exists.
const toolkit::ScreenRegistry::SampleRegistration
    kHeaderSample(QStringLiteral("EditorPanels.BrowserHeader"),
                  [](toolkit::Window& window) { window.setRootViewController(new HeaderSample()); });

const toolkit::ScreenRegistry::SampleRegistration
    kCellsSample(QStringLiteral("EditorPanels.CatalogueCells"),
                 [](toolkit::Window& window) { window.setRootViewController(new CellsSample()); });

const toolkit::ScreenRegistry::SampleRegistration
    kBrowserSample(QStringLiteral("EditorPanels.BrowserViewController"), [](toolkit::Window& window) {
        // Held as a local to the end of the lambda, so the loan spans both the loading of the view
        // and the toggling of the button.
        SampleCoreLoan<BrowserSampleCore> loan(std::make_unique<BrowserSampleCore>());
        auto* screen = new BrowserViewController();
        window.setRootViewController(screen);
        // Forces the load now instead of leaving it to the first showing, so that it happens
        // during the loan and before browserView() and toolBar() are used.
        screen->loadViewIfNeeded();
        paintSampleBackground(*screen);
        auto* header = new BrowserHeader(screen->browserView());
        header->configureTitle(QStringLiteral("Furniture"), true, true);
        header->setHeaderMode(BrowserHeader::kCategoryMode);
        // Opened by its objects button, the slide already over.
        ToolBarButton* objects = screen->toolBar()->objectsButton();
        // Stands for a user's click in two steps: the bar marks the button first, then the screen
        // is told of the tap directly.
        screen->toolBar()->toggleButton(objects);
        screen->didTapObjectsButton(objects);
        // A screenshot must not catch the panel halfway. The running animation is stopped, then
        // the shown width is set straight to the value held by the width constraint.
        toolkit::Animator::shared().stop(screen);
        screen->setShownBrowserWidth(screen->browserViewWidthConstraint()->constant());
        // The header is in no layout here, so it is placed by hand. This comes after the browser's
        // width is settled, because the width is read once and this code does not update it later.
        header->setGeometry(0, 0, screen->browserView()->width(), header->sizeHint().height());
    });

} // namespace

} // namespace editorpanels
