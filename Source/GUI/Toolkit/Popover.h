#pragma once
// A screen shown in a small card over the window, without an arrow: next to an anchor (a
// rectangle of a source view: below it where there is room, else above, else beside it,
// else on the larger side, shortened), or centred without one, at its preferred size
// within the window's safe area less kMargin. It is presented with the style Popover (its
// own modal presentation style): a click outside the card or Esc closes it (unless it is
// modal in presentation), and dismissed is announced once, after it left, however it
// went. On a phone it shows as a sheet instead, unless it keeps the popover there.
//
// The content screen fills the card and may change the preferred size at any time (say
// from its viewWillLayoutSubviews). Whoever presents it owns it (see Presenter); main
// thread.

#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <optional>

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

class Popover : public ViewController {
    Q_OBJECT
public:
    static constexpr double kMargin = 10;   // from the safe area's edges
    static constexpr double kAnchorGap = 8; // between the anchor and the card
    static constexpr double kCornerRadius = 13;
    static constexpr double kDefaultWidth = 320;
    static constexpr double kDefaultHeight = 400;

    // `content` (taken over; may be null) fills the card.
    explicit Popover(ViewController* content = nullptr, QWidget* parent = nullptr);

    ViewController* contentViewController() const { return content_; }

    // The anchor: `rect` of `view`, or the whole view when `rect` is null; no view: none.
    void setSourceView(QWidget* view, const QRect& rect = {});
    QWidget* sourceView() const { return sourceView_; }
    // The anchor in `window`'s coordinates; none without a source view (or once it went).
    std::optional<QRectF> anchorIn(const QWidget* window) const;

    QSizeF preferredContentSize() const { return preferredSize_; }
    void setPreferredContentSize(const QSizeF& size);

    // The no-adaptation switch: a popover even on a phone.
    bool keepsPopoverOnPhone() const { return keepsPopover_; }
    void setKeepsPopoverOnPhone(bool keeps) { keepsPopover_ = keeps; }

    // The card's place in a window whose safe area is `area`.
    QRect frameIn(const QWidget* window, const QRectF& area) const;
    static QRect frameFor(const QSizeF& size, const std::optional<QRectF>& anchor, const QRectF& area);

signals:
    void dismissed();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Presenter;
    void didDismiss();

    QPointer<ViewController> content_;
    QPointer<QWidget> sourceView_;
    QRect sourceRect_;
    QSizeF preferredSize_ = QSizeF(kDefaultWidth, kDefaultHeight);
    bool keepsPopover_ = false;
    bool dismissed_ = false;
};

} // namespace toolkit
