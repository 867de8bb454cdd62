// The screenshot harness's gallery of the editor's small controls over the plan's grey:
// the camera bar in the aerial camera and in the visit, the directional pad, the speed
// toggles (one chosen), the plan's scale and the message panel.
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <memory>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SpeedButton.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr int kControlsSpacing = 20;
constexpr int kGalleryPadSide = 100;
constexpr int kGallerySpeedWidth = 60;
constexpr int kGallerySpeedHeight = 30;
constexpr int kGalleryScaleWidth = 320;
constexpr int kGalleryInfoWidth = 280;
constexpr int kGalleryInfoHeight = 44;
// The scale's unit, as the ScaleControl keeps it once the lent core is gone.
constexpr float kSampleUnit = 30.0f;

class ControlsSampleSettings : public bindings::Settings {
public:
    bool getInMeters() override { return true; }
};

// What the controls read from the core as they are built, answered without one.
class ControlsSampleCore : public bindings::Application {
public:
    ControlsSampleCore() : bindings::Application(NoCore{}) {}
    bindings::PerspectiveCameraState getPerspectiveCameraState() override { return camera; }
    float getPixelsPerUnit() override { return kSampleUnit; }
    float devicePixelRatio() override { return 1.0f; }
    bindings::Settings& getSettings() override { return settings_; }

    bindings::PerspectiveCameraState camera = bindings::PerspectiveCameraState::eAerial;

private:
    ControlsSampleSettings settings_;
};

class ControlsSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("EditorPanelsControls"));
        paintSampleBackground(*this);

        // The controls are built only while a core answers; the harness has none of its own.
        SampleCoreLoan<ControlsSampleCore> loan(std::make_unique<ControlsSampleCore>());
        ControlsSampleCore* lent = loan.lent();

        auto* aerial = new CameraView(this);
        aerial->setFixedSize(2 * CameraView::kButtonSide + 1, CameraView::kButtonSide);
        if (lent) lent->camera = bindings::PerspectiveCameraState::eVisit;
        auto* visit = new CameraView(this);
        visit->setFixedSize(2 * CameraView::kButtonSide + 1, CameraView::kButtonSide);
        auto* pad = new DirectionalPad(this);
        pad->setFixedSize(kGalleryPadSide, kGalleryPadSide);
        auto* slow = new SpeedButton(QStringLiteral("x1"), this);
        slow->setFixedSize(kGallerySpeedWidth, kGallerySpeedHeight);
        auto* fast = new SpeedButton(QStringLiteral("x60"), this);
        fast->setFixedSize(kGallerySpeedWidth, kGallerySpeedHeight);
        fast->setSelected(true);
        auto* scale = new ScaleView(this);
        scale->setFixedSize(kGalleryScaleWidth, ScaleView::kLabelHeight + ScaleView::kBarHeight);
        scale->updateScale();
        auto* info = new InfoView(this);
        info->setFixedSize(kGalleryInfoWidth, kGalleryInfoHeight);
        info->label()->setText(QStringLiteral("Wall added"));

        loan.giveBack();

        auto* cameras = new QHBoxLayout();
        cameras->setSpacing(kControlsSpacing);
        cameras->addStretch();
        cameras->addWidget(aerial);
        cameras->addWidget(visit);
        cameras->addStretch();
        auto* speeds = new QHBoxLayout();
        speeds->setSpacing(kControlsSpacing);
        speeds->addStretch();
        speeds->addWidget(slow);
        speeds->addWidget(fast);
        speeds->addStretch();

        auto* column = new QVBoxLayout(this);
        column->setSpacing(kControlsSpacing);
        column->addStretch();
        column->addLayout(cameras);
        column->addWidget(pad, 0, Qt::AlignHCenter);
        column->addLayout(speeds);
        column->addWidget(scale, 0, Qt::AlignHCenter);
        column->addWidget(info, 0, Qt::AlignHCenter);
        column->addStretch();
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kControls(QStringLiteral("EditorPanels.Controls"),
              [](toolkit::Window& window) { window.setRootViewController(new ControlsSample()); });

} // namespace

} // namespace editorpanels
