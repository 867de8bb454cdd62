#pragma once
// The help screen's segments, in fixed order: 0 tips, 1 questions (FAQ), 2 support. Each
// segment shows a symbol beside its localised title, drawn into one picture when the
// control is made and again at every layout pass (so a change of language shows at the
// next one); a symbol the program lacks leaves its segment on the title alone. The
// selected segment is filled with the main colour, its title in the third colour.
//
// A choice of the user's reaches the screen: segment 0 sends didTapTipSegment and
// segment 2 didTapSupportSegment to the delegate; segment 1 pushes the web screen
// (registered as "WebViewController") with the questions page (HelpFaqPage.h) on the
// navigation stack of superViewController, after the console line "Langage: " and the
// texts' "lang_id". Without superViewController the questions segment does nothing; it
// stays selected until the screen selects another.
//
// The delegate and superViewController are not owned. Owned by its parent; main thread.

#include <QPointer>
#include <QString>
#include <QStringList>

#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Tutorial/HelpDelegate.h"

namespace toolkit {
class ViewController;
}

namespace onboarding {

class HelpSegmentedControl : public toolkit::SegmentedControl {
    Q_OBJECT
public:
    enum Segment { kTips = 0, kFaq = 1, kSupport = 2 };
    static constexpr toolkit::TextKey kTipsTitle{"HELP_TIPS_CELL_TITLE"};
    static constexpr toolkit::TextKey kFaqTitle{"HELP_HEADER_MENU_FAQ_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kSupportTitle{"HELP_SUPPORT_SEGMENT_TITLE"};
    static constexpr const char* kTipsSymbol = "lightbulb";
    static constexpr const char* kFaqSymbol = "questionmark.circle";
    static constexpr const char* kSupportSymbol = "envelope";
    static constexpr const char* kLanguageKey = "lang_id";
    static constexpr const char* kLanguageLogPrefix = "Langage: ";
    static constexpr const char* kWebScreen = "WebViewController";
    static constexpr const char* kWebScreenClass = "shell::WebViewController";
    static constexpr const char* kUrlProperty = "urlString";
    static constexpr double kSymbolPoints = 16;
    static constexpr double kTitlePoints = 13;

    explicit HelpSegmentedControl(QWidget* parent = nullptr);
    // The items are ignored: the segments are always the help's three.
    explicit HelpSegmentedControl(const QStringList& items, QWidget* parent = nullptr);

    tutorial::HelpDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(tutorial::HelpDelegate* delegate) { delegate_.set(delegate); }
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* screen) { superViewController_ = screen; }

    // Draws each segment's symbol and title into its picture.
    void setupSegmentImages();
    // The action of every change of segment the user makes.
    void segmentedControlTouched();
    void segmentChanged();
    // Pushes the questions page; nothing without superViewController.
    void openFaq();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    tutorial::HelpDelegateRef delegate_;
    QPointer<toolkit::ViewController> superViewController_;
};

} // namespace onboarding
