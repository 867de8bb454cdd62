/*
 * Builds a small square panel with a picture across its whole area and a round close button in the
 * top right corner. The constructor runs setupView, whose base call comes first because the
 * styling after it needs the children loadViewFromNib makes. Positions are set by hand in
 * layoutContent, at setup and again on each resize.
 */
#include "GUI/EditorPanels/CopyView.h"

#include <QResizeEvent>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kCopyPanelSide = 100;

} // namespace

CopyView::CopyView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* CopyView::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("copyViewContent"));
    imageView_ = new toolkit::ImageView(content);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    closeButton_ = new toolkit::Button(content);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setAccessibleName(QStringLiteral("closeButton"));
    closeButton_->setSymbol(QString::fromLatin1(kCloseSymbol));
    closeButton_->setImageSize(QSizeF(kCloseSide / 2.0, kCloseSide / 2.0));
    closeButton_->setBackgroundColor(Qt::white);
    return content;
}

void CopyView::setupView() {
    NibBacked<toolkit::StyledView>::setupView();
    // loadViewFromNib returns a BarContentView, so the cast holds only while that stays a
    // StyledView.
    auto* content = static_cast<toolkit::StyledView*>(view());
    setBackgroundColor(Qt::transparent);
    // The shadow takes the panel's rounded shape.
    setCornerRadius(kCornerRadius);
    shell::addShadow(*this, Qt::black, shell::StandardShadow::kOffset, shell::StandardShadow::kOpacity,
                     shell::StandardShadow::kRadius);
    content->setCornerRadius(kCornerRadius);
    content->setBackgroundColor(Qt::white);

    // The editor's drag of the copy starts on the picture.
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    const QColor tint = toolkit::Palette::vmraMainColor().toQColor();
    closeButton_->setTint(tint);
    closeButton_->setTitleColor(tint);
    // A radius of half the side, 12 for 24, makes the square button a circle.
    closeButton_->setCornerRadius(kCloseSide / 2.0);
    closeButton_->setBorder(Qt::white, kCloseBorderWidth);
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { closeButtonTouched(); });
    layoutContent();
}

void CopyView::closeButtonTouched() {
    coreApp().getContextualMenuInterface().resetCopyObject();
    hide();
    // An empty image drops the old picture, so it cannot reappear if the panel is shown before it
    // is filled again.
    imageView_->setImage(QImage());
}

void CopyView::resizeEvent(QResizeEvent* event) {
    NibBacked<toolkit::StyledView>::resizeEvent(event);
    layoutContent();
}

void CopyView::layoutContent() {
    // Guards against a resize that comes before loadViewFromNib has made the children.
    if (!imageView_) return;
    imageView_->setGeometry(QRect(QPoint(), size()));
    // At a width of 100 the button sits at x = 100 - 24 - 4 = 72 and y = 4.
    closeButton_->setGeometry(width() - kCloseSide - kCloseInset, kCloseInset, kCloseSide, kCloseSide);
    // The picture covers the whole panel, so the button must stay above it to be seen and clicked.
    closeButton_->raise();
}

QSize CopyView::sizeHint() const {
    return {kCopyPanelSide, kCopyPanelSide};
}

} // namespace editorpanels
