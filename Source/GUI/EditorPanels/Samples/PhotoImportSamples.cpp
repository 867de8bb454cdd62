// The screenshot harness's photo import views: the photo view filling the screen over the
// test camera's frame (the back camera's green), and the material grid's import bar at
// the top of the plan's grey.
#include <memory>

#include "GUI/EditorPanels/ImportTextureView.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/EditorPanels/TakePhotoView.h"
#include "GUI/Toolkit/FakeCameraService.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr int kSampleImportBarHeight = 60;

class TakePhotoSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("EditorPanelsTakePhoto"));
        auto* photoView = new TakePhotoView(std::make_unique<toolkit::FakeCameraService>(), this);
        toolkit::pinEdges(photoView, this);
        photoView->setupCameras();
    }
};

class ImportTextureSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("EditorPanelsImportTexture"));
        paintSampleBackground(*this);
        bar_ = new ImportTextureView(this);
    }

    void viewDidLayoutSubviews() override {
        if (bar_) bar_->setGeometry(0, 0, width(), kSampleImportBarHeight);
    }

private:
    QPointer<ImportTextureView> bar_;
};

const toolkit::ScreenRegistry::SampleRegistration
    kTakePhotoSample(QStringLiteral("EditorPanels.TakePhoto"),
                     [](toolkit::Window& window) { window.setRootViewController(new TakePhotoSample()); });

const toolkit::ScreenRegistry::SampleRegistration
    kImportTextureSample(QStringLiteral("EditorPanels.ImportTexture"), [](toolkit::Window& window) {
        window.setRootViewController(new ImportTextureSample());
    });

} // namespace

} // namespace editorpanels
