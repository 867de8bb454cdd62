// The tutorial mask over a plain panel, for the screenshot harness: a bar of buttons at the
// top, one of which is the step's target, with the texts of real tutorial steps. One
// sample per look: the bot on the left with a main card, on the right with a full card,
// a gif card (a build without the tutorial's videos shows its empty image area), an
// error step, the welcome step and the closing step; and, for the GL pass, the first over
// a render view, as over the editor, where the pulsing ring draws in a GL view of its own.
#include <QLabel>
#include <QPalette>
#include <array>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/Samples/RenderViewSample.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/TutorialMask.h"

namespace tutorial {

namespace {

using onboarding::BotSide;
using onboarding::BotType;
using onboarding::CardType;

constexpr int kBarHeight = 64;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 40;
constexpr int kButtonGap = 12;
constexpr int kTargetIndex = 2;

struct Variant {
    const char* step;
    CardType card;
    BotType bot;
    BotSide side;
    bool welcome;
    bool ended;
    // The panel is a render view drawing the render view's sample.
    bool overGl = false;
};

QString textOf(const QString& key) {
    return key.isEmpty() ? QString() : toolkit::Texts::get(key);
}

class TutorialMaskSample : public toolkit::ViewController {
public:
    explicit TutorialMaskSample(Variant variant) : variant_(variant) {
        setObjectName(QStringLiteral("TutorialMaskSample"));
    }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(p);
        bar_ = new QWidget(this);
        bar_->setObjectName(QStringLiteral("bar"));
        bar_->setAutoFillBackground(true);
        QPalette barPalette = bar_->palette();
        barPalette.setColor(QPalette::Window, toolkit::Palette::homeBlue().toQColor());
        bar_->setPalette(barPalette);
        const std::array<const char*, 4> titles = {"Plan", "Walls", "3D", "Share"};
        for (size_t i = 0; i < titles.size(); ++i) {
            auto* button = new toolkit::Button(QString::fromLatin1(titles[i]), bar_);
            button->setObjectName(QString::fromLatin1(titles[i]));
            button->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
            button->setTitleColor(Qt::white);
            button->setCornerRadius(8);
            buttons_.push_back(button);
        }
        if (variant_.overGl) {
            glView_ = new toolkit::RenderView(this);
            toolkit::RenderViewSample::install(*glView_);
            glView_->lower();
        }
        note_ = new QLabel(QStringLiteral("Velmora"), this);
        note_->setFont(toolkit::Fonts::system(28, toolkit::Fonts::Weight::Semibold));
        note_->setAlignment(Qt::AlignCenter);
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (!bar_) return;
        bar_->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
        if (glView_) glView_->setGeometry(0, 0, width(), height() - kBarHeight);
        const int total = static_cast<int>(buttons_.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
        int x = (width() - total) / 2;
        for (toolkit::Button* button : buttons_) {
            button->setGeometry(x, (kBarHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
            x += kButtonWidth + kButtonGap;
        }
        note_->setGeometry(0, height() / 2 - 20, width(), 40);
    }

    // The step comes once the panel stands where the user sees it.
    void viewDidAppear(bool) override {
        if (mask_ || !window()) return;
        if (auto* window = qobject_cast<toolkit::Window*>(this->window())) window->makeKey();
        const TutorialContent content =
            scene3dTutorialContents().find(QLatin1String(variant_.step)).value_or(TutorialContent{});
        mask_ = new TutorialMask();
        mask_->setTargetView(buttons_[kTargetIndex]);
        mask_->primaryText = textOf(content.title);
        mask_->secondaryText = textOf(content.content);
        mask_->tertiaryText = textOf(content.action);
        mask_->gifImage = content.image;
        mask_->cardType = variant_.card;
        mask_->botType = variant_.bot;
        mask_->botSide = variant_.side;
        mask_->isWelcomeStep = variant_.welcome;
        mask_->isEndedStep = variant_.ended;
        mask_->isShowingClose = !variant_.ended;
        mask_->show();
    }

private:
    Variant variant_;
    QWidget* bar_ = nullptr;
    QLabel* note_ = nullptr;
    toolkit::RenderView* glView_ = nullptr;
    std::vector<toolkit::Button*> buttons_;
    QPointer<TutorialMask> mask_;
};

void registerVariant(const char* name, Variant variant) {
    toolkit::ScreenRegistry::registerSample(
        QLatin1String(name),
        [variant](toolkit::Window& window) { window.setRootViewController(new TutorialMaskSample(variant)); },
        toolkit::ScreenRegistry::AllProfiles, variant.overGl);
}

const bool kRegistered = [] {
    registerVariant("TutorialMaskSample",
                    {"scene3d_go2d", CardType::Main, BotType::Play, BotSide::Left, false, false});
    registerVariant("TutorialMaskSampleRight",
                    {"scene3d_draw_room", CardType::Full, BotType::Info, BotSide::Right, false, false});
    registerVariant("TutorialMaskSampleGif",
                    {"scene3d_draw_room_gif", CardType::Gif, BotType::Normal, BotSide::Left, false, false});
    registerVariant("TutorialMaskSampleError", {"scene3d_draw_room_too_small_error", CardType::Error,
                                                BotType::Error, BotSide::Left, false, false});
    registerVariant("TutorialMaskSampleWelcome",
                    {"scene3d_welcome", CardType::Main, BotType::Normal, BotSide::Left, true, false});
    registerVariant("TutorialMaskSampleEnded",
                    {"scene3d_end", CardType::End, BotType::StepOut, BotSide::Left, false, true});
    registerVariant("TutorialMaskSampleOverGl",
                    {"scene3d_go2d", CardType::Main, BotType::Play, BotSide::Left, false, false, true});
    return true;
}();

} // namespace

} // namespace tutorial
