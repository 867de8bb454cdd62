/*
 * Builds the screen's widgets in code, remembers what the panels' taps chose, and turns that
 * choice into files for the share sheet. Loading creates the widgets, fills in the texts and
 * tightens the layout on small phones. Taps arrive through the HomeBarDelegate overrides, which
 * set software_ and objects_; the export button reads both and refuses while either is empty.
 * Spacing travels separately: the update methods write layout values, and only
 * viewWillLayoutSubviews carries these over to the Qt spacers and the stack's width.
 */
#include "GUI/ARExport/Export3dViewController.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <string>

#include "GUI/ARExport/Export3dPanelContent.h"
#include "GUI/ARExport/Export3dView.h"
#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"

namespace arexport {

namespace export3d_view_controller {

// Built during static initialization, so the factory is in place without a call from other code
// here. The factory makes the screen without a parent, so whoever asks for one must see to its
// ownership.
const toolkit::ScreenRegistry::Registration
    kRegistration(QString::fromLatin1(Export3dViewController::kScreenName), {},
                  [] { return new Export3dViewController(); });

// Used left and right only; the space above and below comes from the two spacers.
constexpr double kContentMargin = 20;
constexpr double kPanelMinimumHeight = 320;
// In a row of kPanelRowWidth this leaves 640 - 20 = 620 for the two panels together.
constexpr double kPanelSpacing = 20;
constexpr double kExportButtonHeight = 44;
constexpr double kExportButtonPoints = 18;

// Read from the palette at the call, not during static initialization. setupViews passes the
// result on once, so a later change of palette does not reach the bar or the button through this
// function.
QColor mainColor() {
    return toolkit::Palette::vmraMainColor().toQColor();
}
QColor white() {
    return toolkit::StandardColors::white.toQColor();
}

// The label starts with the normal text size; adaptToSmallScreen replaces it later where needed.
// The text itself is set in setupViews.
toolkit::AttributedLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(toolkit::Fonts::system(Export3dViewController::kLabelPoints));
    label->setTextColor(toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary));
    label->setAlignment(Qt::AlignCenter);
    label->setNumberOfLines(0);
    return label;
}

// The material file the core writes beside an OBJ file: the same name with ".mtl".
QString materialFileOf(const QString& objPath) {
    // Only the last suffix is dropped: "house.v2.obj" gives "house.v2.mtl", where baseName() would
    // cut at the first dot and give "house.mtl". The result is just a path; exportModel checks
    // that the file exists.
    const QFileInfo obj(objPath);
    return obj.dir().filePath(obj.completeBaseName() + QStringLiteral(".mtl"));
}

} // namespace export3d_view_controller

// No widgets exist yet: the outlets return null until viewDidLoad has run.
Export3dViewController::Export3dViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QStringLiteral("Export3d"));
}

// Members are destroyed before the QObject base deletes its children, so a sheet left to the base
// would outlive ownSaveDialog_, which it refers to. If no own sheet was made, or it is already
// gone, the pointer is null and the delete does nothing.
Export3dViewController::~Export3dViewController() {
    // The own sheet uses the own save dialog: it goes first.
    delete ownShareSheet_.data();
}

// Takes effect at the next export. The pointer clears itself when the given sheet is destroyed,
// and shareSheet() then falls back to the screen's own.
void Export3dViewController::setShareSheet(toolkit::ShareSheet* sheet) {
    shareSheet_ = sheet;
}

// The order matters: setupViews and adaptToSmallScreen use the widgets buildViews creates, and the
// small-screen fonts and spacings must overwrite the defaults set there.
void Export3dViewController::viewDidLoad() {
    buildViews();
    setupViews();
    adaptToSmallScreen();
}

void Export3dViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    updateLayout();
    // The navigation stack and the screen's layouts place the content after this hook
    // (the bar takes its large title when the screen loads): once more on the next turn,
    // in the height the content really has.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        scheduler->after(this, 0, [this] { updateLayout(); });
}

void Export3dViewController::viewWillLayoutSubviews() {
    // The layout values as the content's spaces and the panel row's width.
    topSpace_->changeSize(0, static_cast<int>(stackViewTopConstraint_.constant()), QSizePolicy::Minimum,
                          QSizePolicy::Fixed);
    // The cast drops fractions: a constant of 37.5 becomes 37 pixels.
    bottomSpace_->changeSize(0, static_cast<int>(exportButtonBottomConstraint_.constant()),
                             QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A maximum, not a fixed width, so the stack can still shrink in a narrower window.
    stackView_->setMaximumWidth(static_cast<int>(printStackViewWidthConstraint_.constant()));
    // A spacer already in a layout changes nothing by changeSize alone; the layout has to be
    // invalidated to take up the new sizes.
    contentLayout_->invalidate();
}

void Export3dViewController::viewDidLayoutSubviews() {
    toolkit::ViewController::viewDidLayoutSubviews();
    shell::centerNavigationBarTitleLabel(*this);
}

// The new size goes only to the base class. The first update works with the heights at hand, and
// the one on the next turn corrects it. The bottom space is set directly here, so it follows the
// orientation in all size classes, while updateLayout does this only for RR.
void Export3dViewController::viewWillTransitionToSize(const QSizeF& size) {
    toolkit::ViewController::viewWillTransitionToSize(size);
    updateExportButtonBottomConstraint();
    updateLayout();
    // The window has its new size (and the screen its new size class) on the next turn.
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance())
        scheduler->after(this, 0, [this] {
            updateExportButtonBottomConstraint();
            updateLayout();
        });
}

