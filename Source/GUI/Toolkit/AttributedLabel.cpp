/*
 * Shows text with inline images by holding it as a list of segments and laying these out in a
 * QTextDocument. build() makes one document for a given font size, width and number of units, a
 * unit being one UTF-16 code unit of text or one whole image. fit() calls it repeatedly to shrink
 * the font and cut the text to the line limit. Painting and fontScale() read that result through a
 * cache for the current width, which setters that affect the layout, font changes and resizes
 * empty. The measuring methods build their own documents and leave the cache alone.
 */
#include "GUI/Toolkit/AttributedLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>
#include <cmath>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"

namespace toolkit {

namespace {

constexpr char16_t kObject = 0xFFFC;
const QString kEllipsis = QString(QChar(0x2026));

// Counts laid-out lines, so the document must have had its layout done first; a block not yet laid
// out adds none.
int linesOf(const QTextDocument& document) {
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QTextLayout* layout = block.layout()) lines += layout->lineCount();
    return lines;
}

// The picture of an inline image, `height` points high at 2× (sharp in the harness too).
QImage inlineImage(const QString& name, double height) {
    ImageStore& store = ImageStore::shared();
    const double dpr = 2.0;
    QImage image = store.symbol(name, height, dpr);
    if (image.isNull()) {
        // The natural size only supplies the proportions: a 30 by 20 image asked for at height 17
        // is fetched again at 25.5 by 17.
        const QImage natural = store.image(name, 1.0);
        if (natural.isNull()) return {};
        const double width = natural.height() > 0 ? height * natural.width() / natural.height() : height;
        image = store.image(name, QSizeF(width, height), dpr);
    }
    return image;
}

} // namespace

AttributedLabel::AttributedLabel(QWidget* parent) : QWidget(parent) {
    setFont(Fonts::system(17));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

AttributedLabel::AttributedLabel(const QString& text, QWidget* parent) : AttributedLabel(parent) {
    setText(text);
}

// Defined here, where QTextDocument is a complete type, because the cached unique_ptr has to
// delete one.
AttributedLabel::~AttributedLabel() = default;

void AttributedLabel::setText(const QString& text) {
    // A cell handed the text it shows keeps its measured layout.
    if (segments_.size() == 1 && segments_.front().image.isEmpty() && segments_.front().text == text &&
        !text.isEmpty())
        return;
    segments_ = {Segment{text, {}}};
    invalidate();
}

void AttributedLabel::setText(const QString& text, const QString& token, const QString& imageName) {
    // With the segments gone, the plain setText() below cannot take its early return.
    segments_.clear();
    if (token.isEmpty()) {
        setText(text);
        return;
    }
    // For "Tap %1$@ to play" the token is found at 4, giving "Tap ", the image, and " to play"
    // from 8 on: 4 + 1 + 8 = 13 units. Searching on from the end of each match keeps matches from
    // overlapping.
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(token); at >= 0; at = text.indexOf(token, from)) {
        if (at > from) segments_.push_back(Segment{text.mid(from, at - from), {}});
        segments_.push_back(Segment{{}, imageName});
        from = at + token.size();
    }
    if (from < text.size()) segments_.push_back(Segment{text.mid(from), {}});
    invalidate();
}

QString AttributedLabel::text() const {
    QString out;
    for (const Segment& segment : segments_)
        out += segment.image.isEmpty() ? segment.text : QString(QChar(kObject));
    return out;
}

int AttributedLabel::inlineImageCount() const {
    int count = 0;
    for (const Segment& segment : segments_)
        if (!segment.image.isEmpty()) ++count;
    return count;
}

void AttributedLabel::setTextColor(const QColor& color) {
    color_ = color;
    // A repaint is enough, since the colour is handed over at painting and is not part of the
    // document. The image tint, in contrast, is baked into the document's pictures and needs a new
    // layout.
    update();
}

void AttributedLabel::setInlineImageTint(const QColor& tint) {
    if (tint == imageTint_) return;
    imageTint_ = tint;
    invalidate();
}

void AttributedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    invalidate();
}

void AttributedLabel::setNumberOfLines(int lines) {
    // A negative count becomes 0, which means no limit.
    lines_ = std::max(0, lines);
    invalidate();
}

void AttributedLabel::setShrinksToFit(bool shrinks, double minimumScale) {
    shrinks_ = shrinks;
    minimumScale_ = std::clamp(minimumScale, 0.01, 1.0);
    invalidate();
}

void AttributedLabel::invalidate() {
    cache_ = Fit{};
    updateGeometry();
    update();
}

int AttributedLabel::unitCount() const {
    int units = 0;
    for (const Segment& segment : segments_)
        units += segment.image.isEmpty() ? static_cast<int>(segment.text.size()) : 1;
    return units;
}

