// The spotlight showcase over a plain panel, for the screenshot harness: a bar of buttons
// at the top and another at the bottom, one of which is the target, with a title skip
// button in one of its five places. The buttons at the top are the targets when the skip
// button stands at the bottom or under the texts, those at the bottom when it stands at
// the top, so that each picture shows the texts below and above a target.
#include <QLabel>
#include <QPalette>
#include <array>
#include <vector>

#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/MaterialShowcase.h"

namespace tutorial {

namespace material_showcase_sample {

constexpr int kBarHeight = 64;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 40;
constexpr int kButtonGap = 10;
constexpr int kTargetIndex = 1;

struct Variant {
    SkipButtonPosition position;
    bool targetAtTop;
    bool titleButton;
};

class MaterialShowcaseSample : public toolkit::ViewController {
public:
    explicit MaterialShowcaseSample(Variant variant) : variant_(variant) {
        setObjectName(QStringLiteral("MaterialShowcaseSample"));
    }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(p);
        for (QWidget** bar : {&topBar_, &bottomBar_}) {
            *bar = new QWidget(this);
            (*bar)->setAutoFillBackground(true);
            QPalette barPalette = (*bar)->palette();
            barPalette.setColor(QPalette::Window, toolkit::Palette::homeBlue().toQColor());
            (*bar)->setPalette(barPalette);
            const std::array<const char*, 4> titles = {"Plan", "Walls", "3D", "Share"};
            for (const char* title : titles) {
                auto* button = new toolkit::Button(QString::fromLatin1(title), *bar);
                button->setObjectName(QString::fromLatin1(title));
                button->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
                button->setTitleColor(Qt::white);
                button->setCornerRadius(8);
                (bar == &topBar_ ? topButtons_ : bottomButtons_).push_back(button);
            }
        }
        note_ = new QLabel(QStringLiteral("Velmora"), this);
        note_->setFont(toolkit::Fonts::system(28, toolkit::Fonts::Weight::Semibold));
        note_->setAlignment(Qt::AlignCenter);
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (!topBar_) return;
        topBar_->setGeometry(0, 0, width(), kBarHeight);
        bottomBar_->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
        for (const std::vector<toolkit::Button*>* buttons : {&topButtons_, &bottomButtons_}) {
            const int total = static_cast<int>(buttons->size()) * (kButtonWidth + kButtonGap) - kButtonGap;
            int x = (width() - total) / 2;
            for (toolkit::Button* button : *buttons) {
                button->setGeometry(x, (kBarHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
                x += kButtonWidth + kButtonGap;
            }
        }
        note_->setGeometry(0, height() / 2 - 20, width(), 40);
    }

    // The hint comes once the panel stands where the user sees it.
    void viewDidAppear(bool) override {
        if (showcase_ || !window()) return;
        if (auto* window = qobject_cast<toolkit::Window*>(this->window())) window->makeKey();
        showcase_ = new MaterialShowcase();
        toolkit::Button* target = (variant_.targetAtTop ? topButtons_ : bottomButtons_)[kTargetIndex];
        showcase_->setTargetViewWithButton(target, false);
        // The buttons' white titles would make a white backdrop under the white texts.
        showcase_->backgroundPromptColor = toolkit::Palette::darkBlue().toQColor();
        const TutorialContent content = projectsMenuTutorialContents()
                                            .find(QStringLiteral("projects_menu_tutorial_project"))
                                            .value_or(TutorialContent{});
        showcase_->primaryText = toolkit::Texts::get(content.title);
        showcase_->secondaryText = toolkit::Texts::get(content.content);
        showcase_->skipButtonPosition = variant_.position;
        if (variant_.titleButton)
            showcase_->setSkipButtonTitle(toolkit::Texts::get(toolkit::BarButtonItem::kCancelText));
        showcase_->showWithAnimated(true, true, true);
    }

private:
    Variant variant_;
    QWidget* topBar_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QLabel* note_ = nullptr;
    std::vector<toolkit::Button*> topButtons_;
    std::vector<toolkit::Button*> bottomButtons_;
    QPointer<MaterialShowcase> showcase_;
};

void registerVariant(const char* name, Variant variant) {
    toolkit::ScreenRegistry::registerSample(
        QLatin1String(name),
        [variant](toolkit::Window& window) {
            window.setRootViewController(new MaterialShowcaseSample(variant));
        },
        toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop);
}

const bool kRegistered = [] {
    registerVariant("ShowcaseSampleTopRight", {SkipButtonPosition::TopRight, false, false});
    registerVariant("ShowcaseSampleTopLeft", {SkipButtonPosition::TopLeft, false, false});
    registerVariant("ShowcaseSampleBottomLeft", {SkipButtonPosition::BottomLeft, true, true});
    registerVariant("ShowcaseSampleBottomRight", {SkipButtonPosition::BottomRight, true, false});
    registerVariant("ShowcaseSampleBelowInstruction", {SkipButtonPosition::BelowInstruction, true, true});
    return true;
}();

} // namespace material_showcase_sample

} // namespace tutorial
