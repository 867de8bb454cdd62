#pragma once
// The bar of selection mode under the screenshot grids and the full-screen viewer: share,
// share with the community and delete. Each item's click goes to the screenshot delegate
// (didTapShareButton, didTapShareCommunityButton, didTapDeleteButton) with the item as the
// sender; without a delegate a click does nothing. The community item is never offered:
// it stays disabled and drawn in a clear tint, so it is neither seen nor used. The owner
// enables share and delete as its selection allows.
//
// Owned by its parent; the delegate is watched, not owned. Main thread.

#include <QPointer>

#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Toolkit/Toolbar.h"

namespace projects {

class BottomToolBar : public toolkit::Toolbar {
    Q_OBJECT
public:
    static constexpr const char* kShareSymbol = "square.and.arrow.up";
    static constexpr const char* kCommunityImage = "library_black_sharecommunity_icon";

    explicit BottomToolBar(QWidget* parent = nullptr);

    toolkit::BarButtonItem* shareButton() const { return shareButton_; }
    toolkit::BarButtonItem* communityButton() const { return communityButton_; }
    toolkit::BarButtonItem* deleteButton() const { return deleteButton_; }

    ScreenshotDelegate* screenshotDelegate() const { return screenshotDelegate_; }
    void setScreenshotDelegate(ScreenshotDelegate* delegate) { screenshotDelegate_ = delegate; }

    // The community item disabled and clear, then the three actions.
    void setupButtons();
    void setTargets();

    void shareButtonTouched();
    void shareCommunityButtonTouched();
    void deleteButtonTouched();

private:
    QPointer<toolkit::BarButtonItem> shareButton_;
    QPointer<toolkit::BarButtonItem> communityButton_;
    QPointer<toolkit::BarButtonItem> deleteButton_;
    QPointer<ScreenshotDelegate> screenshotDelegate_;
};

} // namespace projects
