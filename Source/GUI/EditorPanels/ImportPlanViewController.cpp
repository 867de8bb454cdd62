/*
 * Lets the user scale a plan picture by laying two markers on it and typing the real distance
 * between them. setupView builds the screen once, then dragging a marker or resizing the area
 * redraws the line that joins them. createPlan reads the line's length, the typed distance and the
 * shown size of the picture, and hands the core the resulting plan size. The line is the only
 * record of the measurement, so whatever moves a marker has to redraw it.
 */
#include "GUI/EditorPanels/ImportPlanViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineF>
#include <QVBoxLayout>
#include <cmath>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace editorpanels {

namespace {

// Registered during static initialisation, so the screen can be created by its name. The factory
// makes it without a parent.
const toolkit::ScreenRegistry::Registration
    kImportPlanScreen(QString::fromLatin1(ImportPlanViewController::kScreenName), {},
                      []() -> toolkit::ViewController* { return new ImportPlanViewController(); });

constexpr int kImportMargin = 16;
constexpr int kImportSpacing = 12;
constexpr int kImportTextPoints = 15;
constexpr int kImportFieldWidth = 140;
constexpr int kSelectorSide = 14;

// Refuses zero, negative numbers, infinity and NaN, the last two being what the divisions in
// createPlan yield for an empty picture or a zero length.
bool isUsableSize(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

ImportPlanViewController::ImportPlanViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kScreenName));
    // The markers and their pans exist from the start; setupMarkers puts them in place.
    leftView_ = makeMarker(toolkit::Palette::vmraSecondColor().toQColor(), this);
    leftView_->setObjectName(QStringLiteral("leftView"));
    rightView_ = makeMarker(toolkit::Palette::homeGreen().toQColor(), this);
    rightView_->setObjectName(QStringLiteral("rightView"));
    leftPan_ = new toolkit::PanRecognizer(leftView_);
    rightPan_ = new toolkit::PanRecognizer(rightView_);
}

ImportPlanViewController::~ImportPlanViewController() = default;

// The marker starts hidden because it is first a child of the whole screen; setupMarkers shows it
// once it sits in the picture area.
toolkit::StyledView* ImportPlanViewController::makeMarker(const QColor& color, QWidget* parent) {
    auto* marker = new toolkit::StyledView(parent);
    marker->hide();
    marker->setBackgroundColor(color);
    marker->setCornerRadius(kMarkerCornerRadius);
    marker->setBorder(Qt::white, kMarkerBorderWidth);
    shell::addStandardShadow(*marker);
    marker->resize(static_cast<int>(kMarkerSide), static_cast<int>(kMarkerSide));
    return marker;
}

void ImportPlanViewController::viewDidLoad() {
    setupView();
}

