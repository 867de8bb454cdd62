// The screenshot harness's samples of the contextual panels over the plan's grey: the
// small menu of a selected wall (icons only) with the thickness slider beside it, and the
// full menu (icons and titles) of a selected room with the rename field open.
#include <QPalette>
#include <cstdio>
#include <memory>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/ContextualButton.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/EditorPanels/SliderView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr int kSampleSmallMenuWidth = 60;
constexpr int kSampleFullMenuWidth = 200;
constexpr int kSampleSliderGap = 3;
constexpr int kSampleTop = 80;

// Metres, to agree with the "m" that the sample core's localizeDimensions() writes.
class PanelsSampleSettings : public bindings::Settings {
public:
    bool getInMeters() override { return true; }
};

// Stands for the selected element: a wall 0.2 thick for the small menu's slider, and a room name
// that the full menu's sample copies into the rename field.
class PanelsSampleMenu : public bindings::ContextualMenuInterface {
public:
    float wallThickness() override { return 0.2f; }
    std::string name() override { return "Salon"; }
};

// What the panels read from the core as they are built, answered without one.
class PanelsSampleCore : public bindings::Application {
public:
    PanelsSampleCore() : bindings::Application(NoCore{}) {}
    bindings::Settings& getSettings() override { return settings_; }
    bindings::ContextualMenuInterface& getContextualMenuInterface() override { return menu_; }
    // Writes two decimals and ignores the flag, so 0.2 becomes "0.20 m". snprintf never writes
    // past the 32 bytes: a longer text would be cut to 31 characters and its terminator.
    std::string localizeDimensions(float meters, bool) override {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f m", static_cast<double>(meters));
        return text;
    }

private:
    // The two getters return references to these members, so what they return is valid only as
    // long as this core lives.
    PanelsSampleSettings settings_;
    PanelsSampleMenu menu_;
};

// One class serves both samples, with full_ choosing the variant. viewDidLoad() builds the panels
// during the loan and works out the menu's height; layoutSubviews() then places whatever was
// built, at each layout pass.
class ContextualPanelsSample : public toolkit::ViewController {
public:
    explicit ContextualPanelsSample(bool full) : full_(full) {}

protected:
    void viewDidLoad() override {
        setObjectName(full_ ? QStringLiteral("ContextualMenuFull") : QStringLiteral("ContextualMenu"));
        paintSampleBackground(*this);

        // The panels are built only while a core answers; the harness has none of its own.
        SampleCoreLoan<PanelsSampleCore> loan(std::make_unique<PanelsSampleCore>());
        shell::AppGlobals& globals = shell::AppGlobals::shared();

        menu_ = new ContextualMenu(this);
        menu_->setSuperViewController(this);
        // Collects the buttons this variant reveals. The list serves two purposes below: each
        // button in it is shown, and their number gives the menu's height.
        QList<ContextualButton*> shown;
        if (full_) {
            shown = {menu_->renameButton(), menu_->ceilingButton(), menu_->resetColorButton(),
                     menu_->deleteButton()};
            // Widened as the editor widens it.
            menu_->setMenuState(MenuState::full);
            // The cast is unchecked, so it relies on the menu's view being a StyledView.
            static_cast<toolkit::StyledView*>(menu_->view())->setCornerRadius(ContextualMenu::kCornerRadius);
            // Runs over all of the menu's buttons, not just the four being shown, so the hidden
            // ones get the same inset.
            for (ContextualButton* button : menu_->buttons())
                button->imageViewLeftConstraint().setConstant(ContextualMenu::kFullImageInset);
            rename_ = new RenameView(this);
            // The name is read through the shared globals, so this has to come before the core is
            // given back.
            rename_->textField()->setText(
                QString::fromStdString(globals.app()->getContextualMenuInterface().name()));
        } else {
            shown = {menu_->wallDimensionButton(), menu_->thicknessButton(), menu_->heightButton(),
                     menu_->angleButton(),         menu_->showButton(),      menu_->deleteButton()};
            // Selected to match the slider beside the menu, which is opened in thickness mode.
            menu_->thicknessButton()->setSelected(true);
            slider_ = new SliderView(this);
            slider_->setSliderMode(SliderMode::thickness);
            slider_->setRange(SliderMode::thickness);
            // Comes last, once the mode and the range are set, and while the core is still lent.
            slider_->refreshValue();
        }
        for (ContextualButton* button : shown) button->show();
        // One button height per shown button, plus 1: the full menu is 4 * kHeight + 1 high and
        // the small one 6 * kHeight + 1. A button added to the list makes the menu taller with no
        // other change.
        height_ = static_cast<int>(shown.size()) * ContextualButton::kHeight + 1;

        loan.giveBack();
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        // Until viewDidLoad() has built the menu there is nothing to place, and the other panels
        // are positioned from the menu's left edge.
        if (!menu_) return;
        const int width = full_ ? kSampleFullMenuWidth : kSampleSmallMenuWidth;
        // Keeps the menu against the right edge. In a screen 1000 wide the small menu starts at
        // 1000 - 60 = 940 and the slider ends 3 before it; the full menu starts at 800, and a
        // rename field 180 wide goes at 800 - 20 - 180 = 600.
        menu_->setGeometry(this->width() - width, kSampleTop, width, height_);
        if (!full_) menu_->updateLayout();
        if (slider_)
            slider_->setGeometry(
                QRect(QPoint(menu_->x() - kSampleSliderGap - SliderView::kPanelSize.width(), kSampleTop),
                      SliderView::kPanelSize));
        if (rename_) {
            const QSize size = rename_->sizeHint();
            rename_->setGeometry(QRect(QPoint(menu_->x() - 20 - size.width(), kSampleTop), size));
        }
    }

private:
    bool full_;
    // Set at the end of viewDidLoad() from the number of shown buttons, and read at each layout
    // pass.
    int height_ = 0;
    ContextualMenu* menu_ = nullptr;
    // After loading, exactly one of slider_ and rename_ is set, depending on full_;
    // layoutSubviews() tests each before placing it.
    SliderView* slider_ = nullptr;
    RenameView* rename_ = nullptr;
};

// Both registrations build the same controller; the flag alone separates the small menu from the
// full one.
const toolkit::ScreenRegistry::SampleRegistration
    kContextualSmall(QStringLiteral("EditorPanels.ContextualMenu"), [](toolkit::Window& window) {
        window.setRootViewController(new ContextualPanelsSample(false));
    });
const toolkit::ScreenRegistry::SampleRegistration
    kContextualFull(QStringLiteral("EditorPanels.ContextualMenuFull"), [](toolkit::Window& window) {
        window.setRootViewController(new ContextualPanelsSample(true));
    });

} // namespace

} // namespace editorpanels
