/*
 * Paints a button from per-state maps of titles, colours, images and backgrounds, and measures it
 * from the same values. Setters store a value and schedule a repaint, and those that can alter the
 * size also call updateGeometry(). At paint time state() picks the one state shown, and the
 * lookups fall back to the normal value where that state has none. The menu and the spinner are
 * child widgets beside the painting: a click opens the first, and the second replaces the painted
 * title and image.
 */
#include "GUI/Toolkit/Button.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Symbols.h"

namespace toolkit {

namespace {

// Scales the alpha instead of setting it, so a colour that is already translucent keeps its
// proportion: 0.8 at factor 0.5 becomes 0.4.
QColor faded(QColor color, double factor) {
    color.setAlphaF(color.alphaF() * factor);
    return color;
}

} // namespace

Button::Button(QWidget* parent) : QAbstractButton(parent) {
    setFont(Fonts::system(15));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Connected before any outside receiver can be, so the menu is opened first on a click;
    // without a menu openMenu() does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

Button::Button(const QString& title, QWidget* parent) : Button(parent) {
    setTitle(title);
}

// Looks for the state's own value, then the normal one, then takes `otherwise`.
template <typename T> T Button::valueFor(const std::map<State, T>& values, State state, T otherwise) const {
    auto it = values.find(state);
    if (it != values.end()) return it->second;
    it = values.find(State::Normal);
    return it != values.end() ? it->second : otherwise;
}

void Button::setTitle(const QString& title, State state) {
    titles_[state] = title;
    // Keeps QAbstractButton's text() equal to the normal title; painting and measuring read
    // titles_ instead.
    if (state == State::Normal) setText(title);
    updateGeometry();
    update();
}

QString Button::titleFor(State state) const {
    return valueFor(titles_, state, QString());
}

void Button::setTitleColor(const QColor& color, State state) {
    titleColors_[state] = color;
    update();
}

// A colour set for the state is used unfaded; only one derived from the normal colour is faded.
// Until a normal title colour is set the tint stands in, so setTint() then recolours the title
// too.
QColor Button::titleColorFor(State state) const {
    auto own = titleColors_.find(state);
    if (own != titleColors_.end()) return own->second;
    const QColor normal = valueFor(titleColors_, State::Normal, tint_);
    switch (state) {
    case State::Highlighted:
        return faded(normal, 0.5);
    case State::Disabled:
        return faded(normal, 0.35);
    default:
        return normal;
    }
}

void Button::setImage(const QString& name, State state) {
    images_[state] = Image{Image::Kind::Named, name, {}};
    // Forgets the size kept for this name, so the next measurement asks ImageStore again.
    naturalSizes_.erase(name);
    updateGeometry();
    update();
}

void Button::setSymbol(const QString& name, State state) {
    images_[state] = Image{Image::Kind::Symbol, name, {}};
    updateGeometry();
    update();
}

void Button::setPicture(const QImage& picture, State state) {
    images_[state] = Image{Image::Kind::Picture, {}, picture};
    updateGeometry();
    update();
}

Button::Image Button::imageFor(State state) const {
    return valueFor(images_, state, Image{});
}

void Button::setBackgroundColor(const QColor& color, State state) {
    backgrounds_[state] = color;
    update();
}

QColor Button::backgroundColorFor(State state) const {
    return valueFor(backgrounds_, state, QColor(Qt::transparent));
}

void Button::setTemplateImage(bool isTemplate) {
    templateImage_ = isTemplate;
    update();
}

void Button::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

void Button::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void Button::setBorder(const QColor& color, double width) {
    borderColor_ = color;
    borderWidth_ = width;
    update();
}

void Button::setClipsToBounds(bool clips) {
    clips_ = clips;
    update();
}

QString Button::imageNameFor(State state) const {
    const Image image = imageFor(state);
    return image.kind == Image::Kind::Named || image.kind == Image::Kind::Symbol ? image.name : QString();
}

QImage Button::pictureFor(State state) const {
    const Image image = imageFor(state);
    return image.kind == Image::Kind::Picture ? image.picture : QImage();
}

void Button::setContentInsets(const QMarginsF& insets) {
    insets_ = insets;
    updateGeometry();
    update();
}

void Button::setImageSize(const QSizeF& points) {
    imageSize_ = points;
    updateGeometry();
    update();
}

QSizeF Button::shownImageSize() const {
    return imagePoints(imageFor(state()));
}

void Button::setImageSpacing(double points) {
    spacing_ = points;
    updateGeometry();
    update();
}

void Button::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void Button::setDisabledLook(bool disabled) {
    disabledLook_ = disabled;
    update();
}

// The order of the tests is the precedence: a selected button shows Highlighted while pressed.
// Qt's isEnabled() is also false when a parent widget is disabled.
Button::State Button::state() const {
    if (!isEnabled() || disabledLook_) return State::Disabled;
    if (isDown()) return State::Highlighted;
    if (selected_) return State::Selected;
    return State::Normal;
}

void Button::setMenu(QMenu* menu) {
    // Only a menu that is still this button's child is deleted, and setting the same menu again
    // keeps it. deleteLater() lets an old menu finish if this call comes from one of its own
    // actions.
    if (menu_ && menu_ != menu && menu_->parent() == this) menu_->deleteLater();
    menu_ = menu;
    // The window flags are passed along because setParent() without them would turn the popup into
    // a plain child embedded in the button.
    if (menu) menu->setParent(this, menu->windowFlags());
}

void Button::openMenu() {
    // Tests Qt's flag and not state(), so a button that merely looks disabled still opens its
    // menu.
    if (!menu_ || !isEnabled()) return;
    // popup(), never exec(): the choice arrives through the menu's actions.
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

void Button::setShowsActivity(bool shows) {
    showsActivity_ = shows;
    // The spinner is made on first use and then kept, stopped and started as needed. It is centred
    // here because resizeEvent() only moves one that already exists.
    if (shows && !spinner_) {
        spinner_ = new ActivityIndicator(this);
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    }
    if (spinner_) {
        spinner_->setColor(titleColorFor(State::Normal));
        if (shows)
            spinner_->startAnimating();
        else
            spinner_->stopAnimating();
    }
    update();
}

// An explicit image size wins over everything but the absence of an image; otherwise the size
// depends on the kind of image.
QSizeF Button::imagePoints(const Image& image) const {
    if (image.kind == Image::Kind::None) return {};
    if (!imageSize_.isEmpty()) return imageSize_;
    // Pixels become points through the picture's ratio: 120 pixels at ratio 2 measure 60 points.
    if (image.kind == Image::Kind::Picture)
        return QSizeF(image.picture.size()) / std::max(1.0, image.picture.devicePixelRatio());
    if (image.kind == Image::Kind::Symbol) {
        // Symbols grow with the font: a line height of 18 gives 19.8, rounded to a side of 20.
        const double side = std::round(QFontMetricsF(font()).height() * 1.1);
        return QSizeF(side, side);
    }
    // Reading the file for its size at every paint is dear: the size is kept per name.
    if (const auto known = naturalSizes_.find(image.name); known != naturalSizes_.end()) return known->second;
    const QImage natural = ImageStore::shared().image(image.name, 1.0);
    const QSizeF size = natural.isNull() ? QSizeF() : QSizeF(natural.size());
    // An image that was not found is kept as an empty size, so it is not looked up again at each
    // paint.
    naturalSizes_[image.name] = size;
    return size;
}

// Measures the normal state only, so pressing or selecting the button does not shift the layout. A
// title 60 wide with a 20 point image, spacing 6 and side insets of 8 asks for 60 + 20 + 6 + 16 =
// 102.
QSize Button::sizeHint() const {
    const QString title = titleFor(State::Normal);
    const QSizeF image = imagePoints(imageFor(State::Normal));
    const QFontMetricsF metrics(font());
    double width = title.isEmpty() ? 0 : metrics.horizontalAdvance(title);
    if (!image.isEmpty()) width += image.width() + (title.isEmpty() ? 0 : spacing_);
    const double height = std::max(title.isEmpty() ? 0.0 : metrics.height(), image.height());
    return QSize(static_cast<int>(std::ceil(width + insets_.left() + insets_.right())),
                 static_cast<int>(std::ceil(height + insets_.top() + insets_.bottom())));
}

void Button::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (spinner_) spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

// The order matters: background first, then the content, with the border under or over it
// depending on clips_.
void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const State current = state();
    const QRectF bounds(rect());

    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
    const QColor background = backgroundColorFor(current);
    if (background.alpha() > 0) painter.fillPath(shape, background);
    // A clipped button rings its content with the border; another draws it underneath.
    if (!clips_) paintBorder(painter, bounds);
    if (showsActivity_) {
        // The activity branch returns before the closing border step, so a clipped button needs
        // its border drawn here.
        if (clips_) paintBorder(painter, bounds);
        return; // the spinner stands in for the content
    }
    if (clips_) painter.setClipPath(shape);

    const QString title = titleFor(current);
    const Image image = imageFor(current);
    const QSizeF imageSize = imagePoints(image);
    const QColor titleColor = titleColorFor(current);
    const QFontMetricsF metrics(font());
    const QRectF content = bounds.marginsRemoved(insets_);
    const double titleWidth =
        title.isEmpty() ? 0 : std::min(metrics.horizontalAdvance(title), content.width() - imageSize.width());
    // Spacing counts only between a title and an image, so either one alone is centred exactly.
    const double total =
        titleWidth + imageSize.width() + (titleWidth > 0 && !imageSize.isEmpty() ? spacing_ : 0);
    // In a content width of 100, a total of 86 starts 7 points in from the left.
    double x = content.left() + (content.width() - total) / 2;
    if (!imageSize.isEmpty()) {
        const QRectF target(x, content.top() + (content.height() - imageSize.height()) / 2, imageSize.width(),
                            imageSize.height());
        const double imageAlpha = current == State::Disabled ? 0.35 : 1.0;
        painter.setOpacity(imageAlpha);
        switch (image.kind) {
        case Image::Kind::Symbol:
            Symbols::draw(painter, image.name, target, titleColor);
            break;
        case Image::Kind::Named:
            Symbols::drawImage(painter, image.name, target, templateImage_ ? tint_ : QColor());
            break;
        case Image::Kind::Picture:
            painter.drawImage(target, image.picture);
            break;
        case Image::Kind::None:
            break;
        }
        // Back to full opacity before the title, whose colour already carries the disabled fade.
        painter.setOpacity(1.0);
        x += imageSize.width() + spacing_;
    }
    if (titleWidth > 0) {
        painter.setPen(titleColor);
        painter.setFont(font());
        // The extra half point keeps rounding from eliding a title that fits exactly.
        const QString shown = metrics.elidedText(title, Qt::ElideRight, titleWidth + 0.5);
        painter.drawText(QRectF(x, content.top(), titleWidth + 1, content.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    }
    if (clips_) {
        // The clip is lifted so that the border is stroked whole, over the edge of the clipped
        // content.
        painter.setClipping(false);
        paintBorder(painter, bounds);
    }
}

void Button::paintBorder(QPainter& painter, const QRectF& bounds) const {
    // A zero width must return early, since Qt draws a pen of width 0 as a one pixel line.
    if (borderWidth_ <= 0 || borderColor_.alpha() == 0) return;
    painter.setPen(QPen(borderColor_, borderWidth_));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the path moves in by half the width: a border of 2 is
    // inset by 1 and stays inside the bounds.
    const double half = borderWidth_ / 2;
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), cornerRadius_, cornerRadius_);
}

} // namespace toolkit
