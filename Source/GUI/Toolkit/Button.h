#pragma once
// The screens' button: a title and an image (a named image or symbol, or a picture), each
// with a value per state, over a background colour per state, with rounded corners and a
// border. The state painted is, in this order of precedence: disabled (when Qt disables
// the button, or when it only looks disabled), highlighted (while pressed), selected,
// normal. A state without a value of its own takes the normal one: a highlighted title
// then shows at half strength and a disabled one at a third.
//
// The disabled look is apart from Qt's enabled flag: a button that looks disabled still
// takes clicks (the screens explain then why it cannot act). A button with a menu opens
// it on a plain click, without a nested event loop. While it shows activity, a spinner
// takes the place of the title and image.
//
// Owned by its parent; main thread.

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QMenu>
#include <QPointer>
#include <map>

#include "GUI/Toolkit/NamedColors.h"

class QPainter;

namespace toolkit {

class ActivityIndicator;

class Button : public QAbstractButton {
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Disabled, Selected };

    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title, State state = State::Normal);
    QString titleFor(State state) const;
    void setTitleColor(const QColor& color, State state = State::Normal);
    QColor titleColorFor(State state) const;
    // A named image of the skin, drawn as is or (templateImage) in the tint.
    void setImage(const QString& name, State state = State::Normal);
    // A symbol ("chevron.left"), always drawn in the title colour.
    void setSymbol(const QString& name, State state = State::Normal);
    void setPicture(const QImage& picture, State state = State::Normal);
    void setBackgroundColor(const QColor& color, State state = State::Normal);
    QColor backgroundColorFor(State state) const;

    void setTemplateImage(bool isTemplate);
    void setTint(const QColor& tint);
    QColor tint() const { return tint_; }
    void setCornerRadius(double radius);
    double cornerRadius() const { return cornerRadius_; }
    void setBorder(const QColor& color, double width);
    QColor borderColor() const { return borderColor_; }
    double borderWidth() const { return borderWidth_; }
    // Whether the image and title are cut to the rounded shape (an avatar in a round
    // button); off by default.
    void setClipsToBounds(bool clips);
    bool clipsToBounds() const { return clips_; }
    // The name of the named image or symbol that `state` shows; empty for a picture or
    // none.
    QString imageNameFor(State state) const;
    // The picture that `state` shows; null for a named image or none.
    QImage pictureFor(State state) const;
    void setContentInsets(const QMarginsF& insets);
    void setImageSize(const QSizeF& points);
    // The size in points of the image painted now; empty without one.
    QSizeF shownImageSize() const;
    void setImageSpacing(double points);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool looksDisabled() const { return disabledLook_; }
    void setDisabledLook(bool disabled);
    // What is painted now.
    State state() const;

    // Opens on a plain click. The button takes the menu over.
    void setMenu(QMenu* menu);
    QMenu* menu() const { return menu_; }

    void setShowsActivity(bool shows);
    bool showsActivity() const { return showsActivity_; }
    ActivityIndicator* activityIndicator() const { return spinner_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Image {
        enum class Kind { None, Named, Symbol, Picture } kind = Kind::None;
        QString name;
        QImage picture;
    };

    template <typename T> T valueFor(const std::map<State, T>& values, State state, T otherwise) const;
    Image imageFor(State state) const;
    QSizeF imagePoints(const Image& image) const;
    void openMenu();
    // The border over what is painted inside it.
    void paintBorder(QPainter& painter, const QRectF& bounds) const;

    std::map<State, QString> titles_;
    std::map<State, QColor> titleColors_;
    std::map<State, Image> images_;
    std::map<State, QColor> backgrounds_;
    QColor tint_ = NamedColors::named(NamedColors::kTint);
    bool templateImage_ = false;
    double cornerRadius_ = 0;
    QColor borderColor_;
    double borderWidth_ = 0;
    bool clips_ = false;
    QMarginsF insets_ = QMarginsF(8, 6, 8, 6);
    QSizeF imageSize_;
    // The natural sizes of the named images drawn, in points.
    mutable std::map<QString, QSizeF> naturalSizes_;
    double spacing_ = 6;
    bool selected_ = false;
    bool disabledLook_ = false;
    QPointer<QMenu> menu_;
    bool showsActivity_ = false;
    ActivityIndicator* spinner_ = nullptr;
};

} // namespace toolkit
