#pragma once
// The share sheet as the window shows it: an action sheet naming what is shared (files
// by name, links by host), with one action per activity and Cancel, next to the anchor on a regular window (a
// click beside it cancels), at the bottom of a compact one. Presented from the anchor's window, over whatever
// that window shows. Main thread.

#include "GUI/Toolkit/ShareSheet.h"

namespace toolkit {

class ActionSheetShareSheet : public ShareSheet {
    Q_OBJECT
public:
    using ShareSheet::ShareSheet;

protected:
    void choose(const ShareRequest& request, const QList<ShareActivity>& offered, Chosen chosen) override;
};

} // namespace toolkit
