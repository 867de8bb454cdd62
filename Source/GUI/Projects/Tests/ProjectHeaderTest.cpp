/*
 * Checks the header row above the project grid: which controls show or are enabled by mode,
 * editing state and selection, which message each tap sends, and how the sort choice and spacing
 * are set. A recording delegate stores every message together with the header's mode and the
 * length of the call log at that moment, so the order of effects can be checked after the tap.
 * Taps go to real positions, so after a change of mode or editing state the tests lay the row out
 * before tapping. The selection never comes from a grid here; tests pass it in through
 * updateSelectionButtons().
 */
#include "GUI/Projects/ProjectHeader.h"

#include <QApplication>
#include <QLabel>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Projects/NewProjectButton.h"
#include "GUI/Projects/Tests/ProjectsFixture.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace projects {
namespace {

using toolkit::Button;
using toolkit::DeviceProfile;
using toolkit::testing::tap;

// One line per message: its name and the control it carried, with what the header and
// the call log looked like when it arrived.
struct HeaderMessage {
    std::string name;
    QObject* control = nullptr;
    // This and the log count are snapshots. When a test looks at them the tap is long over, and
    // the live values could no longer show what came first.
    CollectionMode modeThen = CollectionMode::project;
    size_t logLinesThen = 0;
};

class RecordingProjectDelegate : public ProjectDelegate {
public:
    // Takes a reference to the pointer because the delegate is built before any header exists. It
    // reads the pointer anew for each message and so follows whichever header the fixture last
    // showed.
    RecordingProjectDelegate(const ProjectHeader*& header, const bindings::testing::CallLog& log)
        : header_(header), log_(log) {}

    // Each override passes on its own name and the control as a QObject, so tests can compare any
    // control by address, whatever its type.
    void didTapAddNewProject(NewProjectButton* b) override { note("didTapAddNewProject", b); }
    void didTapImportButton(Button* b) override { note("didTapImportButton", b); }
    void didTapFilterSegmentedControl(toolkit::SegmentedControl* c) override {
        note("didTapFilterSegmentedControl", c);
    }
    void didTapShareButton(Button* b) override { note("didTapShareButton", b); }
    void didTapRenameProjectButton(Button* b) override { note("didTapRenameProjectButton", b); }
    void didTapDuplicateButton(Button* b) override { note("didTapDuplicateButton", b); }
    void didTapAddNewFolder(Button* b) override { note("didTapAddNewFolder", b); }
    void didTapAddNewEmptyFolder(Button* b) override { note("didTapAddNewEmptyFolder", b); }
    void didTapRemoveFromRepositoryButton(Button* b) override { note("didTapRemoveFromRepositoryButton", b); }
    void didTapDeleteButton(Button* b) override { note("didTapDeleteButton", b); }
    void didTapBackButton(Button* b) override { note("didTapBackButton", b); }

    std::vector<HeaderMessage> messages;

private:
    void note(const char* name, QObject* control) {
        // Without a header the mode falls back to project; the log is measured now, so lines added
        // later do not count.
        messages.push_back({name, control, header_ ? header_->collectionMode() : CollectionMode::project,
                            log_.lines().size()});
    }

    const ProjectHeader*& header_;
    const bindings::testing::CallLog& log_;
};

class ProjectHeaderTest : public testing::ProjectsTestApp {
protected:
    // A header across the top of a window of `size`, laid out.
    ProjectHeader& show(QSize size = QSize(1024, 768)) {
        root = new toolkit::ViewController();
        window(size, root);
        header = new ProjectHeader(root->view());
        header->setGeometry(0, 0, size.width(), int(ProjectHeader::kPreferredHeight));
        header->show();
        // The delegate is attached before anything is tapped; a test that wants none has to detach
        // it afterwards.
        header->setDelegate(&delegate);
        settle();
        toolkit::layoutIfNeeded(header);
        // A test that calls show() twice, as the size-class one does, moves the delegate on to the
        // new header here.
        shown = header;
        return *header;
    }