void ImportPlanViewController::setupView() {
    const QColor white = toolkit::StandardColors::white.toQColor();
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, white);
    setPalette(colours);

    shell::configureNavigationBar(*this, toolkit::Texts::get(kTitle), main, white, false);
    // The close button calls dismissController (this screen's own closing).
    shell::setDismissButton(*this, white, QString());
    toolkit::BarButtonItem* validate = shell::addBarButton(
        *this, toolkit::Texts::get(kValidateTitle), white, [this] { createPlan(); }, true, true, false);
    validate->setObjectName(QStringLiteral("validateButton"));

    descriptionView_ = new toolkit::StyledView(this);
    descriptionView_->setObjectName(QStringLiteral("descriptionView"));
    leftSelector_ = new toolkit::StyledView(descriptionView_);
    leftSelector_->setObjectName(QStringLiteral("leftSelector"));
    rightSelector_ = new toolkit::StyledView(descriptionView_);
    rightSelector_->setObjectName(QStringLiteral("rightSelector"));
    // The markers' two colours beside the instructions.
    for (auto [selector, color] : {std::pair{leftSelector_.data(), toolkit::Palette::vmraSecondColor()},
                                   std::pair{rightSelector_.data(), toolkit::Palette::homeGreen()}}) {
        selector->setFixedSize(kSelectorSide, kSelectorSide);
        selector->setBackgroundColor(color.toQColor());
        selector->setCornerRadius(kSelectorSide / 2.0);
    }
    descriptionLabel_ = new toolkit::AttributedLabel(descriptionView_);
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel_->setFont(toolkit::Fonts::system(kImportTextPoints));
    descriptionLabel_->setTextColor(Qt::black);
    descriptionLabel_->setNumberOfLines(0);
    descriptionLabel_->setAlignment(Qt::AlignCenter);
    descriptionLabel_->setText(toolkit::Texts::get(kDescriptionText));
    auto* descriptionRow = new QHBoxLayout(descriptionView_);
    descriptionRow->setContentsMargins(kImportMargin, kImportSpacing, kImportMargin, 0);
    descriptionRow->setSpacing(kImportSpacing);
    descriptionRow->addWidget(leftSelector_);
    descriptionRow->addWidget(descriptionLabel_, 1);
    descriptionRow->addWidget(rightSelector_);

    distanceView_ = new toolkit::StyledView(this);
    distanceView_->setObjectName(QStringLiteral("distanceView"));
    distanceLabel_ = new toolkit::AttributedLabel(distanceView_);
    distanceLabel_->setObjectName(QStringLiteral("distanceLabel"));
    distanceLabel_->setFont(toolkit::Fonts::system(kImportTextPoints));
    distanceLabel_->setTextColor(Qt::black);
    distanceLabel_->setText(toolkit::Texts::get(kDistanceText));
    textField_ = new toolkit::TextField(distanceView_);
    textField_->setObjectName(QStringLiteral("textField"));
    textField_->setAccessibleName(toolkit::Texts::get(kDistanceText));
    textField_->setFixedWidth(kImportFieldWidth);
    textField_->setFont(toolkit::Fonts::system(kImportTextPoints));
    bindings::Application& app = coreApp();
    // The text for a length of 1 is both the placeholder and the initial value. createPlan reads
    // the field back with the same metres setting, so both ends must keep using that setting.
    const QString suggested =
        QString::fromStdString(app.localizeDimensions(1.0f, app.getSettings().getInMeters()));
    textField_->setPlaceholder(suggested);
    textField_->setText(suggested);
    connect(textField_, &toolkit::TextField::returnTyped, this, &ImportPlanViewController::changeValue);
    auto* distanceRow = new QHBoxLayout(distanceView_);
    distanceRow->setContentsMargins(kImportMargin, 0, kImportMargin, 0);
    distanceRow->setSpacing(kImportSpacing);
    distanceRow->addWidget(distanceLabel_, 1);
    distanceRow->addWidget(textField_);

    containerView_ = new QWidget(this);
    containerView_->setObjectName(QStringLiteral("containerView"));
    // The picture and the markers are in no layout, so this screen watches the container's size
    // and places them itself in eventFilter.
    containerView_->installEventFilter(this);
    imageView_ = new toolkit::ImageView(containerView_);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kImportSpacing);
    column->addWidget(descriptionView_);
    column->addWidget(distanceView_);
    column->addWidget(containerView_, 1);

    // Last, because the markers move into containerView_ and take their position from imageView_.
    setupMarkers();
}

void ImportPlanViewController::setupMarkers() {
    for (toolkit::StyledView* marker : {leftView_.data(), rightView_.data()}) {
        // Changing the parent hides a widget in Qt, hence the show() after it. raise() then puts
        // the marker above the picture, where it can be seen and dragged.
        marker->setParent(containerView_);
        marker->show();
        marker->raise();
    }
    constrainMarker(leftView_, -kMarkerOffsetX);
    constrainMarker(rightView_, kMarkerOffsetX);
    leftPan_->addTarget(this, [this](toolkit::GestureRecognizer&) { handlePan(*leftPan_, leftView_); });
    rightPan_->addTarget(this, [this](toolkit::GestureRecognizer&) { handlePan(*rightPan_, rightView_); });
}

