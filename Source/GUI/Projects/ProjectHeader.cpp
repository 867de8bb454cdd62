/*
 * Builds the projects grid's header row and decides which of its controls show and respond. The
 * constructor creates the views, puts them all into one horizontal layout and connects their
 * signals; from then on modes change only what is hidden or enabled, and hidden views take no room
 * in the row. Visibility follows two stored values, the collection mode and the editing flag,
 * while enabling follows the editing flag and then the reported selection. So setEditing(true) has
 * to come before updateSelectionButtons(), because it disables every action button again. Taps
 * travel the other way, through small handlers that pass the control on to the delegate, if there
 * is one.
 */
#include "GUI/Projects/ProjectHeader.h"

#include <QHBoxLayout>
#include <QLabel>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Projects/NewProjectButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/SizeClass.h"

namespace projects {

namespace {

// Only the RR size class counts as regular; every other one gets the compact margin and spacing.
bool isRegular(const QWidget* view) {
    return toolkit::SizeClass::caseOf(view) == toolkit::SizeClass::Case::RR;
}

} // namespace

// The action buttons start as null and are made in the body by makeActionButton(), so nothing may
// use them before those calls. Everything but the layout has the header as its Qt parent and is
// deleted with it.
ProjectHeader::ProjectHeader(QWidget* parent)
    : toolkit::CollectionReusableView(parent), stackView_(new QHBoxLayout),
      backButton_(new toolkit::Button(this)), addButton_(new NewProjectButton(this)),
      separateView_(new QWidget(this)), filterSegmentedControl_(new toolkit::SegmentedControl(this)),
      importButton_(nullptr), title_(new QLabel(this)), shareButton_(nullptr), renameButton_(nullptr),
      duplicateButton_(nullptr), repositoryButton_(nullptr), removeFromRepositoryButton_(nullptr),
      deleteButton_(nullptr) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setBackgroundColor(Qt::white);
    // The tile reports to the header, not to the header's delegate; didTapAddNewProject() below
    // passes the message on. That way a delegate set or replaced later needs no change to the
    // tile.
    addButton_->setDelegate(this);

    importButton_ = makeActionButton("importButton", "header_black_import_icon");
    shareButton_ = makeActionButton("shareButton", "header_black_export_icon");
    renameButton_ = makeActionButton("renameButton", "header_black_rename_icon");
    duplicateButton_ = makeActionButton("duplicateButton", "header_black_duplicate_icon");
    repositoryButton_ = makeActionButton("repositoryButton", "header_black_newfolder_icon");
    removeFromRepositoryButton_ =
        makeActionButton("removeFromRepositoryButton", "header_black_removefolder_icon");
    deleteButton_ = makeActionButton("deleteButton", "header_black_trash_icon");

    // The new-folder button is in both lists, since it serves while browsing and while selecting.
    // Code that hides or disables one whole list must then set this button on its own, as
    // setEditing() does.
    unselectedViews_ = {addButton_, separateView_, filterSegmentedControl_, importButton_, repositoryButton_};
    selectedViews_ = {
        shareButton_, renameButton_, duplicateButton_, repositoryButton_, removeFromRepositoryButton_,
        deleteButton_};

    filterSegmentedControl_->setObjectName(QStringLiteral("filterSegmentedControl"));
    filterSegmentedControl_->addImageSegment(QStringLiteral("header_black_datefilter_icon"));
    filterSegmentedControl_->addImageSegment(QStringLiteral("header_black_abcfilter_icon"));
    shell::applyColors(*filterSegmentedControl_, toolkit::Palette::vmraThirdColor().toQColor(),
                       toolkit::Palette::vmraMainColor().toQColor());
    // Set before selectionChanged is connected below, so choosing the starting segment can't reach
    // the handler as if it were a tap.
    filterSegmentedControl_->setSelectedIndex(
        toolkit::Defaults::standard().flag(QString::fromLatin1(kSortByNameKey)) ? kNameSegment
                                                                                : kDateSegment);
    filterSegmentedControl_->setFixedSize(int(kSortWidth), int(kSortHeight));

    backButton_->setObjectName(QStringLiteral("backButton"));
    backButton_->setImage(QStringLiteral("header_blue_back_icon"));
    // The picture takes 70% of the side, 21 of 30 points, leaving a margin inside the tappable
    // square.
    backButton_->setImageSize(QSizeF(kBackButtonSide * 0.7, kBackButtonSide * 0.7));
    backButton_->setFixedSize(int(kBackButtonSide), int(kBackButtonSide));

