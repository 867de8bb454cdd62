/*
 * Implements a receiver of home-bar taps that can vanish while senders still point at it. Each
 * delegate owns a small shared cell holding its own address, and a HomeBarDelegatePointer keeps
 * only a weak reference to that cell. When the delegate is destroyed the cell goes with it, so the
 * next get() returns null. The operations are plain empty bodies for receivers to override.
 */
#include "GUI/EditorPanels/HomeBarDelegate.h"

namespace editorpanels {

HomeBarDelegate::HomeBarDelegate() : self_(std::make_shared<HomeBarDelegate*>(this)) {}

HomeBarDelegate::~HomeBarDelegate() = default;

// Starts from the default constructor so that the copy gets a cell of its own. A shared cell would
// still hold the original's address, and would keep it readable after the original was destroyed.
HomeBarDelegate::HomeBarDelegate(const HomeBarDelegate&) : HomeBarDelegate() {}

// Leaves self_ alone, so pointers that watch this object go on finding it.
HomeBarDelegate& HomeBarDelegate::operator=(const HomeBarDelegate&) {
    return *this;
}

void HomeBarDelegate::didTapMenuButton(toolkit::Button*) {}
void HomeBarDelegate::didTapCloseButton(toolkit::Button*) {}
void HomeBarDelegate::didTapMenuBackButton(toolkit::Button*) {}
void HomeBarDelegate::didBackToProjectsMenu(toolkit::Button*) {}
void HomeBarDelegate::didTapImportPlanButton(toolkit::Button*) {}
void HomeBarDelegate::didTapImportShareButton(toolkit::Button*) {}
void HomeBarDelegate::didTapVrButton(toolkit::Button*) {}
void HomeBarDelegate::didTapSettingsButton(toolkit::Button*) {}
void HomeBarDelegate::didTapHelpButton(toolkit::Button*) {}
void HomeBarDelegate::didTapShareInCommunityButton(toolkit::Button*) {}
void HomeBarDelegate::didTapShareProjectButton(toolkit::Button*) {}
void HomeBarDelegate::didTapShareScreenshotButton(toolkit::Button*) {}
void HomeBarDelegate::didTapPrintButton(toolkit::Button*) {}
void HomeBarDelegate::didTapExport3dButton(toolkit::Button*) {}
void HomeBarDelegate::didTapArProjectButton(toolkit::Button*) {}
void HomeBarDelegate::didTapSelectedButton(toolkit::Button*) {}
void HomeBarDelegate::didTapWithSelectedButton(toolkit::Button*) {}
void HomeBarDelegate::didTapWithoutSelectedButton(toolkit::Button*) {}

HomeBarDelegatePointer& HomeBarDelegatePointer::operator=(HomeBarDelegate* delegate) {
    watched_ =
        delegate ? std::weak_ptr<HomeBarDelegate*>(delegate->self_) : std::weak_ptr<HomeBarDelegate*>();
    return *this;
}

// The lock keeps the cell alive, not the delegate. Use the result at once and do not store it.
HomeBarDelegate* HomeBarDelegatePointer::get() const {
    const std::shared_ptr<HomeBarDelegate*> alive = watched_.lock();
    return alive ? *alive : nullptr;
}

} // namespace editorpanels