// Centres the marker at an offset from the middle of the picture view. In a view of 400 by 300 at
// the origin the middle is (200, 150), and the two markers get the same offset to the left and to
// the right of it. Calling it discards a position the user has dragged to.
void ImportPlanViewController::constrainMarker(toolkit::StyledView* marker, double offsetX) {
    const QPointF centre = QRectF(imageView_->geometry()).center();
    const QPointF markerCentre(centre.x() + offsetX, centre.y() + kMarkerOffsetY);
    marker->setGeometry(
        QRectF(markerCentre - QPointF(kMarkerSide / 2, kMarkerSide / 2), QSizeF(kMarkerSide, kMarkerSide))
            .toRect());
}

bool ImportPlanViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == containerView_ && event->type() == QEvent::Resize) {
        // The picture fills the area, and the markers go back where their constraints put
        // them, as a layout pass does.
        imageView_->setGeometry(containerView_->rect());
        constrainMarker(leftView_, -kMarkerOffsetX);
        constrainMarker(rightView_, kMarkerOffsetX);
        // Only an existing line is redrawn: before the screen has appeared, or during a size
        // transition, there is none, and those paths draw it themselves.
        if (line_) drawDistanceLine();
    }
    return toolkit::ViewController::eventFilter(watched, event);
}

void ImportPlanViewController::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    // A null picture is skipped, so the view keeps what it shows.
    if (!image_.isNull()) imageView_->setImage(image_);
}

void ImportPlanViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    // The first line is drawn here and not in setupView, since it takes its ends from the markers'
    // actual frames.
    drawDistanceLine();
}

void ImportPlanViewController::viewWillTransitionToSize(const QSizeF& size) {
    toolkit::ViewController::viewWillTransitionToSize(size);
    // The old line would join positions that no longer hold. With line_ null, the resize in
    // between draws nothing either.
    removeLine();
    // Once the new size is laid out.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        scheduler->after(this, 0, [this] { drawDistanceLine(); });
}

void ImportPlanViewController::removeLine() {
    if (!line_) return;
    // deleteLater waits for the event loop, so the line is hidden now; otherwise the old one could
    // show together with its replacement.
    line_->hide();
    line_->deleteLater();
    line_ = nullptr;
}

// Replaces the line with one between the facing top corners of the markers. With markers 40 wide
// at x = 50 and x = 200, on the same height, it runs from 90 to 200 and measures 110. The markers'
// frames are sorted by their left edges first, so the result is the same after the user drags one
// past the other.
void ImportPlanViewController::drawDistanceLine() {
    if (!imageView_) return;
    removeLine();
    auto* line = new DistanceLine(imageView_);
    line->setObjectName(QStringLiteral("line"));
    // The line widget covers the whole picture view, so its own coordinates are those of the
    // picture view.
    line->setGeometry(imageView_->rect());
    const QRectF leftFrame = leftView_->geometry();
    const QRectF rightFrame = rightView_->geometry();
    const bool leftFirst = leftFrame.left() <= rightFrame.left();
    const QRectF& first = leftFirst ? leftFrame : rightFrame;
    const QRectF& second = leftFirst ? rightFrame : leftFrame;
    // Both frames are in the container: into the picture's coordinates.
    const QPointF toImage = -QPointF(imageView_->pos());
    line->setFromPoint(first.topRight() + toImage);
    line->setToPoint(second.topLeft() + toImage);
    line->show();
    line_ = line;
}

// Moves the marker by the latest step of the drag; other gesture states are ignored.
void ImportPlanViewController::handlePan(toolkit::PanRecognizer& recognizer, toolkit::StyledView* marker) {
    if (recognizer.state() != toolkit::GestureRecognizer::State::Changed || !marker) return;
    const QRect moved = marker->geometry().translated(recognizer.translation().toPoint());
    // A move that would take any part of the marker out of the area is not made.
    if (containerView_->rect().contains(moved)) marker->setGeometry(moved);
    // Starts the translation afresh, so the next event carries only new movement. After a step of
    // 5 and a further 3 the marker has moved 8; without the reset the second event would add 8 to
    // the 5 already made.
    recognizer.setTranslation(QPointF());
    drawDistanceLine();
}

