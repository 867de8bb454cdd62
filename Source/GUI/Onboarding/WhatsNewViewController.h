#pragma once
// The what's-new screen: the novelties of this version, one row each (NewsCell, 120
// points high, in the order of their keys), under a search bar that filters nothing
// (Return only hides the keyboard, cancel reloads the same rows). It stands in the app's
// tab bar, inside the navigation stack registered under kFile with the identifier kFile;
// kFile alone gives the screen itself.
//
// Each appearance counts once towards the trophy "quoi_de_neuf" and then hides the badge:
// it writes the diagnostic line "UserSettings.isBadgeHidden: " with the setting as it was,
// and, inside a tab bar, stores the setting as true and clears the badge of the tab that
// holds this screen (whatever its place in the bar). Outside a tab bar nothing is stored.
// The profile button is the left bar item, made again at each appearance and change of
// size. Main thread.

#include <QString>
#include <QStringList>

#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class SearchBar;
class TableView;
} // namespace toolkit

namespace onboarding {

class WhatsNewViewController : public toolkit::ViewController,
                               public toolkit::TableViewDataSource,
                               public toolkit::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kFile = "WhatsNewViewController";
    static constexpr toolkit::TextKey kTitle{"MENU_BAR_NEWS_BUTTON_TITLE"};
    static constexpr const char* kTrophy = "quoi_de_neuf";
    static constexpr const char* kBadgeLine = "UserSettings.isBadgeHidden: ";
    static constexpr double kRowHeight = 120;
    static constexpr double kSearchMargin = 8;

    explicit WhatsNewViewController(QWidget* parent = nullptr);

    toolkit::TableView* tableView() const { return tableView_; }
    toolkit::SearchBar* searchBar() const { return searchBar_; }
    // The keys of the rows, in display order.
    const QStringList& keys() const { return keys_; }

    // The bar: the title, the main colour behind white, no large title.
    virtual void setupNavigationBar();
    // The diagnostic line, then, inside a tab bar, the setting stored and this tab's badge
    // cleared.
    virtual void hideBadge();
    // Every key of the news table, sorted.
    virtual void loadKeys();

    // Table.
    int numberOfSections(toolkit::CollectionView& view) override;
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    double heightForRow(toolkit::TableView& view, const toolkit::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size) override;

private:
    toolkit::TableView* tableView_ = nullptr;
    toolkit::SearchBar* searchBar_ = nullptr;
    QStringList keys_;
};

} // namespace onboarding
