#include "GUI/AppShell/Controls/LoadingBanner.h"

#include <Qt>
#include <algorithm>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StyledView.h"

namespace shell {

LoadingBanner::LoadingBanner(QWidget* parent) : LoadingBanner(QSize(), parent) {}

LoadingBanner::LoadingBanner(const QSize& size, QWidget* parent)
    : QWidget(parent), view_(new toolkit::StyledView(this)), loading_(new toolkit::ActivityIndicator(view_)),
      descriptionLabel_(new toolkit::AttributedLabel(view_)) {
    if (size.isValid()) resize(size);
    setObjectName(QStringLiteral("loadingBanner"));
    view_->setObjectName(QStringLiteral("view"));
    loading_->setObjectName(QStringLiteral("loading"));
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel_->setFont(toolkit::Fonts::system(13));
    descriptionLabel_->setAlignment(Qt::AlignCenter);
    toolkit::pinEdges(view_, this);
    setupView();
}

void LoadingBanner::setupView() {
    addStandardShadow(*this);
    // The system's dark grey, darker than the palette's: the banner reads the same on every skin.
    view_->setCornerRadius(kContentRadius);
    view_->setBackgroundColor(toolkit::StandardColors::darkGray.toQColor());
    loading_->setColor(Qt::white);
    descriptionLabel_->setTextColor(Qt::white);
    placeContent();
}

void LoadingBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

// The spinner at the left, the text centred in the room to its right (it is set later,
// by whoever shows the banner).
void LoadingBanner::placeContent() {
    const QSize spinner = loading_->sizeHint();
    loading_->setGeometry(static_cast<int>(kSpacing), (height() - spinner.height()) / 2, spinner.width(),
                          spinner.height());
    const int left = static_cast<int>(2 * kSpacing) + spinner.width();
    descriptionLabel_->setGeometry(left, 0, std::max(0, width() - left - static_cast<int>(2 * kSpacing)),
                                   height());
}

} // namespace shell
