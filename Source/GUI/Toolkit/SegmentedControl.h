#pragma once
// A row of equal segments, each a title or an image (a symbol or a named image, drawn as a
// template in the segment's text colour), one of them selected. A segment may instead show
// a picture drawn by the caller (an icon beside a text, say): it is drawn as a template
// too, at its own size in points, scaled down only to fit its segment. the selected one is filled with the
// tint and its text takes the selected text colour, over the control's background.
//
// A click on a segment (pressed and released on it) selects it, as do the Left and Right
// keys; a selection the user makes is announced by selectionChanged, one set by code is
// not. Owned by its parent; main thread.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

namespace toolkit {

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoSegment = -1;
    static constexpr double kHeight = 32;
    static constexpr double kCornerRadius = 8;
    static constexpr double kInset = 2; // between the control's edge and the selected fill
    static constexpr double kImagePoints = 18;

    explicit SegmentedControl(QWidget* parent = nullptr);
    explicit SegmentedControl(const QStringList& titles, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(segments_.size()); }
    void addSegment(const QString& title);
    void addImageSegment(const QString& imageName);
    void removeAllSegments();
    QString titleAt(int index) const;
    QString imageAt(int index) const;
    // The picture shown in place of the segment's title or image; a null picture returns to
    // them. Nothing for an index out of range.
    void setSegmentPicture(int index, const QImage& picture);
    QImage pictureAt(int index) const;

    int selectedIndex() const { return selected_; }
    // kNoSegment (or an index out of range) selects none.
    void setSelectedIndex(int index);

    void setTextColor(const QColor& color);
    QColor textColor() const { return textColor_; }
    void setSelectedTextColor(const QColor& color);
    QColor selectedTextColor() const { return selectedTextColor_; }
    // The selected segment's fill.
    void setSelectedTint(const QColor& color);
    QColor selectedTint() const { return tint_; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }

    // The segment's area, in the control's points.
    QRectF segmentRect(int index) const;
    int segmentAt(QPointF at) const;

    QSize sizeHint() const override;

signals:
    void selectionChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Segment {
        QString title;
        QString image;
        QImage picture;
    };

    void choose(int index);

    QList<Segment> segments_;
    int selected_ = kNoSegment;
    int pressed_ = kNoSegment;
    QColor textColor_;
    QColor selectedTextColor_;
    QColor tint_;
    QColor background_;
};

} // namespace toolkit
