#pragma once
// What the screenshot selector tells the screen that opened it (the editor), so that the
// editor's own list of the series stays the same as the selector's. Every operation has an
// empty body: an opener answers those it needs. An opener that is already a QObject of
// another kind (a screen) answers through a member object of its own. Main thread.

#include <QImage>
#include <QObject>
#include <vector>

namespace projects {

class ScreenshotSelectorCollectionViewControllerDelegate : public QObject {
    Q_OBJECT
public:
    explicit ScreenshotSelectorCollectionViewControllerDelegate(QObject* parent = nullptr);
    ~ScreenshotSelectorCollectionViewControllerDelegate() override;

    // The selected screenshots were deleted: the images left, in the series' order.
    virtual void didDeleteSelectedScreenshots(const std::vector<QImage>& remainingImages) {
        Q_UNUSED(remainingImages);
    }
    // The context menu removed the screenshot at `index` (counting from 0).
    virtual void didRemoveScreenshot(int index) { Q_UNUSED(index); }
    // In community use, once the selector has closed: the images chosen for the share form.
    virtual void didChooseScreenshotsForCommunity(const std::vector<QImage>& images) { Q_UNUSED(images); }
};

} // namespace projects
