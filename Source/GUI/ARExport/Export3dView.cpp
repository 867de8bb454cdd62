/*
 * Builds one selectable panel with two faces stacked in a common container: the export face with
 * banner, icon, texts and select button, and the object face, which offers a choice between two
 * rows. The constructor builds both faces and fills in the fixed texts; configure supplies what
 * differs between panels. Taps are passed on to the delegate. The select button changes its look
 * when setSelected is called, while the two object buttons mark themselves before the delegate
 * hears of the tap. showObjectChoice fades from one face to the other.
 */
#include "GUI/ARExport/Export3dView.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"

namespace arexport {

namespace export3d_view {

constexpr double kFaceMargin = 12;
constexpr double kFaceSpacing = 8;
constexpr double kTitlePoints = 18;
constexpr double kTextPoints = 14;
constexpr double kSmallPoints = 11;
// Sets both the size of the banner's view and the size of the image asked for in configure, so the
// two stay in step.
constexpr double kBannerHeight = 24;
constexpr double kBannerWidth = 72;

QColor mainColor() {
    return toolkit::Palette::vmraMainColor().toQColor();
}
QColor mediumGrey() {
    return toolkit::Palette::mediumGrey().toQColor();
}

toolkit::AttributedLabel* makeLabel(QWidget* parent, const char* name, double points, bool bold = false) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(bold ? toolkit::Fonts::bold(points) : toolkit::Fonts::system(points));
    label->setTextColor(toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary));
    label->setAlignment(Qt::AlignCenter);
    // A starting value: setupViews gives each label its own line count and lets its font shrink.
    label->setNumberOfLines(0);
    return label;
}

toolkit::Button* makeRoundButton(QWidget* parent, const char* name) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The fixed size is what makes the button round later: setupViews takes half of its width as
    // the corner radius.
    button->setFixedSize(static_cast<int>(Export3dView::kSelectButtonSide),
                         static_cast<int>(Export3dView::kSelectButtonSide));
    // The check mark keeps its own size (no image size): a button without a mark then
    // shows no image at all.
    button->setContentInsets(QMarginsF());
    return button;
}

} // namespace export3d_view

Export3dView::Export3dView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Export3dView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    containerView_ = new toolkit::StyledView(this);
    containerView_->setObjectName(QStringLiteral("containerView"));
    outer->addWidget(containerView_);
    // Both faces must be built before setupViews runs, because it fills, styles and connects
    // widgets of each.
    buildExportFace();
    buildObjectFace();
    setupViews();
}

void Export3dView::buildExportFace() {
    exportView_ = new toolkit::StyledView(containerView_);
    exportView_->setObjectName(QStringLiteral("exportView"));
    // Both faces are pinned to the same container and so cover each other; alpha and visibility
    // decide which one is seen.
    toolkit::pinEdges(exportView_, containerView_);

    // The banner sits in the top right corner, over the face's column.
    bannerImageView_ = new toolkit::ImageView(exportView_);
    bannerImageView_->setObjectName(QStringLiteral("bannerImageView"));
    bannerImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    bannerImageView_->setFixedSize(static_cast<int>(export3d_view::kBannerWidth),
                                   static_cast<int>(export3d_view::kBannerHeight));

    iconImageView_ = new toolkit::ImageView(exportView_);
    iconImageView_->setObjectName(QStringLiteral("iconImageView"));
    iconImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    iconImageView_->setFixedSize(static_cast<int>(kIconSide), static_cast<int>(kIconSide));

    titleLabel_ = export3d_view::makeLabel(exportView_, "titleLabel", export3d_view::kTitlePoints, true);
    descriptionLabel_ = export3d_view::makeLabel(exportView_, "descriptionLabel", export3d_view::kTextPoints);
    infoLabel_ = export3d_view::makeLabel(exportView_, "infoLabel", export3d_view::kSmallPoints);
    // Made for each panel whatever its kind; configure decides whether it shows.
    legoDisclaimerLabel_ =
        export3d_view::makeLabel(exportView_, "legoDisclaimerLabel", export3d_view::kSmallPoints);
    selectedButton_ = export3d_view::makeRoundButton(exportView_, "selectedButton");

    auto* column = new QVBoxLayout(exportView_);
    // Left, top, right and bottom are 12, 6, 6 and 12: the halved top and right margins bring the
    // banner closer to its corner.
    column->setContentsMargins(export3d_view::kFaceMargin, export3d_view::kFaceMargin / 2,
                               export3d_view::kFaceMargin / 2, export3d_view::kFaceMargin);
    column->setSpacing(static_cast<int>(export3d_view::kFaceSpacing));
    column->addWidget(bannerImageView_, 0, Qt::AlignRight);
    column->addWidget(iconImageView_, 0, Qt::AlignHCenter);
    column->addWidget(titleLabel_);
    column->addWidget(descriptionLabel_);
    // Takes up the spare height, which holds the small texts and the select button at the bottom
    // while the title stays at the top.
    column->addStretch(1);
    column->addWidget(infoLabel_);
    column->addWidget(legoDisclaimerLabel_);
    column->addWidget(selectedButton_, 0, Qt::AlignHCenter);
}

