/*
 * Builds, fills and lays out the panel that sets a project's local copy beside its cloud copy.
 * viewDidLoad() creates the widgets once; at each appearance setupViews() resets their look,
 * fillContent() writes the first pending conflict into them and animateIn() shows the panel.
 * panelFrame() works out the panel's size from the message's height, and layoutPanel() places the
 * children inside it with the same sums, so the two must change together. The buttons hand the
 * callbacks stored by the presenter to the base class's choose().
 */
#include "GUI/Projects/iCloudConflictAlertController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "Platform/PlatformSpecifications.h"

namespace projects {

namespace conflict_alert {
namespace {

int points(double value) {
    return static_cast<int>(std::lround(value));
}

// The manager gives device names and dates as separate lists, whose first entries are shown with
// the first conflict. A list that came back empty leaves its label blank instead of reading past
// the end.
QString firstOf(const std::vector<std::string>& list) {
    return list.empty() ? QString() : QString::fromStdString(list.front());
}

// This machine's user-visible name; empty without a platform facade.
QString localDeviceName() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade ? QString::fromStdString(facade->getDeviceName()) : QString();
}

// A namespace-scope object, so the screen is registered during static initialisation without an
// explicit call. The factory makes a controller that has no parent.
const toolkit::ScreenRegistry::Registration
    kRegistration(QString::fromLatin1(iCloudConflictAlertController::kFile), {},
                  [] { return new iCloudConflictAlertController(); });

} // namespace
} // namespace conflict_alert

iCloudConflictAlertController::iCloudConflictAlertController(QWidget* parent) : CloudAlertController(parent) {
    setObjectName(QString::fromLatin1(kFile));
}

void iCloudConflictAlertController::viewDidLoad() {
    alertView_ = new toolkit::StyledView(this);
    alertView_->setObjectName(QStringLiteral("alertView"));
    imageContainer_ = new toolkit::StyledView(alertView_);
    imageContainer_->setObjectName(QStringLiteral("imageContainer"));
    imageContainer_->setBackgroundColor(Qt::white);
    imageView_ = new RoundedImageView(imageContainer_);
    imageView_->setObjectName(QStringLiteral("imageView"));
    // The last argument is the label's line count: 0 here lets the message wrap over as many lines
    // as it needs, while the device and date labels below take 1.
    descriptionLabel_ = makeLabel(alertView_, QStringLiteral("descriptionLabel"), kMessageFontSize, 0);

    localThumbnailImageView_ = new RoundedImageView(alertView_);
    localThumbnailImageView_->setObjectName(QStringLiteral("localThumbnailImageView"));
    cloudThumbnailImageView_ = new RoundedImageView(alertView_);
    cloudThumbnailImageView_->setObjectName(QStringLiteral("cloudThumbnailImageView"));
    localDeviceLabel_ = makeLabel(alertView_, QStringLiteral("localDeviceLabel"), kDeviceFontSize, 1);
    cloudDeviceLabel_ = makeLabel(alertView_, QStringLiteral("cloudDeviceLabel"), kDeviceFontSize, 1);
    localDateLabel_ = makeLabel(alertView_, QStringLiteral("localDateLabel"), kDateFontSize, 1);
    cloudDateLabel_ = makeLabel(alertView_, QStringLiteral("cloudDateLabel"), kDateFontSize, 1);

    buttonStackView_ = new QWidget(alertView_);
    buttonStackView_->setObjectName(QStringLiteral("buttonStackView"));
    keepLocalButton_ = makeButton(buttonStackView_, QStringLiteral("keepLocalButton"));
    keepCloudButton_ = makeButton(buttonStackView_, QStringLiteral("keepCloudButton"));
    connect(keepLocalButton_, &QAbstractButton::clicked, this,
            &iCloudConflictAlertController::keepLocalButtonTouched);
    connect(keepCloudButton_, &QAbstractButton::clicked, this,
            &iCloudConflictAlertController::keepCloudButtonTouched);
    // Stays last: panelFrame() and layoutPanel() use the labels, thumbnails and buttons without
    // null checks, so all of them must exist before the panel is placed.
    placePanel();
}

void iCloudConflictAlertController::viewWillAppear(bool animated) {
    CloudAlertController::viewWillAppear(animated);
    // setupViews() has to run before fillContent(), because it empties the labels and thumbnails
    // that fillContent() writes. Both come before the animation, so that the panel moves in with
    // its final content and size.
    setupViews();
    fillContent();
    animateIn();
}