    std::vector<std::string> messageNames() const {
        std::vector<std::string> names;
        for (const HeaderMessage& m : delegate.messages) names.push_back(m.name);
        return names;
    }

    toolkit::ViewController* root = nullptr;
    ProjectHeader* header = nullptr;
    // Holds the same header as the field above. It exists separately because the delegate's
    // reference to a const ProjectHeader* cannot bind to a plain ProjectHeader*.
    const ProjectHeader* shown = nullptr;
    // Bound to shown while that is still null; only show() gives it a header.
    RecordingProjectDelegate delegate{shown, calls};
};

bool showing(const QWidget* view) {
    // Asks for the widget's own hidden flag. isVisible() would also depend on the window and every
    // parent being shown.
    return !view->isHidden();
}

// ---- Visibility by mode and editing state

TEST_F(ProjectHeaderTest, ModeAndEditingDecideWhatShows) {
    // -1: not the header's to decide (the browser hides the back button while selecting).
    struct Case {
        const char* name;
        CollectionMode mode;
        bool editing;
        int back;
        bool browsing; // new project, separator, sort, import
        bool actions;  // share, rename, duplicate, delete
        bool newFolder;
        bool newFolderEnabled;
        bool removeFromFolder;
        bool title;
    };
    // The back column is 1 for shown, 0 for hidden and -1 for unchecked. In "folder, browsing" the
    // new-folder button is hidden, so its enabled value is not looked at.
    const Case cases[] = {
        {"root, browsing", CollectionMode::project, false, 0, true, false, true, true, false, false},
        {"root, selecting", CollectionMode::project, true, 0, false, true, true, false, false, false},
        {"folder, browsing", CollectionMode::folder, false, 1, true, false, false, true, false, true},
        {"folder, selecting", CollectionMode::folder, true, -1, false, true, false, false, true, true},
    };
    ProjectHeader& h = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both orders the browser uses: mode then editing, and editing then mode.
        for (bool modeFirst : {true, false}) {
            // Returns to the root, browsing, before each order, so the second one cannot pass
            // merely on what the first left behind.
            h.setCollectionMode(CollectionMode::project, QString());
            h.setEditing(false);
            if (modeFirst) {
                h.setCollectionMode(c.mode, QString());
                h.setEditing(c.editing);
            } else {
                h.setEditing(c.editing);
                h.setCollectionMode(c.mode, QString());
            }
            if (c.back >= 0) {
                EXPECT_EQ(showing(h.backButton()), c.back == 1);
            }
            for (QWidget* view :
                 {static_cast<QWidget*>(h.addButton()), h.separateView(),
                  static_cast<QWidget*>(h.filterSegmentedControl()), static_cast<QWidget*>(h.importButton())})
                EXPECT_EQ(showing(view), c.browsing) << view->objectName().toStdString();
            for (Button* button :
                 {h.shareButton(), h.renameButton(), h.duplicateButton(), h.deleteButton()}) {
                EXPECT_EQ(showing(button), c.actions) << button->objectName().toStdString();
                // Entering the selecting state starts with nothing chosen, so the actions appear
                // disabled until updateSelectionButtons() reports a selection.
                if (c.actions) {
                    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
                }
            }
            EXPECT_EQ(showing(h.repositoryButton()), c.newFolder);
            if (c.newFolder) {
                // New folder works while browsing at the root, where it makes an empty folder, but
                // is disabled on entering selection until something is chosen.
                EXPECT_EQ(h.repositoryButton()->isEnabled(), c.newFolderEnabled);
            }
            EXPECT_EQ(showing(h.removeFromRepositoryButton()), c.removeFromFolder);
            if (c.removeFromFolder) {
                EXPECT_FALSE(h.removeFromRepositoryButton()->isEnabled());
            }
            // The title depends on the mode alone: it stays up in a folder even while selecting.
            EXPECT_EQ(showing(h.title()), c.title);
        }
    }
}

