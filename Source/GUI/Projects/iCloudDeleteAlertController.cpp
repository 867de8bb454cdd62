/*
 * Builds, fills and lays out the panel that asks whether to keep or delete a project that is gone
 * from the cloud. The widgets are made once in viewDidLoad(); each appearance then restyles them,
 * loads the first entry of the manager's list and animates the panel in. The panel's height
 * depends on the wrapped message, so fillContent() places the panel again after changing the text.
 * A button press passes the matching stored callback to the base class's choose().
 */
#include "GUI/Projects/iCloudDeleteAlertController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"

namespace projects {

namespace delete_alert {
namespace {

int points(double value) {
    return static_cast<int>(std::lround(value));
}

// Constructed during static initialisation, which puts the screen in the registry under kFile, the
// same string the constructor uses as object name.
const toolkit::ScreenRegistry::Registration
    kRegistration(QString::fromLatin1(iCloudDeleteAlertController::kFile), {},
                  [] { return new iCloudDeleteAlertController(); });

} // namespace
} // namespace delete_alert

iCloudDeleteAlertController::iCloudDeleteAlertController(QWidget* parent) : CloudAlertController(parent) {
    setObjectName(QString::fromLatin1(kFile));
}

void iCloudDeleteAlertController::viewDidLoad() {
    alertView_ = new toolkit::StyledView(this);
    alertView_->setObjectName(QStringLiteral("alertView"));
    imageContainer_ = new toolkit::StyledView(alertView_);
    imageContainer_->setObjectName(QStringLiteral("imageContainer"));
    imageContainer_->setBackgroundColor(Qt::white);
    imageView_ = new RoundedImageView(imageContainer_);
    imageView_->setObjectName(QStringLiteral("imageView"));
    descriptionLabel_ = makeLabel(alertView_, QStringLiteral("descriptionLabel"), kMessageFontSize, 0);
    thumbnailImageView_ = new RoundedImageView(alertView_);
    thumbnailImageView_->setObjectName(QStringLiteral("thumbnailImageView"));

    buttonStackView_ = new QWidget(alertView_);
    buttonStackView_->setObjectName(QStringLiteral("buttonStackView"));
    keepButton_ = makeButton(buttonStackView_, QStringLiteral("keepButton"));
    deleteButton_ = makeButton(buttonStackView_, QStringLiteral("deleteButton"));
    connect(keepButton_, &QAbstractButton::clicked, this, &iCloudDeleteAlertController::keepButtonTouched);
    connect(deleteButton_, &QAbstractButton::clicked, this,
            &iCloudDeleteAlertController::deleteButtonTouched);
    // Needs the message label, the thumbnail and both buttons to exist, since the layout methods
    // use them unchecked.
    placePanel();
}

void iCloudDeleteAlertController::viewWillAppear(bool animated) {
    CloudAlertController::viewWillAppear(animated);
    // Styling comes first because it clears the thumbnail; run after fillContent(), it would wipe
    // the picture just loaded.
    setupViews();
    fillContent();
    animateIn();
}

void iCloudDeleteAlertController::setupViews() {
    loadViewIfNeeded();
    placePanel();
    styleCommonViews(*imageContainer_, *imageView_, *descriptionLabel_, *buttonStackView_);

    // Undoes the coloured square of developer mode and drops the previous project's picture, so
    // that neither remains if fillContent() finds nothing to show.
    thumbnailImageView_->setBackgroundColor(Qt::transparent);
    thumbnailImageView_->setImage(QImage());
    thumbnailImageView_->setCornerRadius(kThumbnailRadius);
    thumbnailImageView_->setBorder(toolkit::NamedColors::named(kThumbnailBorderColor), kThumbnailBorderWidth);

    const QString keep = toolkit::Texts::get(kKeepKey);
    keepButton_->setTitle(keep);
    keepButton_->setAccessibleName(keep);
    // The keep button has no fill, just a title in the main colour, so unlike the delete button it
    // is given no corner radius.
    keepButton_->setBackgroundColor(Qt::transparent);
    keepButton_->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());

    const QString remove = toolkit::Texts::get(kDeleteKey);
    deleteButton_->setTitle(remove);
    deleteButton_->setAccessibleName(remove);
    deleteButton_->setBackgroundColor(toolkit::NamedColors::named(kDeleteColor));
    deleteButton_->setTitleColor(Qt::white);
    deleteButton_->setCornerRadius(kButtonRadius);
}

