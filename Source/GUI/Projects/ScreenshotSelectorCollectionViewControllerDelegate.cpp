/*
 * Holds the delegate's constructor and destructor; the constructor only passes the parent to
 * QObject, which then owns the delegate.
 */
#include "GUI/Projects/ScreenshotSelectorCollectionViewControllerDelegate.h"

namespace projects {

ScreenshotSelectorCollectionViewControllerDelegate::ScreenshotSelectorCollectionViewControllerDelegate(
    QObject* parent)
    : QObject(parent) {}

ScreenshotSelectorCollectionViewControllerDelegate::~ScreenshotSelectorCollectionViewControllerDelegate() =
    default;

} // namespace projects
