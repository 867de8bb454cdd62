#pragma once
// Tells a view (not a screen: screens have ViewController::traitCollectionDidChange) when
// the size class it is in changes: at its first showing, when its window is resized into
// another class, when the view is shown in another window, and whenever the device profile
// changes. The view's own resizes are not watched: the size class comes from the window.
// Owned by the view it watches (a member or a child); main thread.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "GUI/Toolkit/SizeClass.h"

class QWidget;

namespace toolkit {

class SizeClassWatcher : public QObject {
public:
    SizeClassWatcher(QWidget* view, std::function<void()> changed);

    // The size class last told, none before the first showing.
    std::optional<SizeClass> sizeClass() const { return last_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows the view's window and tells when the class differs from the last one told
    // (always after `forget`).
    void check();

    QWidget* view_;
    QPointer<QWidget> window_;
    std::optional<SizeClass> last_;
    std::function<void()> changed_;
};

} // namespace toolkit
