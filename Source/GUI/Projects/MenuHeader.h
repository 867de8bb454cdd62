#pragma once
// The header bar of the help screens: a row of orange toggle buttons (HeaderButton) that
// scrolls sideways, centred while it is narrower than the bar (but on an upright phone,
// where it keeps a small inset). The help screens give it the buttons' titles and tell it,
// through the help delegate's watch-tutorial message, which button was tapped; it then
// restyles its buttons so that only that one looks selected.
//
// Owned by its parent; main thread.

#include <QList>
#include <QMarginsF>
#include <QStringList>
#include <QWidget>

#include "GUI/Tutorial/HelpDelegate.h"

class QHBoxLayout;
class QScrollArea;

namespace projects {

class HeaderButton;

class MenuHeader : public QWidget, public tutorial::HelpDelegate {
    Q_OBJECT
public:
    // The width counted for each button: on a regular-width, regular-height screen, else.
    static constexpr double kRegularButtonWidth = 191;
    static constexpr double kCompactButtonWidth = 147;
    static constexpr double kSpacing = 10;
    static constexpr double kSideInset = 10;

    explicit MenuHeader(QWidget* parent = nullptr);

    // One button per title, in order, in place of the buttons there were.
    void setButtons(const QStringList& titles);
    const QList<HeaderButton*>& buttons() const { return buttons_; }

    double buttonWidth() const { return width_; }
    double spacing() const { return kSpacing; }
    QScrollArea* scrollView() const { return scrollView_; }
    QWidget* stackView() const { return stackView_; }
    // The row's margins as updateMargins() set them (the layout takes them rounded).
    QMarginsF stackLayoutMargins() const { return margins_; }

    // Recentres the row in the scroll view.
    void updateMargins();

    // The second button takes the sender's selected state as its look; then, when the
    // sender has a title, every button with another title is unselected.
    void didTapWatchTutorialButton(QWidget* sender) override;
    // Unselects and restyles every button whose title is not `title` (one without a title
    // included); a button with that title keeps its state and look.
    void deselectButtons(const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();

    QScrollArea* scrollView_;
    QWidget* stackView_;
    QHBoxLayout* row_;
    QList<HeaderButton*> buttons_;
    double width_ = kCompactButtonWidth;
    QMarginsF margins_;
};

} // namespace projects
