/*
 * Builds the help screen's segments from one table and turns a change of selection into an action.
 * The constructor adds the titles, draws the pictures and then connects selectionChanged, which
 * runs through segmentedControlTouched to segmentChanged; that either calls the delegate or opens
 * the questions page itself. The owner sets the delegate and superViewController after
 * construction, and until then a change of segment has no effect beyond the selection.
 */
#include "GUI/Onboarding/HelpSegmentedControl.h"

#include <QResizeEvent>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Onboarding/HelpFaqPage.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Tutorial/Flags/DebugLine.h"

namespace onboarding {

namespace {

struct SegmentFace {
    const char* symbol;
    toolkit::TextKey title;
};

// A row's position is its segment index: the constructor adds segments in this order and
// segmentChanged reads the index as a Segment value, so a row moved here must move in the enum
// too.
constexpr SegmentFace kFaces[] = {
    {HelpSegmentedControl::kTipsSymbol, HelpSegmentedControl::kTipsTitle},
    {HelpSegmentedControl::kFaqSymbol, HelpSegmentedControl::kFaqTitle},
    {HelpSegmentedControl::kSupportSymbol, HelpSegmentedControl::kSupportTitle},
};

} // namespace

HelpSegmentedControl::HelpSegmentedControl(QWidget* parent) : toolkit::SegmentedControl(parent) {
    setObjectName(QStringLiteral("helpSegmentedControl"));
    for (const SegmentFace& face : kFaces) addSegment(toolkit::Texts::get(face.title));
    setupSegmentImages();
    setSelectedIndex(kTips);
    shell::applyColors(*this, toolkit::Palette::vmraThirdColor().toQColor(),
                       toolkit::Palette::vmraMainColor().toQColor());
    setTextColor(toolkit::Palette::vmraMainColor().toQColor());
    // Connected after setSelectedIndex, so the starting selection is not handled as a choice of
    // the user's.
    connect(this, &toolkit::SegmentedControl::selectionChanged, this,
            &HelpSegmentedControl::segmentedControlTouched);
}

HelpSegmentedControl::HelpSegmentedControl(const QStringList& items, QWidget* parent)
    : HelpSegmentedControl(parent) {
    Q_UNUSED(items);
}

void HelpSegmentedControl::setupSegmentImages() {
    const toolkit::ImageStore& store = toolkit::ImageStore::shared();
    const double ratio = std::max(1.0, devicePixelRatioF());
    // Bounded by both the segments and the table, so a segment added elsewhere never reads past
    // the last face.
    for (int i = 0; i < count() && i < int(std::size(kFaces)); ++i) {
        const QString symbol = QString::fromLatin1(kFaces[i].symbol);
        const QString title = toolkit::Texts::get(kFaces[i].title);
        // Without the symbol the segment keeps its title alone.
        if (!store.hasSymbol(symbol)) {
            setSegmentPicture(i, QImage());
            continue;
        }
        const QImage icon = store.symbol(symbol, kSymbolPoints, ratio);
        setSegmentPicture(
            i, toolkit::ImageOps::textImage(
                   icon, title, true, toolkit::Fonts::system(kTitlePoints, toolkit::Fonts::Weight::Medium)));
    }
}

void HelpSegmentedControl::segmentedControlTouched() {
    segmentChanged();
}

void HelpSegmentedControl::segmentChanged() {
    switch (selectedIndex()) {
    case kTips:
        if (tutorial::HelpDelegate* receiver = delegate()) receiver->didTapTipSegment(this);
        break;
    case kFaq:
        openFaq();
        break;
    case kSupport:
        if (tutorial::HelpDelegate* receiver = delegate()) receiver->didTapSupportSegment(this);
        break;
    default:
        break;
    }
}

void HelpSegmentedControl::openFaq() {
    if (!superViewController_) return;
    // The new screen belongs to this method until push takes it, so each early return after this
    // point deletes it. The class check comes before the address is set because the property is
    // written by name and needs a screen that knows it.
    toolkit::ViewController* web = toolkit::ScreenRegistry::instantiate(QString::fromLatin1(kWebScreen));
    if (!web) return;
    if (!shell::isOfClass(web, kWebScreenClass)) {
        delete web;
        return;
    }
    const QString language = toolkit::Texts::get(QString::fromLatin1(kLanguageKey));
    tutorial::debugLine(QString::fromLatin1(kLanguageLogPrefix) + language);
    web->setProperty(kUrlProperty, helpFaqUrl(language).toString());
    toolkit::NavigationController* stack = superViewController_->navigationController();
    if (!stack) {
        delete web;
        return;
    }
    stack->push(web, true);
}

void HelpSegmentedControl::resizeEvent(QResizeEvent* event) {
    toolkit::SegmentedControl::resizeEvent(event);
    setupSegmentImages();
}

} // namespace onboarding
