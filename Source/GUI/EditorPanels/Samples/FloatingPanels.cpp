// The screenshot harness's gallery of the editor's floating panels over the plan's grey:
// the indoor-area panel hanging from the top (bottom corners rounded) and floating (all
// four), the copy panel holding a thumbnail, and the two dashed edges.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DashBorder.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

// The same gap also serves as the inset of the dashed view's edges, so changing it moves those
// edges as well as the spacing between panels.
constexpr int kFloatingSpacing = 20;
constexpr int kSampleSurfaceWidth = 130;
constexpr int kSampleSurfaceHeight = 40;
constexpr int kSampleCopySide = 100;
constexpr int kSampleDashWidth = 120;
constexpr int kSampleDashHeight = 60;
constexpr float kSampleArea = 42.5f;
constexpr const char* kSampleThumbnail = "contextbar_black_altitude_icon";

// Answers in metres, to agree with the core below, whose area text is written in m² whatever the
// setting.
class FloatingSampleSettings : public bindings::Settings {
public:
    bool getInMeters() override { return true; }
};

// The area the panel reads as it is built, answered without a core.
class FloatingSampleCore : public bindings::Application {
public:
    FloatingSampleCore() : bindings::Application(NoCore{}) {}
    float getIndoorAreaSize() override { return kSampleArea; }
    // One decimal in fixed notation, so the sample's 42.5 reads "42.5 m²".
    std::string localizeAreaSize(float squareMeters) override {
        return QString::number(squareMeters, 'f', 1).toStdString() + " m²";
    }
    // Hands out a reference to a member, valid only while this core lives, which is until the loan
    // is given back.
    bindings::Settings& getSettings() override { return settings_; }

private:
    FloatingSampleSettings settings_;
};

class FloatingSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("EditorPanelsFloating"));
        paintSampleBackground(*this);

        // The loan must come before the two surface views, which read the core in their
        // constructors. If a core is already installed the loan does nothing and the panels read
        // that one instead.
        SampleCoreLoan<FloatingSampleCore> loan(std::make_unique<FloatingSampleCore>());
        auto* hanging = new SurfaceView(this);
        hanging->setFixedSize(kSampleSurfaceWidth, kSampleSurfaceHeight);
        auto* floating = new SurfaceView(this);
        floating->setFixedSize(kSampleSurfaceWidth, kSampleSurfaceHeight);
        // Ends the loan as soon as both panels exist. The loan's destructor calls the same method
        // again at the end of the scope, where it finds nothing lent and does nothing.
        loan.giveBack();
        hanging_ = hanging;
        floating_ = floating;

        auto* copy = new CopyView(this);
        copy->setFixedSize(kSampleCopySide, kSampleCopySide);
        copy->imageView()->setImage(toolkit::ImageStore::shared().image(
            QString::fromLatin1(kSampleThumbnail), QSizeF(kSampleCopySide, kSampleCopySide),
            toolkit::DeviceProfile::current().scale()));

        auto* dash = new DashBorder(this);
        dash->setFixedSize(kSampleDashWidth, kSampleDashHeight);
        // With the constants above the edges fall at x = 120 - 20 = 100 and y = 60 - 20 = 40,
        // inside the view's own 120 by 60 so that both can be seen.
        dash->setMaxX(kSampleDashWidth - kFloatingSpacing);
        dash->setMaxY(kSampleDashHeight - kFloatingSpacing);

        auto* surfaces = new QHBoxLayout();
        surfaces->setSpacing(kFloatingSpacing);
        surfaces->addStretch();
        surfaces->addWidget(hanging);
        surfaces->addWidget(floating);
        surfaces->addStretch();
        // Built with the page as parent, so it becomes the page's layout; the row of surfaces
        // passes to it through addLayout. The stretches at both ends keep the group centred.
        auto* column = new QVBoxLayout(this);
        column->setSpacing(kFloatingSpacing);
        column->addStretch();
        column->addLayout(surfaces);
        column->addWidget(copy, 0, Qt::AlignHCenter);
        column->addWidget(dash, 0, Qt::AlignHCenter);
        column->addStretch();
    }

    // The corners are set after layout rather than in viewDidLoad, so this choice is applied again
    // at each pass. The pointers are null until viewDidLoad has run, hence the tests.
    void viewDidLayoutSubviews() override {
        // One of each corner style, whatever the device.
        if (hanging_) hanging_->roundCorners(SurfaceView::kBottomCorners);
        if (floating_) floating_->roundCorners(toolkit::StyledView::AllCorners);
    }

private:
    QPointer<SurfaceView> hanging_;
    QPointer<SurfaceView> floating_;
};

// Registers during static initialisation, but the screen is created inside the callback, since
// widgets cannot be made before the application object exists.
const toolkit::ScreenRegistry::SampleRegistration
    kFloating(QStringLiteral("EditorPanels.Floating"),
              [](toolkit::Window& window) { window.setRootViewController(new FloatingSample()); });

} // namespace

} // namespace editorpanels
