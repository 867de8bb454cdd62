#pragma once
// A list of help themes: one row per entry of items, each with a disclosure chevron and
// no selection look; choosing a row does nothing. Nothing in the application fills items,
// so wherever the screen shows, its list is empty. Registered by name so that a layout
// that names it finds it.
//
// Main thread.

#include <QStringList>

#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class TableView;
}

namespace onboarding {

class AllThemesViewController : public toolkit::ViewController,
                                public toolkit::TableViewDataSource,
                                public toolkit::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "AllThemesViewController";

    explicit AllThemesViewController(QWidget* parent = nullptr);
    ~AllThemesViewController() override;

    toolkit::TableView* tableView() const { return tableView_; }
    const QStringList& items() const { return items_; }
    void setItems(const QStringList& items);

    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    toolkit::TableView* tableView_ = nullptr;
    QStringList items_;
};

} // namespace onboarding
