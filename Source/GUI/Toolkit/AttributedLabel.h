#pragma once
// A label for text that wraps: word wrapping at its width, a limit on the lines shown
// (the last one shown then ends with "…"), shrinking the font to fit down to a minimum
// scale, and symbols or images inside the text in place of a token ("Tap %1$@ to play"
// with a play symbol). The text is centred vertically, as the screens' labels are.
//
// lineCount() and fittedHeight() measure as Fonts does, so a layout can ask before it
// places the label. Owned by its parent; main thread.

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "GUI/Toolkit/NamedColors.h"

class QTextDocument;

namespace toolkit {

class AttributedLabel : public QWidget {
    Q_OBJECT
public:
    explicit AttributedLabel(QWidget* parent = nullptr);
    explicit AttributedLabel(const QString& text, QWidget* parent = nullptr);
    ~AttributedLabel() override;

    void setText(const QString& text);
    // Every literal occurrence of `token` (no pattern characters: "%1$@" is itself) shows
    // the image `imageName` (a symbol when the skin has one of that name, else a named
    // image), as high as a line. A text without the token is shown as it is.
    void setText(const QString& text, const QString& token, const QString& imageName);
    // The text, each image as U+FFFC.
    QString text() const;
    int inlineImageCount() const;

    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }
    // The colour the inline images are drawn in, as templates; invalid (the default):
    // their own colours.
    void setInlineImageTint(const QColor& tint);
    QColor inlineImageTint() const { return imageTint_; }
    void setAlignment(Qt::Alignment alignment);
    // 0: as many lines as the text needs.
    void setNumberOfLines(int lines);
    int numberOfLines() const { return lines_; }
    // Shrinks the font (never below `minimumScale` of its size) until the text fits the
    // line limit, or the width on one line.
    void setShrinksToFit(bool shrinks, double minimumScale = 0.5);
    // The scale the font is drawn at now (1 unless shrunk).
    double fontScale() const;

    // The lines the whole text takes at the label's width (or `width`), at the full size,
    // without the limit.
    int lineCount() const;
    int lineCount(double width) const;
    // The height of the lines shown at `width`, with the limit and the shrink.
    double fittedHeight(double width) const;
    // Keeps the label's x, y and width and sets its height to fittedHeight(width()).
    void sizeToFitHeight();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Segment {
        QString text;
        QString image; // an inline image in place of text when not empty
    };
    struct Fit {
        std::unique_ptr<QTextDocument> document;
        int pixelSize = 0;
        double width = -1;
    };

    std::unique_ptr<QTextDocument> build(int pixelSize, double width, int units, bool ellipsis) const;
    int unitCount() const;
    // The document as shown at `width`: shrunk and cut to the limit.
    Fit fit(double width) const;
    const Fit& fitted() const;
    void invalidate();

    std::vector<Segment> segments_;
    QColor color_ = NamedColors::named(NamedColors::kTextPrimary);
    QColor imageTint_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int lines_ = 1;
    bool shrinks_ = false;
    double minimumScale_ = 0.5;
    mutable Fit cache_;
};

} // namespace toolkit
