#pragma once
// A child view that paints a still picture of its parent's earlier look over it, at an
// opacity that the animator fades; the cross-dissolve's cover. It ignores the mouse and
// deletes itself when the fade ends. Main thread.

#include <QPixmap>
#include <QWidget>

namespace toolkit {

class SnapshotOverlay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    SnapshotOverlay(QWidget* parent, QPixmap snapshot);

    double opacity() const { return opacity_; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap snapshot_;
    double opacity_ = 1.0;
};

} // namespace toolkit
