// A showcase sequence over a sample screen, for the screenshot harness: three buttons,
// one showcase each, chained as an owner chains them (each dismissal asks for the next).
// The first is passed at once, so the picture shows the second on screen.
#include <QPalette>
#include <array>
#include <vector>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/MaterialShowcase.h"
#include "GUI/Tutorial/MaterialShowcaseSequence.h"

namespace tutorial {

namespace showcase_sequence_sample {

// The three sizes are used only by layoutSubviews, to centre the column of buttons in the view.
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 44;
constexpr int kButtonGap = 40;

// The screen is also the delegate of its own showcases. viewDidLoad makes the buttons,
// layoutSubviews places them, and viewDidAppear builds one showcase for each button and starts the
// sequence. From then on each dismissal comes back to showCaseDidDismiss, which moves the sequence
// on.
class ShowcaseSequenceSample : public toolkit::ViewController, public MaterialShowcaseDelegate {
public:
    ShowcaseSequenceSample() { setObjectName(QStringLiteral("ShowcaseSequenceSample")); }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(p);
        const std::array<const char*, 3> titles = {"Plan", "3D", "Share"};
        for (const char* title : titles) {
            // The button is made as a child of this screen. buttons_ keeps plain pointers in the
            // order of the titles, and both the layout and the showcases rely on that order.
            auto* button = new toolkit::Button(QString::fromLatin1(title), this);
            button->setObjectName(QString::fromLatin1(title));
            button->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
            button->setTitleColor(Qt::white);
            button->setCornerRadius(8);
            buttons_.push_back(button);
        }
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        const int count = static_cast<int>(buttons_.size());
        // Three buttons and two gaps take 3 * 44 + 2 * 40 = 212. In a view 812 high the buttons
        // start at 300, 384 and 468.
        const int total = count * kButtonHeight + (count - 1) * kButtonGap;
        int y = (height() - total) / 2;
        for (toolkit::Button* button : buttons_) {
            button->setGeometry((width() - kButtonWidth) / 2, y, kButtonWidth, kButtonHeight);
            y += kButtonHeight + kButtonGap;
        }
    }

    void viewDidAppear(bool) override {
        // A second appearance must not add the showcases again. Without a window nothing starts
        // and started_ stays false, so a later appearance can still do it.
        if (started_ || !window()) return;
        started_ = true;
        if (auto* window = qobject_cast<toolkit::Window*>(this->window())) window->makeKey();
        const QString keys[] = {QStringLiteral("projects_menu_welcome"),
                                QStringLiteral("projects_menu_to_profile"),
                                QStringLiteral("projects_menu_tutorial_project")};
        // keys is read with the button's index, so it needs at least as many entries as
        // viewDidLoad has titles.
        for (size_t i = 0; i < buttons_.size(); ++i) {
            auto* showcase = new MaterialShowcase();
            showcase->setTargetViewWithButton(buttons_[i], false);
            // The buttons' white titles would make a white backdrop under the white texts.
            showcase->backgroundPromptColor = toolkit::Palette::vmraSecondColor().toQColor();
            // A key that is not in the contents gives an empty content instead of stopping the
            // sample.
            const TutorialContent content =
                projectsMenuTutorialContents().find(keys[i]).value_or(TutorialContent{});
            showcase->primaryText = toolkit::Texts::get(content.title);
            showcase->secondaryText = toolkit::Texts::get(content.content);
            showcase->setDelegate(this);
            sequence_.addShowcase(showcase);
        }
        sequence_.start();
        // The first showcase can only be passed once start has run. Its dismissal reaches
        // showCaseDidDismiss, which brings on the second. An empty sequence gives null here and is
        // left alone.
        if (MaterialShowcase* first = sequence_.showcases().value(0))
            first->completeShowcaseWithAnimated(false, false);
    }

    // Both arguments are ignored: whichever showcase went and however it was dismissed, the next
    // one is due.
    void showCaseDidDismiss(MaterialShowcase*, bool) override { sequence_.showNext(); }

private:
    std::vector<toolkit::Button*> buttons_;
    MaterialShowcaseSequence sequence_;
    bool started_ = false;
};

// The constructor of this namespace-scope object registers the sample during static
// initialization. The screen itself is made only when the function is called with a window.
const toolkit::ScreenRegistry::SampleRegistration kRegistered(
    QStringLiteral("ShowcaseSequenceSample"),
    [](toolkit::Window& window) { window.setRootViewController(new ShowcaseSequenceSample()); },
    toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop);

} // namespace showcase_sequence_sample

} // namespace tutorial
