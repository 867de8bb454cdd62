#pragma once
// What the screenshot views and bars tell their owners: the editor's screenshot overlay
// (shutter, Continue, thumbnails, Cancel), the screenshot library's toolbar and header
// (share, community, delete), the full-screen viewer (dragged away, closed after a
// deletion) and the photo panel's buttons. Every operation has an empty body, so an owner
// overrides only what it answers; an operation it does not override is "not answered".
//
// A sender holds its delegate through a QPointer and sends nothing once the delegate is
// gone. An owner that is already a QObject of another kind (a screen) answers through a
// member delegate object of its own. The button arguments are the controls tapped; the
// image lists are the images of the series, oldest first. Main thread.

#include <QImage>
#include <QObject>
#include <vector>

class QAbstractButton;

namespace projects {

class ScreenshotDelegate : public QObject {
    Q_OBJECT
public:
    explicit ScreenshotDelegate(QObject* parent = nullptr);
    ~ScreenshotDelegate() override;

    virtual void didTapContinueButton(QAbstractButton* button, const std::vector<QImage>& imageList,
                                      bool isCallForCommunitySharing);
    virtual void didTapScreenshotViewerButton(QAbstractButton* button, const std::vector<QImage>& imageList,
                                              bool isCallForCommunitySharing);
    virtual void didTapScreenshotTakeButton(QAbstractButton* button);
    virtual void didTapScreenshotCloseButton(QAbstractButton* button, bool isCallForCommunitySharing);
    // The toolbar's and the header's items: a bar item or a button, whichever was tapped.
    virtual void didTapShareButton(QObject* sender);
    virtual void didTapShareCommunityButton(QObject* sender);
    virtual void didTapDeleteButton(QObject* sender);
    // The viewer while it is dragged away: the alpha (0 to 1) the owner's view takes.
    virtual void moveChildViewOverParentViewWithAlpha(double alpha);
    // The viewer closed after it deleted a screenshot: the owner reads its list again.
    virtual void reloadDataAfterDismissScreenshotsViewer();
    virtual void didTapTakeBackButton(QAbstractButton* button);
    virtual void didTapReverseButton(QAbstractButton* button);
    virtual void didTapTakePhotoButton(QAbstractButton* button);
};

} // namespace projects
