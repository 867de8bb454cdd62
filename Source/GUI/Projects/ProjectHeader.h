#pragma once
// The section header of the projects grid: one row holding the back button (inside a
// folder), the new-project tile, a separator, the sort control (by date, by name), the
// import button and the selection's action buttons (share, rename, duplicate, new folder,
// remove from folder, delete), with the folder's title centred over it. It owns no project
// data: the browser tells it the mode (root or folder), whether the user is selecting and
// what is selected, and it shows and enables its buttons from those three, reporting every
// tap to its delegate.
//
// The sort control starts on the segment the user default kSortByNameKey names; the header
// only reads that key. The row starts `margin` points from the left edge: 30 with 7 points
// between items on a regular-width, regular-height screen, else 10 and 3.
//
// Owned by its collection view; the delegate is not owned. Main thread.

#include <QList>

#include "GUI/Projects/CollectionMode.h"
#include "GUI/Projects/ProjectDelegate.h"
#include "GUI/Toolkit/CollectionReusableView.h"
#include "GUI/Toolkit/Layout.h"

class QHBoxLayout;
class QLabel;

namespace toolkit {
class Button;
class SegmentedControl;
} // namespace toolkit

namespace projects {

class NewProjectButton;

class ProjectHeader : public toolkit::CollectionReusableView, public ProjectDelegate {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ProjectHeader";
    static constexpr const char* kSortByNameKey = "isSortByName";
    static constexpr int kDateSegment = 0;
    static constexpr int kNameSegment = 1;

    static constexpr double kRegularMargin = 30;
    static constexpr double kCompactMargin = 10;
    static constexpr double kRegularSpacing = 7;
    static constexpr double kCompactSpacing = 3;

    static constexpr double kBackButtonSide = 30;
    static constexpr double kSeparatorHeight = 40;
    static constexpr double kSortWidth = 75;
    static constexpr double kSortHeight = 35;
    static constexpr double kAddButtonHeight = 40;
    static constexpr double kActionButtonSide = 40;
    static constexpr double kTitleHeight = 30;
    static constexpr double kTitlePoints = 18;
    // The height the browser gives the header.
    static constexpr double kPreferredHeight = 60;

    explicit ProjectHeader(QWidget* parent = nullptr);

    ProjectDelegate* delegate() const { return delegate_; }
    void setDelegate(ProjectDelegate* delegate) { delegate_ = delegate; }

    CollectionMode collectionMode() const { return collectionMode_; }
    bool isEditing() const { return isEditing_; }
    double margin() const { return margin_.constant(); }
    double spacing() const;

    // Stores the mode; the back button and the title show in a folder, the new-folder
    // button only at the root, remove-from-folder only while selecting in a folder.
    void setCollectionMode(CollectionMode mode, const QString& title);
    // Stores the state; selecting hides the browsing views and shows the action buttons,
    // disabled until a selection is reported.
    void setEditing(bool editing);
    // Enables share, rename, duplicate, new folder and delete (not remove from folder).
    void enableSelectionButtons();
    // enableSelectionButtons(), then disables what the selection does not allow.
    void updateSelectionButtons(HeaderSelection selection);

    void layoutSubviews() override;

    // The views, for the browser (drag targets, pop-over anchors) and tests.
    toolkit::Button* backButton() const { return backButton_; }
    NewProjectButton* addButton() const { return addButton_; }
    QWidget* separateView() const { return separateView_; }
    toolkit::SegmentedControl* filterSegmentedControl() const { return filterSegmentedControl_; }
    toolkit::Button* importButton() const { return importButton_; }
    QLabel* title() const { return title_; }
    toolkit::Button* shareButton() const { return shareButton_; }
    toolkit::Button* renameButton() const { return renameButton_; }
    toolkit::Button* duplicateButton() const { return duplicateButton_; }
    toolkit::Button* repositoryButton() const { return repositoryButton_; }
    toolkit::Button* removeFromRepositoryButton() const { return removeFromRepositoryButton_; }
    toolkit::Button* deleteButton() const { return deleteButton_; }
    const QList<QWidget*>& unselectedViews() const { return unselectedViews_; }
    const QList<toolkit::Button*>& selectedViews() const { return selectedViews_; }

    // The tile's message, passed on with the tile.
    void didTapAddNewProject(NewProjectButton* button) override;

    // The controls' actions.
    void backButtonTouched();
    void filterSegmentedControlTouched();
    void importButtonTouched();
    void shareButtonTouched();
    void renameButtonTouched();
    void duplicateButtonTouched();
    void repositoryButtonTouched();
    void removeFromRepositoryButtonTouched();
    void deleteButtonTouched();

private:
    toolkit::Button* makeActionButton(const char* name, const char* image);

    QHBoxLayout* stackView_;
    toolkit::Button* backButton_;
    NewProjectButton* addButton_;
    QWidget* separateView_;
    toolkit::SegmentedControl* filterSegmentedControl_;
    toolkit::Button* importButton_;
    QLabel* title_;
    toolkit::Button* shareButton_;
    toolkit::Button* renameButton_;
    toolkit::Button* duplicateButton_;
    toolkit::Button* repositoryButton_;
    toolkit::Button* removeFromRepositoryButton_;
    toolkit::Button* deleteButton_;
    ProjectDelegate* delegate_ = nullptr;
    CollectionMode collectionMode_ = CollectionMode::project;
    QList<QWidget*> unselectedViews_;
    QList<toolkit::Button*> selectedViews_;
    toolkit::LayoutValue margin_{this, QStringLiteral("stackViewLeft"), kCompactMargin};
    bool isEditing_ = false;
};

} // namespace projects