    separateView_->setObjectName(QStringLiteral("separateView"));
    separateView_->setFixedSize(1, int(kSeparatorHeight));
    separateView_->setAutoFillBackground(true);
    QPalette separatorPalette = separateView_->palette();
    separatorPalette.setColor(QPalette::Window, toolkit::StandardColors::darkGray.toQColor());
    separateView_->setPalette(separatorPalette);

    addButton_->setFixedHeight(int(kAddButtonHeight));

    title_->setObjectName(QStringLiteral("title"));
    title_->setFont(toolkit::Fonts::bold(kTitlePoints));
    title_->setAlignment(Qt::AlignCenter);
    title_->setFixedHeight(int(kTitleHeight));
    // The title lies on top of the row, so without this it would swallow the clicks meant for the
    // buttons beneath it.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Compact values to begin with; layoutSubviews() puts in the regular ones once the size class
    // is known.
    stackView_->setContentsMargins(int(margin_.constant()), 0, 0, 0);
    stackView_->setSpacing(int(kCompactSpacing));
    // The new-folder button is left out here because the loop over selectedViews_ adds it; a
    // widget belongs in the row once.
    const QList<QWidget*> arranged = {backButton_, addButton_, separateView_, filterSegmentedControl_,
                                      importButton_};
    for (QWidget* view : arranged) stackView_->addWidget(view, 0, Qt::AlignVCenter);
    for (toolkit::Button* button : selectedViews_) stackView_->addWidget(button, 0, Qt::AlignVCenter);
    // The stretch takes the leftover width, which keeps the visible items packed at the left edge.
    stackView_->addStretch(1);
    setLayout(stackView_);

    connect(backButton_, &toolkit::Button::clicked, this, &ProjectHeader::backButtonTouched);
    connect(filterSegmentedControl_, &toolkit::SegmentedControl::selectionChanged, this,
            &ProjectHeader::filterSegmentedControlTouched);
    connect(importButton_, &toolkit::Button::clicked, this, &ProjectHeader::importButtonTouched);
    connect(shareButton_, &toolkit::Button::clicked, this, &ProjectHeader::shareButtonTouched);
    connect(renameButton_, &toolkit::Button::clicked, this, &ProjectHeader::renameButtonTouched);
    connect(duplicateButton_, &toolkit::Button::clicked, this, &ProjectHeader::duplicateButtonTouched);
    connect(repositoryButton_, &toolkit::Button::clicked, this, &ProjectHeader::repositoryButtonTouched);
    connect(removeFromRepositoryButton_, &toolkit::Button::clicked, this,
            &ProjectHeader::removeFromRepositoryButtonTouched);
    connect(deleteButton_, &toolkit::Button::clicked, this, &ProjectHeader::deleteButtonTouched);

    // Brings the fresh views into the state of the member defaults: at the root and not selecting.
    // Without these calls every button would show at once.
    setCollectionMode(CollectionMode::project, QString());
    setEditing(isEditing_);
}