void Export3dViewController::buildViews() {
    auto* root = new QVBoxLayout(view());
    root->setContentsMargins(0, 0, 0, 0);
    scrollView_ = new QScrollArea(view());
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(scrollView_);

    // Made without a parent: setWidget at the end hands it to the scroll area, which then owns it.
    contentView_ = new QWidget();
    contentView_->setObjectName(QStringLiteral("contentView"));
    // A plain QWidget does not paint its palette's Window colour unless it fills its background.
    contentView_->setAutoFillBackground(true);
    QPalette palette = contentView_->palette();
    palette.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    contentView_->setPalette(palette);

    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical, contentView_);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(kDefaultStackSpacing);

    labelStackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical);
    labelStackView_->setObjectName(QStringLiteral("labelStackView"));
    labelStackView_->setSpacing(kDefaultLabelSpacing);
    descriptionLabel_ = export3d_view_controller::makeLabel(labelStackView_, "descriptionLabel");
    useLabel_ = export3d_view_controller::makeLabel(labelStackView_, "useLabel");
    labelStackView_->addArrangedSubview(descriptionLabel_);
    labelStackView_->addArrangedSubview(useLabel_);

    printStackView_ = new toolkit::StackView(toolkit::StackView::Axis::Horizontal);
    printStackView_->setObjectName(QStringLiteral("printStackView"));
    printStackView_->setSpacing(static_cast<int>(export3d_view_controller::kPanelSpacing));
    print3dView_ = new Export3dView();
    print3dView_->setObjectName(QStringLiteral("print3dView"));
    lego3dView_ = new Export3dView();
    lego3dView_->setObjectName(QStringLiteral("lego3dView"));
    for (Export3dView* panel : {print3dView_, lego3dView_}) {
        panel->setMinimumHeight(static_cast<int>(export3d_view_controller::kPanelMinimumHeight));
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Both panels report to the same delegate, so didTapSelectedButton has to tell them apart
        // by the button.
        panel->setDelegate(this);
        printStackView_->addArrangedSubview(panel);
    }

    exportButton_ = new toolkit::Button();
    exportButton_->setObjectName(QStringLiteral("exportButton"));
    exportButton_->setFont(toolkit::Fonts::bold(export3d_view_controller::kExportButtonPoints));
    exportButton_->setMinimumHeight(static_cast<int>(export3d_view_controller::kExportButtonHeight));

    stackView_->addArrangedSubview(labelStackView_);
    stackView_->addArrangedSubview(printStackView_);
    stackView_->addArrangedSubview(exportButton_);

    contentLayout_ = new QVBoxLayout(contentView_);
    contentLayout_->setContentsMargins(export3d_view_controller::kContentMargin, 0,
                                       export3d_view_controller::kContentMargin, 0);
    contentLayout_->setSpacing(0);
    // The layout owns both spacers once they are added; the pointers are kept so that
    // viewWillLayoutSubviews can resize them.
    topSpace_ = new QSpacerItem(0, static_cast<int>(stackViewTopConstraint_.constant()), QSizePolicy::Minimum,
                                QSizePolicy::Fixed);
    bottomSpace_ = new QSpacerItem(0, static_cast<int>(exportButtonBottomConstraint_.constant()),
                                   QSizePolicy::Minimum, QSizePolicy::Fixed);
    contentLayout_->addItem(topSpace_);
    contentLayout_->addWidget(stackView_, 0, Qt::AlignHCenter);
    contentLayout_->addItem(bottomSpace_);
    // Takes the height left over, so the stack stays below its top space instead of being spread
    // over the viewport.
    contentLayout_->addStretch(1);
    stackView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    scrollView_->setWidget(contentView_);
}

