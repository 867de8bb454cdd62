#pragma once
// What a list shows in place of its items when it has none: an image, a title, a message
// and an optional action button, centred in a column. A collection view shows it over its
// visible area (CollectionView::setEmptyStateView). The button shows only with a title;
// a click on it is the actionTriggered() signal. Owned by its parent; main thread.

#include <QColor>
#include <QString>

#include "GUI/Toolkit/StyledView.h"

namespace toolkit {

class AttributedLabel;
class Button;

class EmptyStateView : public StyledView {
    Q_OBJECT
public:
    static constexpr double kImageSize = 64;
    static constexpr double kMaximumWidth = 320;

    explicit EmptyStateView(QWidget* parent = nullptr);

    // A symbol when the skin has one of that name, else a named image; empty: none.
    void setImage(const QString& name);
    QString image() const { return image_; }
    // The image's side in points (kImageSize unless set) and a symbol's colour (the
    // secondary icon colour unless set; an invalid colour goes back to it).
    void setImageSize(double points);
    double imageSize() const { return imageSize_; }
    void setImageTint(const QColor& tint);
    QColor imageTint() const;
    void setTitle(const QString& title);
    QString title() const;
    void setMessage(const QString& message);
    QString message() const;
    void setActionTitle(const QString& title);
    QString actionTitle() const;

    AttributedLabel* titleLabel() const { return title_; }
    AttributedLabel* messageLabel() const { return message_; }
    Button* actionButton() const { return action_; }
    // Where the image is drawn; empty without one.
    QRectF imageRect() const { return imageRect_; }

    void layoutSubviews() override;

signals:
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString image_;
    double imageSize_ = kImageSize;
    QColor imageTint_;
    AttributedLabel* title_;
    AttributedLabel* message_;
    Button* action_;
    QRectF imageRect_;
};

} // namespace toolkit