void iCloudDeleteAlertController::fillContent() {
    loadViewIfNeeded();
    if (isDevMode()) {
        descriptionLabel_->setText(formatMessage(kMessageKey, QString::fromLatin1(kDevModeName)));
        thumbnailImageView_->setImage(QImage());
        thumbnailImageView_->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
        placePanel();
        return;
    }

    bindings::ProjectManager* manager = projectManager();
    // Each of these returns leaves the panel as setupViews() made it, so the alert can appear
    // without a project. The id may also be one the manager has no project for, hence the check on
    // the optional.
    if (!manager) return;
    const std::vector<std::string> deleted = manager->cloudDeletedProjects();
    if (deleted.empty()) return;
    const std::optional<bindings::Project> project = manager->getProjectByUUID(deleted.front());
    if (!project) return;

    descriptionLabel_->setText(formatMessage(kMessageKey, QString::fromStdString(project->getName())));
    thumbnailImageView_->setImage(toImage(project->getThumbnailImage()));
    // A longer project name can add a line to the message, so the size and positions are worked
    // out again.
    placePanel();
}

void iCloudDeleteAlertController::animateIn() {
    animatePanelIn();
}

void iCloudDeleteAlertController::keepButtonTouched() {
    choose(keepCallback_);
}

void iCloudDeleteAlertController::deleteButtonTouched() {
    choose(deleteCallback_);
}

QRect iCloudDeleteAlertController::panelFrame() const {
    // A controller that has no width yet gets the full panel width, as subtracting the margins
    // from 0 would give a negative one.
    const double width =
        this->width() > 0 ? std::min(kPanelWidth, this->width() - 2 * kScreenMargin) : kPanelWidth;
    const double inner = std::max(0.0, width - 2 * kPanelPadding);
    // Adds up the same rows and gaps that layoutPanel() steps through with y. A row added to one
    // must be added to the other, or the buttons no longer end one padding above the panel's
    // bottom edge.
    const double height = kPanelPadding + kPictureSize + kSpacing +
                          std::ceil(descriptionLabel_->fittedHeight(inner)) + kSpacing +
                          std::min(kThumbnailSide, inner) + kSpacing + kButtonHeight + kPanelPadding;
    return QRect(delete_alert::points((this->width() - width) / 2),
                 delete_alert::points((this->height() - height) / 2), delete_alert::points(width),
                 delete_alert::points(height));
}

void iCloudDeleteAlertController::layoutPanel() {
    using delete_alert::points;
    const double width = alertView_->width();
    const double inner = std::max(0.0, width - 2 * kPanelPadding);
    double y = kPanelPadding;
    const int picture = points(kPictureSize);
    imageContainer_->setGeometry(points((width - kPictureSize) / 2), points(y), picture, picture);
    // The picture is a child of the container, so rect(), which starts at (0, 0), fills it. It
    // must follow the container's setGeometry() to get the new size.
    imageView_->setGeometry(imageContainer_->rect());
    y += kPictureSize + kSpacing;

    const double message = std::ceil(descriptionLabel_->fittedHeight(inner));
    descriptionLabel_->setGeometry(points(kPanelPadding), points(y), points(inner), points(message));
    y += message + kSpacing;

    // A square of 120 that shrinks with the panel: an inner width of 100 gives 100x100.
    // panelFrame() uses the same minimum.
    const double thumbnail = std::min(kThumbnailSide, inner);
    thumbnailImageView_->setGeometry(points((width - thumbnail) / 2), points(y), points(thumbnail),
                                     points(thumbnail));
    y += thumbnail + kSpacing;

    buttonStackView_->setGeometry(points(kPanelPadding), points(y), points(inner), points(kButtonHeight));
    // Both buttons share this rounded width. If the inner width were 261 and the spacing 10, half
    // would be 126 (from 125.5), the delete button would start at 135 and end at 261, and the gap
    // would be 9.
    const int half = points((inner - kButtonSpacing) / 2);
    keepButton_->setGeometry(0, 0, half, points(kButtonHeight));
    deleteButton_->setGeometry(points(inner) - half, 0, half, points(kButtonHeight));
}

} // namespace projects
