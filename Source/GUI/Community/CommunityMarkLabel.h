#pragma once
// A one-line mark of a community cell: a short plain text, a blank, then a symbol drawn as
// high as the font's size in the text's colour ("1.5k ♡", " ⤓"), aligned to the right.
// The symbols are drawn once per name, size, colour and ratio and shared by every mark,
// so a grid that fills a row of cells does not draw them again. Owned by its parent; main
// thread.

#include <QColor>
#include <QString>
#include <QWidget>

namespace community {

class CommunityMarkLabel : public QWidget {
    Q_OBJECT
public:
    explicit CommunityMarkLabel(QWidget* parent = nullptr);

    // `text` then a blank then the symbol `symbol`.
    void setMark(const QString& text, const QString& symbol);
    const QString& markText() const { return text_; }
    const QString& symbol() const { return symbol_; }
    // What the mark reads as: the text, a blank, and U+FFFC standing for the symbol.
    QString text() const;

    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString symbol_;
    QColor color_;
};

} // namespace community