// Needs the widgets from buildViews. Texts and colours are read once here and are not refreshed
// later.
void Export3dViewController::setupViews() {
    shell::configureNavigationBar(*this, toolkit::Texts::get(kNavigationTitleText),
                                  export3d_view_controller::mainColor(), export3d_view_controller::white(),
                                  true);
    shell::setDismissButton(*this, export3d_view_controller::white(), toolkit::Texts::get(kCancelText));
    // The large title makes the bar taller: the stack places this screen again under it.
    if (toolkit::NavigationController* navigation = navigationController())
        toolkit::setNeedsLayout(navigation);

    descriptionLabel_->setText(toolkit::Texts::get(kDescriptionText));
    useLabel_->setText(toolkit::Texts::get(kUseText));

    exportButton_->setTitle(toolkit::Texts::get(kExportButtonText));
    exportButton_->setAccessibleName(exportButton_->titleFor(toolkit::Button::State::Normal));
    exportButton_->setTitleColor(export3d_view_controller::white());
    exportButton_->setBackgroundColor(export3d_view_controller::mainColor());
    exportButton_->setCornerRadius(kExportButtonCornerRadius);
    connect(exportButton_, &toolkit::Button::clicked, this, &Export3dViewController::exportButtonTouched);

    Export3dPanelContent print;
    print.iconName = QString::fromLatin1(kPrintIcon);
    // The asterisk after the title points to the information text below, which begins with one:
    // "Title*" and "*Information".
    print.title = QStringLiteral("%1*").arg(toolkit::Texts::get(kPrintTitleText));
    print.description = toolkit::Texts::get(kPrintDescriptionText);
    print.information = QStringLiteral("*%1").arg(toolkit::Texts::get(kPrintInformationText));
    print.software = ExportSoftware::print3d;
    print3dView_->configure(print);

    Export3dPanelContent lego;
    lego.iconName = QString::fromLatin1(kLegoIcon);
    // Only this panel is given a banner; the printing panel's bannerName keeps its default.
    lego.bannerName = QString::fromLatin1(kLegoBanner);
    lego.title = QStringLiteral("%1*").arg(toolkit::Texts::get(kLegoTitleText));
    lego.description = toolkit::Texts::get(kLegoDescriptionText);
    lego.information = QStringLiteral("*%1").arg(toolkit::Texts::get(kLegoInformationText));
    lego.software = ExportSoftware::lego3d;
    lego3dView_->configure(lego);
}

// The test is for exactly 1136, so shorter and taller screens both keep the defaults. The stack
// spacing of 5 is a starting value: centerContent replaces it when it finds free height.
void Export3dViewController::adaptToSmallScreen() {
    if (toolkit::DeviceProfile::current().nativeHeight() != kSmallScreenNativeHeight) return;
    descriptionLabel_->setFont(toolkit::Fonts::system(kSmallScreenLabelPoints));
    useLabel_->setFont(toolkit::Fonts::system(kSmallScreenLabelPoints));
    stackView_->setSpacing(kSmallScreenStackSpacing);
    labelStackView_->setSpacing(kSmallScreenLabelSpacing);
}

// An empty result means "leave the layout alone", not "portrait": the caller then keeps the bottom
// space it has.
std::optional<bool> Export3dViewController::isLandscape() const {
    if (!hostWindow()) return std::nullopt;
    switch (toolkit::DeviceProfile::current().orientation()) {
    case toolkit::DeviceProfile::kOrientationPortrait:
    case toolkit::DeviceProfile::kOrientationPortraitUpsideDown:
        return false;
    case toolkit::DeviceProfile::kOrientationLandscapeLeft:
    case toolkit::DeviceProfile::kOrientationLandscapeRight:
        return true;
    default:
        return std::nullopt;
    }
}

// 20 in landscape and 100 in portrait. Until an orientation is known the starting value of 40
// stays, and later the last value set.
void Export3dViewController::updateExportButtonBottomConstraint() {
    if (const std::optional<bool> landscape = isLandscape())
        exportButtonBottomConstraint_.setConstant(*landscape ? kLandscapeBottomSpace : kPortraitBottomSpace);
}

void Export3dViewController::updateLayout() {
    if (traitCollection().toCase() == toolkit::SizeClass::Case::RR) updateExportButtonBottomConstraint();
    centerContent();
}

// Shares out free height in the CR and RR size classes. In other classes, or when the stack fills
// the viewport, it returns early and the top space and row spacing keep their last values.
void Export3dViewController::centerContent() {
    const double available = scrollView_->height();
    const double needed = stackView_->compressedFittingSize().height();
    const toolkit::SizeClass::Case sizeCase = traitCollection().toCase();
    if (sizeCase != toolkit::SizeClass::Case::CR && sizeCase != toolkit::SizeClass::Case::RR) return;
    // Equal heights count as no room, so the gap below is greater than zero.
    if (!(available > needed)) return;
    // A quarter of the free height above the stack, and as much between its rows.
    const double gap = (available - needed) * 0.5 * 0.5;
    // With 800 available and 600 needed, 200 are free and the gap is 200 * 0.5 * 0.5 = 50, used
    // above the stack and between its rows. The top space reaches the screen at the next
    // viewWillLayoutSubviews.
    stackViewTopConstraint_.setConstant(gap);
    stackView_->setSpacing(static_cast<int>(gap));
}