// Makes a square button owned by the header. Placing it in the row and connecting its click are
// left to the constructor.
toolkit::Button* ProjectHeader::makeActionButton(const char* name, const char* image) {
    auto* button = new toolkit::Button(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setImage(QString::fromLatin1(image));
    button->setFixedSize(int(kActionButtonSide), int(kActionButtonSide));
    return button;
}

// Read from the layout itself, so it tells the gap last applied: 3 until a layout pass finds a
// regular screen.
double ProjectHeader::spacing() const {
    return stackView_->spacing();
}

void ProjectHeader::setCollectionMode(CollectionMode mode, const QString& text) {
    collectionMode_ = mode;
    const bool inFolder = mode == CollectionMode::folder;
    backButton_->setHidden(!inFolder);
    repositoryButton_->setHidden(inFolder);
    // Depends on both mode and editing. setEditing() works out the same condition, so the two
    // setters may be called in either order.
    removeFromRepositoryButton_->setHidden(!(inFolder && isEditing_));
    title_->setHidden(!inFolder);
    title_->setText(text);
}

void ProjectHeader::setEditing(bool editing) {
    isEditing_ = editing;
    for (toolkit::Button* button : selectedViews_) {
        // Entering selection disables the buttons until updateSelectionButtons() reports what is
        // selected; leaving it enables them again, which the new-folder button needs for browsing.
        button->setEnabled(!editing);
        button->setHidden(!editing);
    }
    for (QWidget* view :
         {static_cast<QWidget*>(addButton_), separateView_, static_cast<QWidget*>(filterSegmentedControl_),
          static_cast<QWidget*>(importButton_)})
        view->setHidden(editing);
    const bool inFolder = collectionMode_ == CollectionMode::folder;
    // Corrects what the loop just did to these two: the new-folder button shows at the root even
    // when not editing, and remove-from-folder stays hidden at the root even when editing.
    repositoryButton_->setHidden(inFolder);
    removeFromRepositoryButton_->setHidden(!(editing && inFolder));
}

void ProjectHeader::enableSelectionButtons() {
    for (toolkit::Button* button :
         {shareButton_, renameButton_, duplicateButton_, repositoryButton_, deleteButton_})
        button->setEnabled(true);
}

// Starts from the enabled set and takes away, so a button disabled for the last selection doesn't
// stay disabled. The remove-from-folder button is not part of that set: only the cases that name
// it, and none, change it; the others leave it as it was.
void ProjectHeader::updateSelectionButtons(HeaderSelection selection) {
    enableSelectionButtons();
    switch (selection) {
    case HeaderSelection::singleProjectInFolder:
        removeFromRepositoryButton_->setEnabled(true);
        break;
    case HeaderSelection::singleProject:
        removeFromRepositoryButton_->setEnabled(false);
        break;
    case HeaderSelection::severalProjects:
        renameButton_->setEnabled(false);
        break;
    case HeaderSelection::singleFolder:
        shareButton_->setEnabled(false);
        repositoryButton_->setEnabled(false);
        break;
    case HeaderSelection::severalWithFolder:
        shareButton_->setEnabled(false);
        renameButton_->setEnabled(false);
        repositoryButton_->setEnabled(false);
        break;
    // New folder and delete stay enabled for the tutorial project.
    case HeaderSelection::tutorialProject:
        shareButton_->setEnabled(false);
        renameButton_->setEnabled(false);
        duplicateButton_->setEnabled(false);
        break;
    case HeaderSelection::none:
        // Goes through the whole list, so remove-from-folder is disabled too.
        for (toolkit::Button* button : selectedViews_) button->setEnabled(false);
        break;
    }
}

void ProjectHeader::layoutSubviews() {
    toolkit::CollectionReusableView::layoutSubviews();
    const bool regular = isRegular(this);
    margin_.setConstant(regular ? kRegularMargin : kCompactMargin);
    const int left = int(margin_.constant());
    // The row is touched only when a value differs, so a pass that changes nothing doesn't
    // invalidate the layout again.
    if (stackView_->contentsMargins().left() != left) stackView_->setContentsMargins(left, 0, 0, 0);
    const int gap = int(regular ? kRegularSpacing : kCompactSpacing);
    if (stackView_->spacing() != gap) stackView_->setSpacing(gap);
    // The title sits over the middle of the header, outside the row.
    const int titleWidth = std::max(0, width() - 2 * left);
    // With a regular header 800 wide and 60 high, the title gets x 30, y 15, width 740 and height
    // 30. A header narrower than both margins gives width 0, not a negative one.
    title_->setGeometry(left, (height() - int(kTitleHeight)) / 2, titleWidth, int(kTitleHeight));
    // The action buttons were created after the title and would otherwise be stacked above it.
    title_->raise();
}

void ProjectHeader::didTapAddNewProject(NewProjectButton*) {
    if (delegate_) delegate_->didTapAddNewProject(addButton_);
}

void ProjectHeader::backButtonTouched() {
    // The header returns to the root before the delegate hears of the tap, so a mode the delegate
    // sets in its answer is not overwritten.
    setCollectionMode(CollectionMode::project, QString());
    if (delegate_) delegate_->didTapBackButton(backButton_);
}

void ProjectHeader::filterSegmentedControlTouched() {
    if (delegate_) delegate_->didTapFilterSegmentedControl(filterSegmentedControl_);
}

void ProjectHeader::importButtonTouched() {
    if (delegate_) delegate_->didTapImportButton(importButton_);
}

void ProjectHeader::shareButtonTouched() {
    if (delegate_) delegate_->didTapShareButton(shareButton_);
}

void ProjectHeader::renameButtonTouched() {
    if (delegate_) delegate_->didTapRenameProjectButton(renameButton_);
}

void ProjectHeader::duplicateButtonTouched() {
    if (delegate_) delegate_->didTapDuplicateButton(duplicateButton_);
}

// One button, two messages: the editing flag at the moment of the tap decides whether the new
// folder takes the selection or starts empty.
void ProjectHeader::repositoryButtonTouched() {
    if (!delegate_) return;
    if (isEditing_)
        delegate_->didTapAddNewFolder(repositoryButton_);
    else
        delegate_->didTapAddNewEmptyFolder(repositoryButton_);
}

void ProjectHeader::removeFromRepositoryButtonTouched() {
    if (delegate_) delegate_->didTapRemoveFromRepositoryButton(removeFromRepositoryButton_);
}

void ProjectHeader::deleteButtonTouched() {
    if (delegate_) delegate_->didTapDeleteButton(deleteButton_);
}

} // namespace projects