void iCloudConflictAlertController::setupViews() {
    // This method is public and may be called before the view is loaded, when the widget pointers
    // are still null.
    loadViewIfNeeded();
    placePanel();
    styleCommonViews(*imageContainer_, *imageView_, *descriptionLabel_, *buttonStackView_);
    for (toolkit::AttributedLabel* label :
         {localDeviceLabel_, cloudDeviceLabel_, localDateLabel_, cloudDateLabel_})
        label->setText(QString());

    // Each thumbnail is bordered in the colour of the button that keeps that copy.
    const QColor local = toolkit::Palette::vmraSecondColor().toQColor();
    const QColor cloud = toolkit::Palette::vmraMainColor().toQColor();
    // Clears what an earlier appearance left behind. fillContent() can return without touching the
    // thumbnails, and outside developer mode it doesn't reset the background colour that developer
    // mode gives them.
    for (RoundedImageView* thumbnail : {localThumbnailImageView_, cloudThumbnailImageView_}) {
        thumbnail->setBackgroundColor(Qt::transparent);
        thumbnail->setImage(QImage());
        thumbnail->setCornerRadius(kThumbnailRadius);
    }
    localThumbnailImageView_->setBorder(local, kThumbnailBorderWidth);
    cloudThumbnailImageView_->setBorder(cloud, kThumbnailBorderWidth);

    const QString keepLocal = toolkit::Texts::get(kKeepLocalKey);
    keepLocalButton_->setTitle(keepLocal);
    keepLocalButton_->setAccessibleName(keepLocal);
    keepLocalButton_->setBackgroundColor(local);
    const QString keepCloud = toolkit::Texts::get(kKeepCloudKey);
    keepCloudButton_->setTitle(keepCloud);
    keepCloudButton_->setAccessibleName(keepCloud);
    keepCloudButton_->setBackgroundColor(cloud);
    for (toolkit::Button* button : {keepLocalButton_, keepCloudButton_}) {
        button->setTitleColor(Qt::white);
        button->setCornerRadius(kButtonRadius);
    }
}

void iCloudConflictAlertController::fillContent() {
    loadViewIfNeeded();
    // Developer mode needs no manager and no conflict: fixed texts fill the labels, and coloured
    // backgrounds stand in for the two pictures.
    if (isDevMode()) {
        descriptionLabel_->setText(formatMessage(kMessageKey, QString::fromLatin1(kDevModeName)));
        localDeviceLabel_->setText(QString::fromLatin1(kDevLocalDevice));
        cloudDeviceLabel_->setText(QString::fromLatin1(kDevCloudDevice));
        localDateLabel_->setText(QString::fromLatin1(kDevLocalDate));
        cloudDateLabel_->setText(QString::fromLatin1(kDevCloudDate));
        localThumbnailImageView_->setImage(QImage());
        cloudThumbnailImageView_->setImage(QImage());
        localThumbnailImageView_->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
        cloudThumbnailImageView_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
        placePanel();
        return;
    }

    bindings::ProjectManager* manager = projectManager();
    // Without a manager, a conflict or a project for its id, the method leaves the widgets as they
    // are: blank after setupViews(), or with their earlier content if it is called alone.
    if (!manager) return;
    const std::vector<std::string> conflicts = manager->cloudConflictProjects();
    if (conflicts.empty()) return;
    // Refers into the local vector, so conflicts must stay unchanged until the last use of uuid
    // below.
    const std::string& uuid = conflicts.front();
    const std::optional<bindings::Project> project = manager->getProjectByUUID(uuid);
    if (!project) return;

    descriptionLabel_->setText(formatMessage(kMessageKey, QString::fromStdString(project->getName())));
    localDeviceLabel_->setText(conflict_alert::localDeviceName());
    cloudDeviceLabel_->setText(conflict_alert::firstOf(manager->cloudConflictDeviceNames()));
    localDateLabel_->setText(conflict_alert::firstOf(manager->cloudConflictLocalDates()));
    cloudDateLabel_->setText(conflict_alert::firstOf(manager->cloudConflictCloudDates()));
    localThumbnailImageView_->setImage(toImage(project->getThumbnailImage()));
    // The local picture belongs to the project object, but the cloud copy's picture has to be
    // asked of the manager by the project's id.
    cloudThumbnailImageView_->setImage(toImage(manager->getCloudThumbnailForProjectUUID(uuid)));
    // The message is now set and may wrap to a different number of lines, which changes the
    // panel's height and moves everything below the message.
    placePanel();
}

void iCloudConflictAlertController::animateIn() {
    animatePanelIn();
}

void iCloudConflictAlertController::keepLocalButtonTouched() {
    choose(keepLocalCallback_);
}

void iCloudConflictAlertController::keepCloudButtonTouched() {
    choose(keepCloudCallback_);
}