std::unique_ptr<QTextDocument> AttributedLabel::build(int pixelSize, double width, int units,
                                                      bool ellipsis) const {
    auto document = std::make_unique<QTextDocument>();
    QFont shown = font();
    shown.setPixelSize(pixelSize);
    document->setDefaultFont(shown);
    document->setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment_ & Qt::AlignHorizontal_Mask);
    document->setDefaultTextOption(option);
    QTextCursor cursor(document.get());
    const double lineHeight = QFontMetricsF(shown).height();
    int left = units;
    for (const Segment& segment : segments_) {
        if (left <= 0) break;
        if (segment.image.isEmpty()) {
            QString text = segment.text.left(left);
            left -= static_cast<int>(text.size());
            // Swapping one character for one keeps the unit count right, while a plain newline
            // would make insertText() start a new block.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text);
            continue;
        }
        --left;
        QImage image = inlineImage(segment.image, std::round(lineHeight * 0.85));
        if (!image.isNull() && imageTint_.isValid()) image = ImageOps::tinted(image, imageTint_);
        QTextImageFormat format;
        // The size and tint in the name tell apart pictures that differ in either; the same image
        // used twice in a document shares one resource.
        const QString url = QStringLiteral("velmora-inline:%1@%2%3")
                                .arg(segment.image)
                                .arg(pixelSize)
                                .arg(imageTint_.isValid() ? imageTint_.name(QColor::HexArgb) : QString());
        if (!image.isNull()) document->addResource(QTextDocument::ImageResource, QUrl(url), image);
        format.setName(url);
        const double height = std::round(lineHeight * 0.85);
        format.setHeight(height);
        // Only the ratio of the picture's pixels counts here: 40 by 20 pixels at height 17 gives a
        // width of 34. A picture that could not be loaded still takes up a square.
        format.setWidth(image.isNull() ? height : height * image.width() / std::max(1, image.height()));
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertImage(format);
    }
    if (ellipsis) cursor.insertText(kEllipsis);
    document->setTextWidth(width);
    document->documentLayout(); // lays it out at that width
    // Asking for the size forces the whole layout to finish, which linesOf() relies on.
    document->size();
    return document;
}

AttributedLabel::Fit AttributedLabel::fit(double width) const {
    Fit result;
    result.width = width;
    const int full = std::max(1, font().pixelSize());
    const int total = unitCount();
    int size = full;
    // The document measured at the size chosen, laid out again at `width` below.
    std::unique_ptr<QTextDocument> document;
    if (shrinks_) {
        // At 17 pixels and a minimum scale of 0.5 this is ceil(8.5) = 9. The loop tests 17 down to
        // 10, and 9 is then taken untested, with the cut below as the last resort.
        const int smallest = std::max(1, static_cast<int>(std::ceil(full * minimumScale_)));
        for (; size > smallest; --size) {
            if (lines_ == 1) {
                // One line is judged by its unwrapped width, hence the huge layout width; counting
                // lines instead would need a wrapped layout.
                std::unique_ptr<QTextDocument> measured = build(size, 1e7, total, false);
                if (measured->idealWidth() <= width) {
                    document = std::move(measured);
                    break;
                }
            } else {
                std::unique_ptr<QTextDocument> measured = build(size, width, total, false);
                // Without a line limit the first size tried is accepted, so the text stays at full
                // size.
                if (lines_ == 0 || linesOf(*measured) <= lines_) {
                    document = std::move(measured);
                    break;
                }
            }
        }
    }
    result.pixelSize = size;
    if (document) {
        document->setTextWidth(width);
        document->size(); // lays it out at that width
    } else {
        document = build(size, width, total, false);
    }
    if (lines_ > 0 && linesOf(*document) > lines_) {
        // The most of the text that fits the limit with "…" after it.
        int low = 0, high = total;
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (linesOf(*build(size, width, mid, true)) <= lines_)
                low = mid;
            else
                high = mid - 1;
        }
        document = build(size, width, low, true);
    }
    result.document = std::move(document);
    return result;
}

const AttributedLabel::Fit& AttributedLabel::fitted() const {
    // The reference returned holds only until the cache is next emptied or refilled.
    if (!cache_.document || cache_.width != width()) cache_ = fit(width());
    return cache_;
}

double AttributedLabel::fontScale() const {
    const int full = std::max(1, font().pixelSize());
    return double(fitted().pixelSize) / full;
}

int AttributedLabel::lineCount() const {
    return lineCount(width());
}

int AttributedLabel::lineCount(double width) const {
    // An empty document still lays out one line, so no text is answered here as 0.
    if (segments_.empty() || unitCount() == 0) return 0;
    return linesOf(*build(std::max(1, font().pixelSize()), width, unitCount(), false));
}

double AttributedLabel::fittedHeight(double width) const {
    if (unitCount() == 0) return 0;
    // Runs a full fit on each call, which may lay the text out many times when shrinking or
    // cutting.
    return std::ceil(fit(width).document->size().height());
}

void AttributedLabel::sizeToFitHeight() {
    resize(width(), static_cast<int>(fittedHeight(width())));
}

QSize AttributedLabel::sizeHint() const {
    if (unitCount() == 0) return QSize(0, static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
    std::unique_ptr<QTextDocument> line = build(std::max(1, font().pixelSize()), 1e7, unitCount(), false);
    // Rounded up so that the text does not wrap at its own hinted width.
    const double width = std::ceil(line->idealWidth());
    return QSize(static_cast<int>(width), heightForWidth(static_cast<int>(width)));
}

int AttributedLabel::heightForWidth(int width) const {
    return static_cast<int>(fittedHeight(width));
}

void AttributedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) invalidate();
    QWidget::changeEvent(event);
}

void AttributedLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    cache_ = Fit{};
}

void AttributedLabel::paintEvent(QPaintEvent*) {
    if (unitCount() == 0) return;
    const Fit& shown = fitted();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double height = shown.document->size().height();
    double top = 0;
    // Centring is also the default when no vertical flag is set: a 20 high text in a 44 high label
    // starts at 12.
    if (alignment_ & Qt::AlignVCenter || !(alignment_ & (Qt::AlignTop | Qt::AlignBottom)))
        top = (this->height() - height) / 2;
    else if (alignment_ & Qt::AlignBottom)
        top = this->height() - height;
    // Text taller than the label starts at its top edge, so the overflow is lost at the bottom
    // only.
    painter.translate(0, std::max(0.0, top));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, color_);
    context.clip = QRectF(0, 0, width(), this->height());
    shown.document->documentLayout()->draw(&painter, context);
}

} // namespace toolkit
