// The screenshot harness's samples of the editor's bars, over the plan's grey: the tool
// bar, the edit bar, the tool-edit bar and the view bar as they start in the plan with
// nothing chosen, and as they look in the 3D view with a tool chosen, switches on and a
// history to undo.
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <memory>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr int kToolBarWidth = 350;
constexpr int kToolBarHeight = 56;
constexpr int kSmallBarLength = 89;
constexpr int kSwitchBarLength = 133;
constexpr int kBarSide = 44;
constexpr int kBarsSpacing = 24;

// What the bars read from the core as they are built, answered without one.
class SampleCore : public bindings::Application {
public:
    explicit SampleCore(bool chosen) : bindings::Application(NoCore{}), chosen_(chosen) {}
    bindings::EditionModeState getEditionModeState() override {
        return chosen_ ? bindings::EditionModeState::e3D : bindings::EditionModeState::ePlan;
    }
    bool isUndoable() override { return chosen_; }
    bool isRedoable() override { return false; }
    bool getSnap() override { return chosen_; }
    bool getWallCotationsDisplayed() override { return false; }
    bool getMultiSelection() override { return chosen_; }
    std::int32_t currentStoreyIndex() override { return chosen_ ? 1 : 0; }
    std::int32_t storeyCount() override { return 2; }

private:
    bool chosen_;
};

class BarsSample : public toolkit::ViewController {
public:
    explicit BarsSample(bool chosen) : chosen_(chosen) {}

protected:
    void viewDidLoad() override {
        setObjectName(chosen_ ? QStringLiteral("EditorBarsChosen") : QStringLiteral("EditorBars"));
        paintSampleBackground(*this);

        // The bars are built only while a core answers; the harness has none of its own.
        SampleCoreLoan<SampleCore> loan(std::make_unique<SampleCore>(chosen_));

        auto* toolBar = new ToolBar(this);
        toolBar->setFixedSize(kToolBarWidth, kToolBarHeight);
        auto* editBar = new EditBar(this);
        editBar->setFixedSize(kSmallBarLength, kBarSide);
        auto* toolEditBar = new ToolEditBar(this);
        toolEditBar->setFixedSize(kSwitchBarLength, kBarSide);
        auto* viewBar = new ViewBar(this);
        viewBar->setFixedSize(kBarSide, kSwitchBarLength);
        if (chosen_) toolBar->toggleButton(toolBar->roomButton());

        loan.giveBack();

        auto* row = new QHBoxLayout();
        row->setSpacing(kBarsSpacing);
        row->addStretch();
        row->addWidget(editBar, 0, Qt::AlignTop);
        row->addWidget(toolEditBar, 0, Qt::AlignTop);
        row->addWidget(viewBar, 0, Qt::AlignTop);
        row->addStretch();

        auto* column = new QVBoxLayout(this);
        column->setSpacing(kBarsSpacing);
        column->addStretch();
        column->addWidget(toolBar, 0, Qt::AlignHCenter);
        column->addLayout(row);
        column->addStretch();
    }

private:
    bool chosen_;
};

const toolkit::ScreenRegistry::SampleRegistration
    kBars(QStringLiteral("EditorPanels.Bars"),
          [](toolkit::Window& window) { window.setRootViewController(new BarsSample(false)); });
const toolkit::ScreenRegistry::SampleRegistration
    kBarsChosen(QStringLiteral("EditorPanels.BarsChosen"),
                [](toolkit::Window& window) { window.setRootViewController(new BarsSample(true)); });

} // namespace

} // namespace editorpanels