// The sample has a capital and a descender, so the height covers both. Rounding up keeps a
// fraction of a pixel from being cut off.
double iCloudConflictAlertController::lineHeight(const toolkit::AttributedLabel* label, double width) const {
    // One line whatever the text, so the panel keeps its size when a label is empty.
    return std::ceil(toolkit::Fonts::fittedHeight(QStringLiteral("Ag"), label->font(), width));
}

QRect iCloudConflictAlertController::panelFrame() const {
    // Before the controller has a width, the full panel width is assumed; afterwards the panel
    // shrinks to keep a margin on both sides of a narrow window.
    const double width =
        this->width() > 0 ? std::min(kPanelWidth, this->width() - 2 * kScreenMargin) : kPanelWidth;
    const double inner = std::max(0.0, width - 2 * kPanelPadding);
    const double column = std::max(0.0, (inner - kColumnSpacing) / 2);
    // Thumbnails are square and never wider than their column. An inner width of 260 gives columns
    // of (260 - 12) / 2 = 124 and full 110 thumbnails; an inner width of 200 gives columns of 94
    // and thumbnails of 94.
    const double thumbnail = std::min(kThumbnailSide, column);
    const double height = kPanelPadding + kPictureSize + kSpacing +
                          std::ceil(descriptionLabel_->fittedHeight(inner)) + kSpacing + thumbnail +
                          kThumbnailLabelSpacing + lineHeight(localDeviceLabel_, column) +
                          lineHeight(localDateLabel_, column) + kSpacing + kButtonHeight + kPanelPadding;
    return QRect(conflict_alert::points((this->width() - width) / 2),
                 conflict_alert::points((this->height() - height) / 2), conflict_alert::points(width),
                 conflict_alert::points(height));
}

void iCloudConflictAlertController::layoutPanel() {
    using conflict_alert::points;
    // Reads the width the panel already has, so its geometry must be set before this runs.
    const double width = alertView_->width();
    const double inner = std::max(0.0, width - 2 * kPanelPadding);
    // y stays fractional and is rounded only where a widget is placed, so rounding errors don't
    // add up down the panel.
    double y = kPanelPadding;
    const int picture = points(kPictureSize);
    imageContainer_->setGeometry(points((width - kPictureSize) / 2), points(y), picture, picture);
    imageView_->setGeometry(imageContainer_->rect());
    y += kPictureSize + kSpacing;

    const double message = std::ceil(descriptionLabel_->fittedHeight(inner));
    descriptionLabel_->setGeometry(points(kPanelPadding), points(y), points(inner), points(message));
    y += message + kSpacing;

    const double column = std::max(0.0, (inner - kColumnSpacing) / 2);
    const double thumbnail = std::min(kThumbnailSide, column);
    // Measured on the local labels and used for both columns. This holds because viewDidLoad()
    // gives the two device labels one font size and the two date labels another.
    const double device = lineHeight(localDeviceLabel_, column);
    const double date = lineHeight(localDateLabel_, column);
    const double columns[2] = {kPanelPadding, kPanelPadding + column + kColumnSpacing};
    RoundedImageView* thumbnails[2] = {localThumbnailImageView_, cloudThumbnailImageView_};
    toolkit::AttributedLabel* devices[2] = {localDeviceLabel_, cloudDeviceLabel_};
    toolkit::AttributedLabel* dates[2] = {localDateLabel_, cloudDateLabel_};
    for (int i = 0; i < 2; ++i) {
        const double x = columns[i];
        thumbnails[i]->setGeometry(points(x + (column - thumbnail) / 2), points(y), points(thumbnail),
                                   points(thumbnail));
        // With a thumbnail of 110, a device line of 16 and a date line of 15, the device label
        // starts at y + 116, the date at y + 132, and the row ends at y + 147.
        const double labels = y + thumbnail + kThumbnailLabelSpacing;
        devices[i]->setGeometry(points(x), points(labels), points(column), points(device));
        dates[i]->setGeometry(points(x), points(labels + device), points(column), points(date));
    }
    y += thumbnail + kThumbnailLabelSpacing + device + date + kSpacing;

    buttonStackView_->setGeometry(points(kPanelPadding), points(y), points(inner), points(kButtonHeight));
    const int half = points((inner - kButtonSpacing) / 2);
    keepLocalButton_->setGeometry(0, 0, half, points(kButtonHeight));
    // Placed back from the right edge, so the two buttons stay equally wide and flush with both
    // ends; any rounding goes into the gap between them. Positions are relative to
    // buttonStackView_, hence the 0 for the first button.
    keepCloudButton_->setGeometry(points(inner) - half, 0, half, points(kButtonHeight));
}

} // namespace projects