// Buttons are compared by address. A null sender, or a button other than the printing panel's,
// selects the brick model.
void Export3dViewController::didTapSelectedButton(toolkit::Button* sender) {
    // The panels report their select button; the printing panel's is the printing choice.
    if (sender != nullptr && sender == print3dView_->selectedButton())
        selectPrint3d();
    else
        selectLego3d();
}

// Only the answer is stored; the panel has already marked the row. The sender is not needed, since
// the choice follows from which method is called.
void Export3dViewController::didTapWithSelectedButton(toolkit::Button* sender) {
    static_cast<void>(sender);
    objects_ = ExportObjects::with;
}

void Export3dViewController::didTapWithoutSelectedButton(toolkit::Button* sender) {
    static_cast<void>(sender);
    objects_ = ExportObjects::without;
}

// The objects answer is cleared, so an export is refused until the user taps a row on the face
// that now appears. Row marks are not touched here: selectLego3d clears them when the panel turns
// back.
void Export3dViewController::selectPrint3d() {
    software_ = ExportSoftware::print3d;
    objects_.reset();
    print3dView_->setSelected(true);
    lego3dView_->setSelected(false);
    print3dView_->showObjectChoice(true);
}

// This kind asks no question about objects, so an answer is filled in to let exportModel pass its
// check; exportLegoObj takes no such argument. The printing panel turns back with its rows
// cleared, ready to ask afresh next time.
void Export3dViewController::selectLego3d() {
    software_ = ExportSoftware::lego3d;
    objects_ = ExportObjects::without;
    lego3dView_->setSelected(true);
    print3dView_->setSelected(false);
    print3dView_->showObjectChoice(false);
    print3dView_->resetObjectChoices();
}

void Export3dViewController::exportButtonTouched() {
    exportModel();
}

void Export3dViewController::exportModel() {
    // Both values are required: choosing the printing panel without tapping a row ends here too.
    if (!software_ || !objects_) {
        showError(toolkit::Texts::get(kNothingChosenText));
        return;
    }
    bindings::Application* app = shell::AppGlobals::shared().app();
    std::string path;
    if (app != nullptr) {
        if (*software_ == ExportSoftware::lego3d) {
            path = app->exportLegoObj();
        } else {
            // Logged before the file is written, so attempts that then fail are counted too, and
            // only for the printing kind.
            app->analyticsLogEvent(kAnalyticsEvent);
            path = app->exportPrint3dObj(*objects_ == ExportObjects::with);
        }
    }
    // An empty path stands for failure, and also covers a null app, since path is then never
    // assigned.
    if (path.empty()) {
        showError(toolkit::Texts::get(kCannotExportText));
        return;
    }
    // The OBJ file names its material file: a copy without it would lose every colour.
    const QString obj = QString::fromStdString(path);
    QStringList paths{obj};
    const QString material = export3d_view_controller::materialFileOf(obj);
    // A missing material file does not stop the export: the OBJ file is then shared alone.
    if (QFileInfo(material).isFile()) paths.append(material);
    share(paths);
}

void Export3dViewController::share(const QStringList& paths) {
    toolkit::ShareRequest request;
    for (const QString& path : paths) request.items.append(toolkit::ShareItem::file(path));
    request.anchor = exportButton_;
    // The sheet may answer after the screen has been closed. The guard is null by then, and the
    // callback returns without touching the destroyed object.
    QPointer<Export3dViewController> guard(this);
    shareSheet().share(request, [guard](const toolkit::ShareResult& result) {
        // A result without an error text ends silently; just failures are shown.
        if (!guard || result.error.isEmpty()) return;
        guard->showError(QStringLiteral("%1: %2").arg(toolkit::Texts::get(kCannotShareText), result.error));
    });
}

// A given sheet comes first; otherwise the own one is made at first use and kept for later
// exports. The dialog must exist before the sheet, which is built with a reference to it. The
// dialog is replaced only once the own sheet is gone, so a live sheet keeps the dialog it was
// built with.
toolkit::ShareSheet& Export3dViewController::shareSheet() {
    if (shareSheet_) return *shareSheet_;
    if (!ownShareSheet_) {
        ownSaveDialog_ = std::make_unique<toolkit::QtFileDialog>();
        ownShareSheet_ = new toolkit::ActionSheetShareSheet(*ownSaveDialog_, this);
    }
    return *ownShareSheet_;
}

// The common end of the three failures: nothing chosen, no file written, and sharing failed. The
// choices stay as they are, so the user can try again.
void Export3dViewController::showError(const QString& message) {
    shell::showAlert(*this, toolkit::Texts::get(kErrorTitleText), message,
                     toolkit::Texts::get(kErrorButtonText));
}

} // namespace arexport