// Converts the measured line into a plan size and imports it. The sizes are computed before the
// checks, but nothing uses them until both checks have passed.
void ImportPlanViewController::createPlan() {
    bindings::Application& app = coreApp();
    if (delegate()) {
        app.clearSelection();
        app.update(kUpdateElapsed);
    }
    // The length in the picture view's units, or 0 without a line, which the distance check below
    // turns down.
    const float measured =
        line_ ? static_cast<float>(QLineF(line_->fromPoint(), line_->toPoint()).length()) : 0.0f;
    // An 800 by 400 picture has aspect 2. In a frame of 400 by 300 that is not below 1.33, so it
    // fills the width and is shown at 400 by 200; a 400 by 800 picture, aspect 0.5, fills the
    // height at 150 by 300. A null picture gives 0 / 0, a NaN that ends up in the sizes and fails
    // isUsableSize.
    const double aspect = static_cast<double>(image_.width()) / image_.height();
    const QSizeF frame = imageView_->size();
    const float distance =
        app.evaluateDimensions(textField_->text().toStdString(), app.getSettings().getInMeters());
    // The picture is shown aspect-fit: it fills the height or the width.
    const QSizeF displayed = aspect < frame.width() / frame.height()
                                 ? QSizeF(aspect * frame.height(), frame.height())
                                 : QSizeF(frame.width(), frame.width() / aspect);
    // Twice the real size: the core halves what it is given on every normal display.
    const double width = 2.0 * distance * displayed.width() / measured;
    // Shown at 400 by 200, with a line of 100 and a typed distance of 3, the width is 2 * 3 * 400
    // / 100 = 24 and the height 2 * 3 * 200 / 100 = 12. Both use the same scale, so the plan keeps
    // the picture's proportions.
    const double height = 2.0 * distance * displayed.height() / measured;

    // A picture alone is not enough: the core is given the file's path, not the pixels.
    if (!imagePath_) {
        shell::showErrorAlert(*this, toolkit::Texts::get(kNoImageFileMessage));
        return;
    }
    // A distance of 0 would make a plan nobody can see; the others cannot be measured.
    if (!isUsableSize(distance) || measured <= 0 || !isUsableSize(width) || !isUsableSize(height)) {
        shell::showErrorAlert(*this, toolkit::Texts::get(kInvalidDistanceMessage));
        return;
    }
    // Both sizes are finite and above zero here. A picture without a recorded orientation goes in
    // with 0.
    app.importPlan(imagePath_->toStdString(), static_cast<float>(width), static_cast<float>(height),
                   orientation_.value_or(0.0f));
    app.update(kUpdateElapsed);
    dismiss(true);
}

// Return ends the editing and no more; the text is evaluated when createPlan runs.
void ImportPlanViewController::changeValue() {
    textField_->clearFocus();
}

// Leaves at once without a question, unlike dismissController. With a delegate set it also clears
// the selection and updates the core first.
void ImportPlanViewController::cancelImport() {
    if (delegate()) {
        bindings::Application& app = coreApp();
        app.clearSelection();
        app.update(kUpdateElapsed);
    }
    dismiss(true);
}

void ImportPlanViewController::dismissController() {
    // The answer arrives through a callback, and the screen may be gone by then. The guard reads
    // null in that case and nothing is dismissed.
    QPointer<ImportPlanViewController> guard(this);
    shell::showAlert(*this, toolkit::Texts::get(kLeaveTitle), toolkit::Texts::get(kYesTitle),
                     toolkit::Texts::get(kNoTitle), toolkit::Texts::get(kLeaveMessage),
                     toolkit::AlertController::Action::Style::Destructive, [guard] {
                         if (guard) guard->dismiss(true);
                     });
}

} // namespace editorpanels
