/*
 * Records what would be shown or handed to the desktop, and holds the callback from choose() until
 * select() or dismiss() uses it up.
 */
#include "GUI/Toolkit/FakeShareSheet.h"

namespace toolkit {

void FakeShareSheet::choose(const ShareRequest& request, const QList<ShareActivity>& offered, Chosen chosen) {
    Shown entry{request, {}};
    for (const ShareActivity& activity : offered) entry.offered << activity.identifier;
    shown.push_back(entry);
    open_ = std::move(chosen);
}

bool FakeShareSheet::select(const QString& identifier) {
    if (!open_ || shown.empty() || !shown.back().offered.contains(identifier)) return false;
    Chosen chosen = std::move(open_);
    // Cleared before the call, so the callback finds the sheet closed and a sheet it opens is not
    // wiped afterwards.
    open_ = nullptr;
    chosen(identifier);
    return true;
}

bool FakeShareSheet::dismiss() {
    if (!open_) return false;
    Chosen chosen = std::move(open_);
    open_ = nullptr;
    chosen({});
    return true;
}

bool FakeShareSheet::openUrl(const QUrl& url) {
    openedUrls << url;
    return openSucceeds;
}

void FakeShareSheet::setClipboardText(const QString& text) {
    clipboard << text;
}

} // namespace toolkit
