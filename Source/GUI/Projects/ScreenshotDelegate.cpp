/*
 * Gives the delegate's operations bodies that do nothing, so a sender can call one without first
 * asking whether its owner answers it.
 */
#include "GUI/Projects/ScreenshotDelegate.h"

namespace projects {

ScreenshotDelegate::ScreenshotDelegate(QObject* parent) : QObject(parent) {}

ScreenshotDelegate::~ScreenshotDelegate() = default;

// The operations return nothing, so a sender cannot tell an ignored call from an answered one. The
// parameters stay unnamed because no body reads them.
void ScreenshotDelegate::didTapContinueButton(QAbstractButton*, const std::vector<QImage>&, bool) {}
void ScreenshotDelegate::didTapScreenshotViewerButton(QAbstractButton*, const std::vector<QImage>&, bool) {}
void ScreenshotDelegate::didTapScreenshotTakeButton(QAbstractButton*) {}
void ScreenshotDelegate::didTapScreenshotCloseButton(QAbstractButton*, bool) {}
void ScreenshotDelegate::didTapShareButton(QObject*) {}
void ScreenshotDelegate::didTapShareCommunityButton(QObject*) {}
void ScreenshotDelegate::didTapDeleteButton(QObject*) {}
void ScreenshotDelegate::moveChildViewOverParentViewWithAlpha(double) {}
void ScreenshotDelegate::reloadDataAfterDismissScreenshotsViewer() {}
void ScreenshotDelegate::didTapTakeBackButton(QAbstractButton*) {}
void ScreenshotDelegate::didTapReverseButton(QAbstractButton*) {}
void ScreenshotDelegate::didTapTakePhotoButton(QAbstractButton*) {}

} // namespace projects
