#pragma once
// A colour well: a round swatch in a ring of hues. A click (or open()) opens Qt's colour
// dialog, titled with the well's title, without a nested event loop, starting from the
// selected colour; the colour the user takes there becomes the selection (opaque unless
// the well supports alpha) and is announced by colorSelected. The selection may be empty
// (clearSelection()); set or cleared by code, it announces nothing.
//
// Owned by its parent, which the dialog is a window of; main thread.

#include <QAbstractButton>
#include <QPointer>
#include <optional>

#include "GUI/Toolkit/Color.h"

class QColorDialog;

namespace toolkit {

class ColorWell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kDiameter = 28;
    static constexpr double kRingWidth = 3;

    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    bool supportsAlpha() const { return supportsAlpha_; }
    void setSupportsAlpha(bool supports) { supportsAlpha_ = supports; }

    std::optional<Color> selectedColor() const { return selected_; }
    void setSelectedColor(const Color& color);
    void clearSelection();

    void open();
    // The dialog while it is open, else null.
    QColorDialog* dialog() const;

    QSize sizeHint() const override;

signals:
    void colorSelected(const toolkit::Color& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool supportsAlpha_ = true;
    std::optional<Color> selected_;
    QPointer<QColorDialog> dialog_;
};

} // namespace toolkit
