#pragma once
// The screenshot library's answers to its toolbar and to the viewer: share, delete, the
// viewer dragged away and closed after a deletion. The community item is never enabled,
// so its message is not answered. Private to the screen; main thread.

#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Projects/ScreenshotsViewController.h"

namespace projects {

class ScreenshotsViewController::Answers : public ScreenshotDelegate {
public:
    explicit Answers(ScreenshotsViewController& screen) : screen_(screen) {}

    void didTapShareButton(QObject*) override { screen_.shareButtonTouched(); }
    void didTapDeleteButton(QObject*) override { screen_.confirmDelete(); }
    void moveChildViewOverParentViewWithAlpha(double alpha) override {
        screen_.moveChildViewOverParentViewWithAlpha(alpha);
    }
    void reloadDataAfterDismissScreenshotsViewer() override {
        screen_.reloadDataAfterDismissScreenshotsViewer();
    }

private:
    ScreenshotsViewController& screen_;
};

} // namespace projects