TEST_F(ProjectHeaderTest, HiddenItemsTakeNoRoomInTheRow) {
    ProjectHeader& h = show();
    h.setEditing(true);
    toolkit::layoutIfNeeded(&h);
    // Lets layout events that are still posted run before positions are read.
    QApplication::processEvents();
    // Selecting at the root: the row starts with share, where the new-project tile was.
    EXPECT_EQ(h.shareButton()->x(), int(h.margin()));
    // QRect::right() is x + width - 1, so the next free point is right() + 1: a button at 100 that
    // is 50 wide has right() 149, and the gap starts at 150.
    EXPECT_EQ(h.renameButton()->x(), h.shareButton()->geometry().right() + 1 + int(h.spacing()));
}

TEST_F(ProjectHeaderTest, FolderTitleTakesTheGivenText) {
    ProjectHeader& h = show();
    h.setCollectionMode(CollectionMode::folder, QStringLiteral("Attic"));
    EXPECT_EQ(h.title()->text(), QStringLiteral("Attic"));
    EXPECT_EQ(h.collectionMode(), CollectionMode::folder);
}

// ---- The selection table

TEST_F(ProjectHeaderTest, SelectionDisablesWhatItDoesNotAllow) {
    // Enabled afterwards: share, rename, duplicate, new folder, delete; remove from
    // folder as given, or -1 when it keeps the state it had.
    struct Case {
        HeaderSelection selection;
        bool share, rename, duplicate, newFolder, del;
        int removeFromFolder;
    };
    // Each row is the full outcome for one selection. A folder in the selection rules out share
    // and new folder, more than one item rules out rename, and the tutorial project leaves only
    // new folder and delete.
    const Case cases[] = {
        {HeaderSelection::singleProjectInFolder, true, true, true, true, true, 1},
        {HeaderSelection::singleProject, true, true, true, true, true, 0},
        {HeaderSelection::severalProjects, true, false, true, true, true, -1},
        {HeaderSelection::singleFolder, false, true, true, false, true, -1},
        {HeaderSelection::severalWithFolder, false, false, true, false, true, -1},
        {HeaderSelection::tutorialProject, false, false, false, true, true, -1},
        {HeaderSelection::none, false, false, false, false, false, 0},
    };
    ProjectHeader& h = show();
    h.setCollectionMode(CollectionMode::folder, QString());
    h.setEditing(true);
    for (const Case& c : cases) {
        // Each row runs from both starting states of the remove button. Rows with 0 or 1 must end
        // the same both times, and rows with -1 must end as they began.
        for (bool before : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "selection " << int(c.selection) << ", remove enabled before " << before);
            // Everything disabled first, so what the table enables is seen to be enabled.
            for (Button* button : h.selectedViews()) button->setEnabled(false);
            // Comes after the loop, so the chosen start holds whether or not that list contains
            // this button.
            h.removeFromRepositoryButton()->setEnabled(before);
            h.updateSelectionButtons(c.selection);
            EXPECT_EQ(h.shareButton()->isEnabled(), c.share);
            EXPECT_EQ(h.renameButton()->isEnabled(), c.rename);
            EXPECT_EQ(h.duplicateButton()->isEnabled(), c.duplicate);
            EXPECT_EQ(h.repositoryButton()->isEnabled(), c.newFolder);
            EXPECT_EQ(h.deleteButton()->isEnabled(), c.del);
            // For singleFolder (-1) the result is true only in the pass that started enabled; for
            // singleProject (0) it is false in both, and for singleProjectInFolder (1) true in
            // both.
            const bool remove = c.removeFromFolder < 0 ? before : c.removeFromFolder == 1;
            EXPECT_EQ(h.removeFromRepositoryButton()->isEnabled(), remove);
        }
    }
}

// ---- Taps

