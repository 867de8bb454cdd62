#include "GUI/Tutorial/TutorialHelper.h"

#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Tutorial/Flags/DebugLine.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"
#include "GUI/Tutorial/MaterialShowcase.h"
#include "GUI/Tutorial/ShowcaseFonts.h"

namespace tutorial {

namespace tutorial_helper {

// The text as a string literal: quoted, with quotes, backslashes and line breaks escaped,
// so that a notice stays on one line.
QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

} // namespace tutorial_helper

TutorialHelper::~TutorialHelper() {
    // A showcase still on screen outlives its helper: it must not report to it.
    if (MaterialShowcase* last = showcase_.data()) {
        if (last->delegate() == this) last->setDelegate(nullptr);
        last->skipButton = nullptr;
    }
    letGoOfShowcase();
}

TutorialHelper& TutorialHelper::shared() {
    // Never destroyed: it lives as long as the process, past the application object.
    static TutorialHelper* const instance = new TutorialHelper();
    return *instance;
}

void TutorialHelper::letGoOfShowcase() {
    MaterialShowcase* previous = showcase_.data();
    showcase_.clear();
    // One that was shown is the overlay host's and stays until it is done; one that was
    // never shown is still ours.
    if (previous && !previous->parent()) previous->deleteLater();
}

QString TutorialHelper::noticeLine(const std::optional<QString>& primaryText, const QString& ending) {
    const QString text =
        primaryText ? QStringLiteral("Optional(") + tutorial_helper::quoted(*primaryText) + QLatin1Char(')')
                    : QStringLiteral("nil");
    return QStringLiteral("Showcase ") + text + ending;
}

MaterialShowcase* TutorialHelper::prepare(const QString& key, bool isTapRecognizerForTargetView,
                                          const std::function<void(MaterialShowcase&)>& setTarget) {
    const std::optional<TutorialContent> content = projectsMenuTutorialContents().find(key);
    if (!content) return nullptr;
    reference = key;

    // The previous showcase is only let go of: one still on screen stays until it is done.
    letGoOfShowcase();
    auto* showcase = new MaterialShowcase();
    showcase_ = showcase;
    showcase->setDelegate(this);

    // The target first: a target setter copies the target's colour, which ours replace.
    setTarget(*showcase);
    showcase->primaryText = toolkit::Texts::get(content->title);
    showcase->secondaryText = QStringLiteral("\n") + toolkit::Texts::get(content->content);
    showcase->primaryTextFont = showcasePrimaryFont();
    showcase->secondaryTextFont = showcaseSecondaryFont();
    showcase->shouldSetTintColor = false;
    showcase->backgroundPromptColor = toolkit::Palette::vmraSecondColor().toQColor();
    showcase->isTapRecognizerForTargetView = isTapRecognizerForTargetView;
    return showcase;
}

void TutorialHelper::presentShowcaseOnView(QWidget* view, const QString& key,
                                           bool isTapRecognizerForTargetView, bool hasSkipButton,
                                           toolkit::SizeClass::Case sizeClass,
                                           std::function<void()> completion) {
    MaterialShowcase* showcase = prepare(key, isTapRecognizerForTargetView,
                                         [view](MaterialShowcase& s) { s.setTargetViewWithView(view); });
    if (!showcase) return;
    showcase->targetHolderColor = QColor(Qt::white);
    showcase->backgroundRadius = kBackgroundRadius;

    if (hasSkipButton) {
        using Case = toolkit::SizeClass::Case;
        if (sizeClass == Case::CR || sizeClass == Case::RR) {
            showcase->skipButtonPosition = SkipButtonPosition::BelowInstruction;
        } else {
            // At the bottom left the description starts at the top of its place.
            showcase->skipButtonPosition = SkipButtonPosition::BottomLeft;
            showcase->secondaryText = showcase->secondaryText->mid(1);
        }
        showcase->setSkipButtonTitle(toolkit::Texts::get(QLatin1String(kLaterButtonKey)));
        // The button ends its own showcase; the caller's action runs inside that, with
        // the flag already set, and is then forgotten.
        QPointer<MaterialShowcase> own(showcase);
        showcase->skipButton = [this, own] {
            skipButtonTouched = true;
            if (own) own->completeShowcaseWithAnimated(true, false);
            this->completion = nullptr;
        };
    }

    // The showcase runs this as soon as it is on its way in (or could not show).
    showcase->showWithAnimated(true, true, hasSkipButton,
                               [this, action = std::move(completion)] { this->completion = action; });
}

void TutorialHelper::presentShowcaseOnBarButtonItem(toolkit::BarButtonItem* item, const QString& key,
                                                    bool isTapRecognizerForTargetView,
                                                    toolkit::SizeClass::Case sizeClass,
                                                    std::function<void()> completion) {
    MaterialShowcase* showcase = prepare(key, isTapRecognizerForTargetView, [item](MaterialShowcase& s) {
        s.setTargetViewWithBarButtonItem(item, true);
    });
    if (!showcase) return;
    showcase->targetHolderColor = toolkit::Palette::vmraMainColor().toQColor();
    showcase->backgroundRadius =
        sizeClass == toolkit::SizeClass::Case::CR ? kBackgroundRadius : kWideBarItemBackgroundRadius;
    showcase->showWithAnimated(true, true, false);
    this->completion = std::move(completion);
}

void TutorialHelper::presentShowcaseOnTabBarItem(toolkit::TabBar* tabBar, int itemIndex, const QString& key,
                                                 bool isTapRecognizerForTargetView,
                                                 std::function<void()> completion) {
    MaterialShowcase* showcase =
        prepare(key, isTapRecognizerForTargetView, [tabBar, itemIndex](MaterialShowcase& s) {
            s.setTargetViewWithTabBar(tabBar, itemIndex, false);
        });
    if (!showcase) return;
    showcase->targetHolderColor = toolkit::Palette::vmraThirdColor().toQColor();
    showcase->backgroundRadius = kBackgroundRadius;
    showcase->showWithAnimated(true, true, false);
    this->completion = std::move(completion);
}

void TutorialHelper::showCaseWillDismiss(MaterialShowcase* showcase, bool) {
    debugLine(noticeLine(showcase ? showcase->primaryText : std::nullopt, QStringLiteral(" will dismiss.")));
}

void TutorialHelper::showCaseDidDismiss(MaterialShowcase* showcase, bool) {
    debugLine(noticeLine(showcase ? showcase->primaryText : std::nullopt, QStringLiteral(" dismissed.")));
    // A copy: the action may present the next hint, which stores its own. It stays stored.
    const std::function<void()> action = completion;
    if (action) action();
}

} // namespace tutorial
