#pragma once
// The developer menu: a table of test and maintenance actions for the application's
// makers, in sections (dumps of the engine's caches, the local content database, trophy,
// first-launch and tutorial resets, the upload of the current project to the model
// service, some screens and test pop-ups, and the switch that shows catalogue
// identifiers). Selecting a row runs its operation, then shows the entry's pop-up text
// in a one-button alert when it has one. Its texts are fixed English.
//
// Offered only in developer mode (presentDeveloperMenu); it drives the core through the
// bridge objects of the application-wide globals and does nothing of that kind without
// a core. Main thread.

#include <QString>
#include <optional>
#include <vector>

#include "GUI/AppShell/Screens/Developer/DevCell.h"
#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class CollectionReusableView;
class TableView;
} // namespace toolkit

namespace shell {

class DeveloperViewController : public toolkit::ViewController,
                                public toolkit::TableViewDataSource,
                                public toolkit::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kCellIdentifier = "DeveloperCell";
    static constexpr double kSectionHeaderHeight = 40;
    static constexpr double kSectionHeaderInset = 15;
    static constexpr double kSectionHeaderFontSize = 17;
    static constexpr double kRowHeight = 62;

    // The fixed texts.
    static QString menuTitle();
    static QString showIdsTitle();
    static QString hideIdsTitle();
    static QString uploadedText();
    static QString uploadFailedText();
    static QString testAlertDescription();

    explicit DeveloperViewController(QWidget* parent = nullptr);

    toolkit::TableView* tableView() const { return tableView_; }
    const std::vector<DevSection>& devSection() const { return devSection_; }
    const QString& identifier() const { return identifier_; }
    const QString& idTitle() const { return idTitle_; }
    // The row selected last.
    std::optional<toolkit::IndexPath> indexPath() const { return indexPath_; }

    // The bar, the cell class, the switch's title and the sections.
    virtual void configureMenu();
    virtual void buildSections();
    // A white header as wide as the table, 40 points high, with the title in bold 17.
    virtual toolkit::CollectionReusableView* makeSectionHeader(const QString& title);
    // Runs the entry at `path` (see above).
    virtual void performEntry(const toolkit::IndexPath& path);

    // The operations of the entries.
    virtual void showScreenshotsLibrary();
    virtual void showTrophiesScreen();
    virtual void openVrDescription();
    virtual void toggleCatalogueIds();
    virtual void resetFirstLaunch();
    virtual void resetStartTutorial();
    virtual void resetTutorialProject();
    // Starts the upload; its alert comes when the upload ends (at once when it cannot start).
    virtual void uploadCurrentProject();
    virtual void presentTestAlert(bool withTitle, bool withAction);
    virtual void presentTestConflictAlert();
    virtual void presentTestDeleteAlert();

    // The table's data and events.
    int numberOfSections(toolkit::CollectionView& view) override;
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    double heightForRow(toolkit::TableView& view, const toolkit::IndexPath& path) override;
    double heightForHeader(toolkit::TableView& view, int section) override;
    toolkit::CollectionReusableView* viewForHeader(toolkit::TableView& view, int section) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    // A screen pushed onto the menu's stack, in the style given.
    void pushScreen(toolkit::ViewController* screen, bool fullScreenCrossDissolve);
    void presentCloudAlert(const char* file, const char* className);

    toolkit::TableView* tableView_ = nullptr;
    std::vector<DevSection> devSection_;
    QString identifier_ = QString::fromLatin1(kCellIdentifier);
    QString idTitle_;
    std::optional<toolkit::IndexPath> indexPath_;
    // Where the identifier switch sits in devSection_.
    std::optional<toolkit::IndexPath> switchEntry_;
};

} // namespace shell
