#pragma once
// A header for the account screens' interface files: a title, a back button and a line
// along the bottom, with a mode and a delegate that nothing sets yet. Its back button
// does nothing. Owned by its parent; main thread.

#include <QWidget>
#include <optional>

#include "GUI/Account/ProfileDelegate.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/Toolkit/ViewController.h"

class QLabel;

namespace toolkit {
class Button;
}

namespace account {

enum class HeaderMode : int { backMode = 0, lineMode = 1 };

class HeaderView : public QWidget {
    Q_OBJECT
public:
    explicit HeaderView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return titleLabel_; }
    toolkit::Button* backButton() const { return backButton_; }
    QWidget* bottomLine() const { return bottomLine_; }
    std::optional<HeaderMode> mode() const { return mode_; }
    void setMode(std::optional<HeaderMode> mode) { mode_ = mode; }
    ProfileDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ProfileDelegate* delegate) { delegate_ = delegate; }

private:
    void backButtonTouched() {}

    QLabel* titleLabel_ = nullptr;
    toolkit::Button* backButton_ = nullptr;
    QWidget* bottomLine_ = nullptr;
    std::optional<HeaderMode> mode_;
    community::DelegatePointer<ProfileDelegate> delegate_;
};

// An account screen that adds nothing to a plain screen, for an interface file.
class VrLoginViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    using toolkit::ViewController::ViewController;
};

} // namespace account