TEST_F(ProjectHeaderTest, EachControlSendsItsMessageWithItself) {
    ProjectHeader& h = show();
    h.setCollectionMode(CollectionMode::folder, QString());
    h.setEditing(true);
    // This is the one selection in the table that enables all five buttons tapped below; with any
    // other, at least one tap would meet a disabled button.
    h.updateSelectionButtons(HeaderSelection::singleProjectInFolder);
    toolkit::layoutIfNeeded(&h);
    struct Case {
        Button* button;
        const char* message;
    };
    const Case cases[] = {
        {h.shareButton(), "didTapShareButton"},
        {h.renameButton(), "didTapRenameProjectButton"},
        {h.duplicateButton(), "didTapDuplicateButton"},
        {h.removeFromRepositoryButton(), "didTapRemoveFromRepositoryButton"},
        {h.deleteButton(), "didTapDeleteButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Emptied for each button, so a size of 1 proves that the tap sent one message and no
        // more.
        delegate.messages.clear();
        tap(c.button);
        ASSERT_EQ(delegate.messages.size(), 1u);
        EXPECT_EQ(delegate.messages[0].name, c.message);
        EXPECT_EQ(delegate.messages[0].control, c.button);
    }

    // Import and the sort control are hidden while selecting, so the header goes back to browsing
    // and is laid out again before they are tapped.
    h.setEditing(false);
    h.setCollectionMode(CollectionMode::project, QString());
    toolkit::layoutIfNeeded(&h);
    delegate.messages.clear();
    tap(h.importButton());
    // The position decides which segment is chosen, so the tap is aimed at the centre of the name
    // segment and not at the control's middle, which lies between the two.
    const QRectF nameSegment = h.filterSegmentedControl()->segmentRect(ProjectHeader::kNameSegment);
    tap(h.filterSegmentedControl(), nameSegment.center().toPoint());
    ASSERT_EQ(messageNames(),
              (std::vector<std::string>{"didTapImportButton", "didTapFilterSegmentedControl"}));
    EXPECT_EQ(delegate.messages[0].control, h.importButton());
    EXPECT_EQ(delegate.messages[1].control, h.filterSegmentedControl());
    EXPECT_EQ(h.filterSegmentedControl()->selectedIndex(), ProjectHeader::kNameSegment);
}

TEST_F(ProjectHeaderTest, NewFolderIsEmptyWhileBrowsingAndHoldsTheSelectionWhileSelecting) {
    ProjectHeader& h = show();
    // The same button sends two different messages. This first tap happens while browsing, so it
    // asks for an empty folder.
    tap(h.repositoryButton());
    h.setEditing(true);
    // Needed for the second tap to count: entering selection disables the button, and a single
    // chosen project enables it again.
    h.updateSelectionButtons(HeaderSelection::singleProject);
    toolkit::layoutIfNeeded(&h);
    tap(h.repositoryButton());
    ASSERT_EQ(messageNames(), (std::vector<std::string>{"didTapAddNewEmptyFolder", "didTapAddNewFolder"}));
    EXPECT_EQ(delegate.messages[0].control, h.repositoryButton());
    EXPECT_EQ(delegate.messages[1].control, h.repositoryButton());
}

TEST_F(ProjectHeaderTest, BackReturnsToTheRootBeforeTellingTheDelegate) {
    ProjectHeader& h = show();
    h.setCollectionMode(CollectionMode::folder, QStringLiteral("Attic"));
    toolkit::layoutIfNeeded(&h);
    tap(h.backButton());
    ASSERT_EQ(messageNames(), std::vector<std::string>{"didTapBackButton"});
    EXPECT_EQ(delegate.messages[0].control, h.backButton());
    // The mode stored with the message is already project, so the header had left the folder
    // before it called the delegate. Reading the mode after the tap would not show that order.
    EXPECT_EQ(delegate.messages[0].modeThen, CollectionMode::project);
    EXPECT_TRUE(h.title()->isHidden());
    // The folder's name is cleared as well as hidden, so it cannot reappear with the next folder.
    EXPECT_TRUE(h.title()->text().isEmpty());
}

TEST_F(ProjectHeaderTest, WithoutADelegateTapsDoNothingButBackStillLeavesTheFolder) {
    ProjectHeader& h = show();
    // The recorder still exists but is no longer attached, so its list must stay empty through all
    // three taps.
    h.setDelegate(nullptr);
    h.setCollectionMode(CollectionMode::folder, QStringLiteral("Attic"));
    toolkit::layoutIfNeeded(&h);
    tap(h.importButton());
    tap(h.addButton());
    tap(h.backButton());
    EXPECT_TRUE(delegate.messages.empty());
    // Leaving the folder is the header's own work and does not depend on anyone listening.
    EXPECT_EQ(h.collectionMode(), CollectionMode::project);
    EXPECT_TRUE(h.backButton()->isHidden());
}

TEST_F(ProjectHeaderTest, NewProjectTileLogsOnceThenTheDelegateGetsTheTile) {
    ProjectHeader& h = show();
    tap(h.addButton());
    const std::string event = std::string("analyticsLogEvent ") + NewProjectButton::kClickEvent;
    // Compares the whole log, so a second event or any other logged call would fail here too.
    ASSERT_EQ(calls.lines(), std::vector<std::string>{event});
    ASSERT_EQ(messageNames(), std::vector<std::string>{"didTapAddNewProject"});
    EXPECT_EQ(delegate.messages[0].control, h.addButton());
    // The event was logged before the message arrived.
    EXPECT_EQ(delegate.messages[0].logLinesThen, 1u);
}

// ---- The sort control and the margins

TEST_F(ProjectHeaderTest, SortSegmentFollowsTheStoredOrder) {
    struct Case {
        const char* name;
        // Three states are needed, because a key that is absent and one stored as false are
        // different situations that must both give the date segment.
        std::optional<bool> sortByName;
        int segment;
    };
    const Case cases[] = {
        {"absent", std::nullopt, ProjectHeader::kDateSegment},
        {"false", false, ProjectHeader::kDateSegment},
        {"true", true, ProjectHeader::kNameSegment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromLatin1(ProjectHeader::kSortByNameKey);
        defaults().remove(key);
        if (c.sortByName) defaults().setFlag(key, *c.sortByName);
        // Built after the key is set and without a window: the segment must be right from
        // construction alone, with no show or layout.
        ProjectHeader fresh;
        EXPECT_EQ(fresh.filterSegmentedControl()->selectedIndex(), c.segment);
        EXPECT_EQ(fresh.filterSegmentedControl()->count(), 2);
        // The header reads the key and never writes it.
        EXPECT_EQ(defaults().contains(key), c.sortByName.has_value());
    }
}

TEST_F(ProjectHeaderTest, RowInsetAndSpacingFollowTheSizeClass) {
    struct Case {
        const char* name;
        DeviceProfile::Idiom idiom;
        int nativeHeight;
        double margin;
        double spacing;
    };
    const Case cases[] = {
        {"tablet (RR)", DeviceProfile::Idiom::Pad, 2048, ProjectHeader::kRegularMargin,
         ProjectHeader::kRegularSpacing},
        {"phone upright (CR)", DeviceProfile::Idiom::Phone, 1334, ProjectHeader::kCompactMargin,
         ProjectHeader::kCompactSpacing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup can come back empty for a device it does not know, so it is checked before it
        // is dereferenced.
        const std::optional<DeviceProfile::Values> device = DeviceProfile::device(c.idiom, c.nativeHeight);
        ASSERT_TRUE(device);
        // The profile is in place before show() builds the window and header, and the window takes
        // the same device's screen size, so both agree on the size class.
        DeviceProfile::current().set(*device);
        ProjectHeader& h = show(device->screenSize.toSize());
        QApplication::processEvents();
        toolkit::layoutIfNeeded(&h);
        EXPECT_EQ(h.margin(), c.margin);
        EXPECT_EQ(h.spacing(), c.spacing);
        // The first item shown (the tile at the root) starts at the margin, and the
        // separator follows it at the spacing.
        EXPECT_EQ(h.addButton()->x(), int(c.margin));
        EXPECT_EQ(h.separateView()->x(), h.addButton()->geometry().right() + 1 + int(c.spacing));
    }
}

} // namespace
} // namespace projects
