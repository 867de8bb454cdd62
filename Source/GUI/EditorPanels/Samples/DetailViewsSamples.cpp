// The screenshot harness's detail views: the material detail with its swatch row (a
// tinted thumbnail, a favourite, swatch 1 selected), on a stand-in core; and the object
// detail over the real core, its preview drawing a shipped model (GL).
#include <QPainter>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/SampleCore.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/EditorPanels/ColorControl.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/DetailTextureView.h"
#include "GUI/EditorPanels/DetailView.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr int kSampleDetailWidth = 340;
constexpr int kSampleDetailHeight = 520;
constexpr int kSampleThumbnailSide = 200;
constexpr const char* kSampleObject = "canape_001";

// Planks in mid greys, a picture standing for a material's thumbnail (the overlay colour
// shows best on mid tones).
QImage samplePlanks() {
    QImage image(kSampleThumbnailSide * 2, kSampleThumbnailSide * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x8c, 0x86, 0x7c));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x5a, 0x54, 0x4c), 3));
    for (int y = 0; y < image.height(); y += 50) painter.drawLine(0, y, image.width(), y);
    for (int row = 0; row * 50 < image.height(); ++row) {
        const int x = (row % 2 == 0) ? 120 : 280;
        painter.drawLine(x, row * 50, x, row * 50 + 50);
    }
    painter.end();
    image.setDevicePixelRatio(2);
    return image;
}

// A terracotta chosen last, then the yellow every core starts with.
const bindings::Rgb kSampleTerracotta{0.75f, 0.44f, 0.29f};

// The material detail reads the preferred colours.
class MaterialSampleCore : public bindings::Application {
public:
    MaterialSampleCore() : bindings::Application(NoCore{}) {
        setPreferedOverlayColors({kSampleTerracotta, {1.0f, 1.0f, 0.0f}});
    }
};

class MaterialDetailSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("DetailTextureViewSample"));
        paintSampleBackground(*this);
        SampleCoreLoan<MaterialSampleCore> loan(std::make_unique<MaterialSampleCore>());
        auto* detail = new DetailTextureView(this);
        detail->setFixedSize(kSampleDetailWidth, kSampleDetailHeight);
        detail->setHeaderTitle(QStringLiteral("Floors"));
        detail->titleLabel()->setText(QStringLiteral("Oak planks"));
        const QColor tint = ColorControl::toQColor(kSampleTerracotta);
        detail->imageView()->setImage(toolkit::ImageOps::colorized(samplePlanks(), tint));
        detail->favoriteButton()->setSymbol(QString::fromLatin1(DetailTextureView::kStarFillSymbol));
        detail->colorView()->swatches().at(1)->setSelected(true);
        auto* column = new QVBoxLayout(this);
        column->addStretch();
        column->addWidget(detail, 0, Qt::AlignHCenter);
        column->addStretch();
    }
};

std::optional<bindings::ObjectInformation> sampleObject() {
    bindings::DatabaseManager& database = shell::AppGlobals::shared().app()->getDatabaseManager();
    for (bool byRoom : {true, false})
        for (const bindings::CategoryInformation& category : database.getSubCategories("objects", byRoom))
            for (const bindings::ObjectInformation& object :
                 database.getObjectsFromCategory(category.getId()))
                if (object.getId() == kSampleObject) return object;
    return std::nullopt;
}

class ObjectDetailSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("DetailViewSample"));
        paintSampleBackground(*this);
        const std::optional<bindings::ObjectInformation> object = sampleObject();
        if (!object) throw std::runtime_error(std::string("the catalogue lists no ") + kSampleObject);
        auto* detail = new DetailView(this);
        detail->setFixedSize(kSampleDetailWidth, kSampleDetailHeight);
        detail->configure(*object);
        auto* column = new QVBoxLayout(this);
        column->addStretch();
        column->addWidget(detail, 0, Qt::AlignHCenter);
        column->addStretch();
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kMaterialDetailSample(QStringLiteral("EditorPanels.DetailTextureView"), [](toolkit::Window& window) {
        window.setRootViewController(new MaterialDetailSample());
    });

const toolkit::ScreenRegistry::SampleRegistration kObjectDetailSample(
    QStringLiteral("EditorPanels.DetailView"),
    [](toolkit::Window& window) {
        shell::makeSampleCore();
        window.setRootViewController(new ObjectDetailSample());
    },
    // The desktop only: the harness simulates two pixels per point on a screen of one, so
    // the preview's framebuffer would hold a quarter of the frame drawn for it.
    toolkit::ScreenRegistry::Desktop, true);

} // namespace

} // namespace editorpanels
