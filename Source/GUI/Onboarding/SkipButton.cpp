/*
 * Shows a title and an image through child views of its own and works out the button's size from
 * them. Both sit in a row between two equal stretches, which keeps them centred when the button is
 * wider than they need. The content view holding the row is fitted to the button by hand at each
 * resize. sizeHint adds up the same margins, spacing and image side as the row uses, so the two
 * must be changed together.
 */
#include "GUI/Onboarding/SkipButton.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"

namespace onboarding {

SkipButton::SkipButton(QWidget* parent)
    : toolkit::Button(parent), view_(new QWidget(this)), skipImageView_(new toolkit::ImageView(view_)),
      skipTitleLabel_(new toolkit::AttributedLabel(view_)) {
    setObjectName(QStringLiteral("skipButton"));
    setAccessibleName(QStringLiteral("skipButton"));
    view_->setObjectName(QStringLiteral("view"));
    skipTitleLabel_->setObjectName(QStringLiteral("skipTitleLabel"));
    skipImageView_->setObjectName(QStringLiteral("skipImageView"));

    skipTitleLabel_->setFont(toolkit::Fonts::system(kTitlePoints, toolkit::Fonts::Weight::Medium));
    skipTitleLabel_->setTextColor(toolkit::Palette::vmraMainColor().toQColor());
    skipTitleLabel_->setAlignment(Qt::AlignCenter);
    skipTitleLabel_->setNumberOfLines(1);
    skipImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    skipImageView_->setFixedSize(static_cast<int>(kImageSide), static_cast<int>(kImageSide));
    // Hidden until setImage finds a picture; sizeHint reads this to decide whether the image takes
    // up width.
    skipImageView_->hide();

    auto* row = new QHBoxLayout(view_);
    row->setContentsMargins(static_cast<int>(kHorizontalMargin), 0, static_cast<int>(kHorizontalMargin), 0);
    row->setSpacing(static_cast<int>(kSpacing));
    row->addStretch(1);
    row->addWidget(skipTitleLabel_, 0, Qt::AlignVCenter);
    row->addWidget(skipImageView_, 0, Qt::AlignVCenter);
    row->addStretch(1);

    setupView();
    // With no title and no image yet, this is the two margins by the fixed height: 24 by 36.
    resize(sizeHint());
}

void SkipButton::setupView() {
    setBackgroundColor(Qt::transparent);
    view_->setAutoFillBackground(false);
    view_->setAttribute(Qt::WA_TranslucentBackground);
    // The content (title and image included) lets every click reach the button.
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    view_->setGeometry(rect());
}

void SkipButton::setTitle(const QString& title, State state) {
    static_cast<void>(state);
    skipTitleLabel_->setText(title);
    // The size hint depends on the text, so a surrounding layout has to be told to ask again.
    updateGeometry();
}

void SkipButton::setImage(const QString& name, State state) {
    static_cast<void>(state);
    // The ratio is at least 2: a device scale of 1 asks for the image at 2, a scale of 3 at 3.
    const double ratio = std::max(2.0, toolkit::DeviceProfile::current().scale());
    const QImage image = toolkit::ImageStore::shared().image(name, QSizeF(kImageSide, kImageSide), ratio);
    skipImageView_->setImage(image);
    // A null image hides the view, which also takes its width and the spacing out of sizeHint.
    skipImageView_->setVisible(!image.isNull());
    updateGeometry();
}

QSize SkipButton::sizeHint() const {
    double width = 2 * kHorizontalMargin;
    if (!skipTitleLabel_->text().isEmpty()) width += skipTitleLabel_->sizeHint().width();
    // isHidden tells whether the image itself was hidden; isVisible would also be false while the
    // button's window is not shown, and the width would lack the image. With a title 40 wide and
    // an image the sum is 24 + 40 + 18 + 6 = 88.
    if (!skipImageView_->isHidden()) width += kImageSide + (skipTitleLabel_->text().isEmpty() ? 0 : kSpacing);
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(kHeight));
}

void SkipButton::resizeEvent(QResizeEvent* event) {
    toolkit::Button::resizeEvent(event);
    view_->setGeometry(rect());
}

} // namespace onboarding