// Builds one row of the object face and hands its widgets back through the three reference
// parameters, which the caller binds to its members. objectView_ must exist by then, as it is the
// row's parent. The name is a prefix for the object names: "with" gives withRow,
// withIconImageView, withDescriptionLabel and withSelectedButton.
QWidget* Export3dView::buildObjectRow(toolkit::ImageView*& icon, toolkit::AttributedLabel*& label,
                                      toolkit::Button*& button, const QString& name) {
    auto* row = new QWidget(objectView_);
    row->setObjectName(name + QStringLiteral("Row"));
    icon = new toolkit::ImageView(row);
    icon->setObjectName(name + QStringLiteral("IconImageView"));
    icon->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    icon->setFixedSize(static_cast<int>(kRowIconSide), static_cast<int>(kRowIconSide));
    // Created without a name because the prefixed one is a QString, set on the next line.
    label = export3d_view::makeLabel(row, "", export3d_view::kTextPoints);
    label->setObjectName(name + QStringLiteral("DescriptionLabel"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Kept in a local so that the pointer from constData stays valid during the call, which copies
    // the characters into a QString.
    const QByteArray buttonName = (name + QStringLiteral("SelectedButton")).toLatin1();
    button = export3d_view::makeRoundButton(row, buttonName.constData());

    // The icon and the button on one line, the text under them: the row stays readable
    // in the narrow panels of a phone.
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(static_cast<int>(export3d_view::kFaceSpacing));
    grid->addWidget(icon, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(button, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, 1, 0, 1, 2);
    return row;
}

void Export3dView::buildObjectFace() {
    objectView_ = new toolkit::StyledView(containerView_);
    objectView_->setObjectName(QStringLiteral("objectView"));
    toolkit::pinEdges(objectView_, containerView_);
    objectTitleLabel_ =
        export3d_view::makeLabel(objectView_, "objectTitleLabel", export3d_view::kTitlePoints, true);
    QWidget* withRow = buildObjectRow(withIconImageView_, withDescriptionLabel_, withSelectedButton_,
                                      QStringLiteral("with"));
    QWidget* withoutRow = buildObjectRow(withoutIconImageView_, withoutDescriptionLabel_,
                                         withoutSelectedButton_, QStringLiteral("without"));

    // The equal stretches above and below the rows centre them in the height left under the title.
    auto* column = new QVBoxLayout(objectView_);
    column->setContentsMargins(export3d_view::kFaceMargin, export3d_view::kFaceMargin,
                               export3d_view::kFaceMargin, export3d_view::kFaceMargin);
    column->setSpacing(static_cast<int>(2 * export3d_view::kFaceSpacing));
    column->addWidget(objectTitleLabel_);
    column->addStretch(1);
    column->addWidget(withRow);
    column->addWidget(withoutRow);
    column->addStretch(1);

    // The export face shows first.
    objectView_->setAlpha(0);
    // Hidden as well as transparent: this face was created later and lies on top, and a hidden
    // widget gets no mouse events, so clicks reach the export face's button. showObjectChoice
    // makes it visible again before fading it in.
    objectView_->hide();
}

// Sets what is the same for each panel: container look, fixed texts, connections, line limits and
// the unmarked look of the buttons. The idle border matches the one setSelected(false) and
// setMarked(false) draw, so a new panel looks like one that has been deselected.
void Export3dView::setupViews() {
    containerView_->setBackgroundColor(toolkit::StandardColors::white.toQColor());
    containerView_->setCornerRadius(kCornerRadius);
    containerView_->setBorder(export3d_view::mediumGrey(), kBorderWidth);

    objectTitleLabel_->setText(QStringLiteral("%1*").arg(toolkit::Texts::get(kObjectTitleText)));
    legoDisclaimerLabel_->setText(QStringLiteral("*%1").arg(toolkit::Texts::get(kDisclaimerText)));
    withIconImageView_->setImage(namedImage(QString::fromLatin1(kWithImage), kRowIconSide));
    withDescriptionLabel_->setText(toolkit::Texts::get(kWithText));
    withoutIconImageView_->setImage(namedImage(QString::fromLatin1(kWithoutImage), kRowIconSide));
    withoutDescriptionLabel_->setText(toolkit::Texts::get(kWithoutText));
    // The round buttons carry no text: each is named after what it chooses.
    for (toolkit::Button* button : {withSelectedButton_, withoutSelectedButton_}) {
        // Read back from the label, so the description texts above have to be set before this
        // loop.
        const QString text =
            (button == withSelectedButton_ ? withDescriptionLabel_ : withoutDescriptionLabel_)->text();
        button->setAccessibleName(text);
        button->setToolTip(text);
    }

    connect(selectedButton_, &toolkit::Button::clicked, this, &Export3dView::selectedButtonTouched);
    connect(withSelectedButton_, &toolkit::Button::clicked, this, &Export3dView::withSelectedButtonTouched);
    connect(withoutSelectedButton_, &toolkit::Button::clicked, this,
            &Export3dView::withoutSelectedButtonTouched);

    // Each text within its lines, its font shrunk where it would need more.
    const std::pair<toolkit::AttributedLabel*, int> fitted[] = {{titleLabel_, 1},
                                                                {objectTitleLabel_, 1},
                                                                {infoLabel_, 3},
                                                                {descriptionLabel_, 3},
                                                                {legoDisclaimerLabel_, 3},
                                                                {withDescriptionLabel_, 2},
                                                                {withoutDescriptionLabel_, 2}};
    for (const auto& fit : fitted) {
        fit.first->setNumberOfLines(fit.second);
        fit.first->setShrinksToFit(true);
    }

    for (toolkit::Button* button : {selectedButton_, withSelectedButton_, withoutSelectedButton_}) {
        button->setBackgroundColor(toolkit::StandardColors::white.toQColor());
        // The three buttons share one fixed side, so the width of the first serves for each.
        // setFixedSize resizes a widget at once, which makes the width right here, before a layout
        // has run.
        button->setCornerRadius(selectedButton_->width() / 2.0);
        button->setBorder(export3d_view::mediumGrey(), kBorderWidth);
    }
}

int Export3dView::heightForWidth(int width) const {
    // The taller of the two faces at that width: both fit whichever shows.
    int height = 0;
    // Asks each face's own layout, whose total includes the column's margins; the outer layout
    // adds nothing, as its margins are 0. If one face needs 180 and the other 210, the result is
    // 210, so turning the panel does not change its height.
    for (const QWidget* face :
         {static_cast<const QWidget*>(exportView_), static_cast<const QWidget*>(objectView_)})
        height = std::max(height, face->layout()->totalHeightForWidth(width));
    return height;
}

QSize Export3dView::sizeHint() const {
    return QSize(kPreferredWidth, heightForWidth(kPreferredWidth));
}

// The width is left free (0) and just the height is demanded. A panel that has no width yet is
// measured at kPreferredWidth.
QSize Export3dView::minimumSizeHint() const {
    // The layouts that place the panel ask this, not heightForWidth: the height the faces
    // need at the width the panel has now.
    return QSize(0, heightForWidth(width() > 0 ? width() : kPreferredWidth));
}

void Export3dView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // minimumSizeHint depends on the current width, so the parent's layout has to ask again when
    // that changes. A change of height alone is left out: it does not alter the answer, and
    // reacting to it would ask for another layout pass after each height the layout sets.
    if (event->size().width() != event->oldSize().width()) updateGeometry();
}

// Asks for a square image of `side` points. The pixel ratio is the larger of the widget's and the
// device profile's: with 1 and 2 the image is requested at 2, so it stays sharp on the denser of
// the two.
QImage Export3dView::namedImage(const QString& name, double side) const {
    const double ratio = std::max(devicePixelRatioF(), toolkit::DeviceProfile::current().scale());
    return toolkit::ImageStore::shared().image(name, QSizeF(side, side), ratio);
}

// Can be called again with other content: each text and image it sets replaces the former one. The
// selection and the object marks are left as they are.
void Export3dView::configure(const Export3dPanelContent& content) {
    const QImage icon = namedImage(content.iconName, kIconSide);
    // A null icon is passed on untinted, which leaves the view without a picture.
    iconImageView_->setImage(icon.isNull() ? icon
                                           : toolkit::ImageOps::tinted(icon, export3d_view::mainColor()));
    if (content.bannerName) {
        // The banner is 72 × 24 and namedImage asks for squares, so the request is made here with
        // the same choice of ratio.
        const double ratio = std::max(devicePixelRatioF(), toolkit::DeviceProfile::current().scale());
        bannerImageView_->setImage(toolkit::ImageStore::shared().image(
            *content.bannerName, QSizeF(export3d_view::kBannerWidth, export3d_view::kBannerHeight), ratio));
    } else {
        // Clears the banner an earlier call may have set.
        bannerImageView_->setImage(QImage());
    }
    titleLabel_->setText(content.title);
    selectedButton_->setAccessibleName(content.title);
    selectedButton_->setToolTip(content.title);
    descriptionLabel_->setText(content.description);
    infoLabel_->setText(content.information);
    // A hidden label takes no room in its column, so the height the export face needs can differ
    // between kinds.
    legoDisclaimerLabel_->setVisible(content.software == ExportSoftware::lego3d);
}

// Changes the panel's look and the stored flag without telling the delegate, so the delegate can
// call it from its own tap handler without being called back.
void Export3dView::setSelected(bool selected) {
    selected_ = selected;
    containerView_->setBorder(selected ? export3d_view::mainColor() : export3d_view::mediumGrey(),
                              selected ? kSelectedBorderWidth : kBorderWidth);
    setMarked(selectedButton_, selected);
}

// Draws a button as chosen or not; the choice itself is not stored here. A marked button loses its
// border, so the check image stands without a ring around it, and unmarking brings the grey border
// back.
void Export3dView::setMarked(toolkit::Button* button, bool marked) {
    button->setBorder(marked ? export3d_view::mainColor() : export3d_view::mediumGrey(),
                      marked ? 0 : kBorderWidth);
    if (marked)
        button->setImage(QString::fromLatin1(kCheckImage));
    else
        button->setPicture(QImage()); // no image at all
}

// Turns the panel to the object face (true) or back to the export face (false). Both alphas run in
// one animation towards opposite ends: for true, the export face goes to 0 and the object face to
// 1. The marks on the object buttons are not touched; resetObjectChoices clears those.
void Export3dView::showObjectChoice(bool show) {
    toolkit::StyledView* coming = show ? objectView_ : exportView_;
    // The face turned to shows while it fades in; the one turned away goes at the end.
    coming->show();
    // The animation's callback may run after the panel is destroyed. The QPointer is null by then,
    // whereas a captured `this` would dangle.
    QPointer<Export3dView> guard(this);
    toolkit::Animator::Timing timing;
    timing.duration = kFaceFadeDuration;
    timing.delay = kFaceFadeDelay;
    toolkit::Animator::shared().animate(
        {{exportView_, "alpha", show ? 0.0 : 1.0}, {objectView_, "alpha", show ? 1.0 : 0.0}}, timing,
        [guard, show](bool finished) {
            // An interrupted turn leaves the faces to the turn that interrupted it.
            if (!guard || !finished) return;
            // The faded-out face is hidden so that it cannot take clicks meant for the other one.
            guard->exportView_->setVisible(!show);
            guard->objectView_->setVisible(show);
        });
}

// Clears both marks without calling the delegate.
void Export3dView::resetObjectChoices() {
    setMarked(withSelectedButton_, false);
    setMarked(withoutSelectedButton_, false);
}

// Passes the tap on and leaves the look alone: the mark appears when setSelected is called. With
// no delegate the tap has no effect.
void Export3dView::selectedButtonTouched() {
    if (editorpanels::HomeBarDelegate* receiver = delegate_.get())
        receiver->didTapSelectedButton(selectedButton_);
}

// The two object buttons exclude each other, so marking one unmarks the other. The delegate is
// called last, so what it does to the panel, such as clearing the marks, is not overwritten here.
void Export3dView::withSelectedButtonTouched() {
    setMarked(withSelectedButton_, true);
    setMarked(withoutSelectedButton_, false);
    if (editorpanels::HomeBarDelegate* receiver = delegate_.get())
        receiver->didTapWithSelectedButton(withSelectedButton_);
}

// The mirror image of withSelectedButtonTouched. Tapping a button that is already marked keeps it
// marked and calls the delegate again.
void Export3dView::withoutSelectedButtonTouched() {
    setMarked(withoutSelectedButton_, true);
    setMarked(withSelectedButton_, false);
    if (editorpanels::HomeBarDelegate* receiver = delegate_.get())
        receiver->didTapWithoutSelectedButton(withoutSelectedButton_);
}

} // namespace arexport
