#pragma once
// Read-only text that scrolls: a plain text wrapped at the view's width less its content
// insets, over a background with rounded corners that clip it.
//
// Geometry follows the screens' scroll views: the content (the laid-out text) starts at
// (0, 0) of the content, and the content offset is the content point shown at the view's
// top left. The insets add room around the content, so the offset runs from
// (−left, −top) (the top, the text starting `top` points down) to
// (−left, content height + bottom − view height) (the end). contentSize() is the text's
// size in whole points at the wrapping width. Setting the offset by code clamps it to that
// range; animated, it moves through the Animator ("contentOffset").
//
// The wheel and the keys (arrows, page up and down, home, end) scroll while scrolling is
// enabled; code always does. Owned by its parent; main thread.

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <memory>

class QTextDocument;

namespace toolkit {

class TextView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffset)
public:
    // Points a wheel notch or an arrow key scrolls.
    static constexpr double kLineStep = 40;
    // How long an animated change of the offset takes, in seconds.
    static constexpr double kScrollDuration = 0.3;

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    QString text() const { return text_; }
    // Keeps the offset where it is (clamped to the new text).
    void setText(const QString& text);

    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    QMarginsF contentInsets() const { return insets_; }
    // A view at its top (a new one) moves to the new top; otherwise the offset stays
    // (clamped).
    void setContentInsets(const QMarginsF& insets);

    QPointF contentOffset() const { return offset_; }
    void setContentOffset(const QPointF& offset) { setContentOffset(offset, false); }
    void setContentOffset(const QPointF& offset, bool animated);
    // The offsets at the top and at the end of the text.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    QSizeF contentSize() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);

    QSize sizeHint() const override;

signals:
    // The offset changed, by code or by the user.
    void didScroll(const QPointF& offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();
    QPointF clamped(const QPointF& offset) const;
    void scrollBy(double dy);

    std::unique_ptr<QTextDocument> document_;
    QString text_;
    QColor textColor_ = Qt::black;
    QColor background_ = Qt::transparent;
    double cornerRadius_ = 0;
    QMarginsF insets_;
    QPointF offset_;
    bool scrollEnabled_ = true;
};

} // namespace toolkit
