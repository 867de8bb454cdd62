/*
 * Shows a list of strings in a table that fills the screen. The screen is the table's data source
 * and delegate: setItems() stores the strings, and the table asks for the count and the cells. The
 * table exists only after viewDidLoad(), so the other methods check for it.
 */
#include "GUI/Onboarding/AllThemesViewController.h"

#include <QVBoxLayout>

#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TableViewCell.h"

namespace onboarding {

namespace {

// Constructed during static initialisation, which registers the screen by name; the factory makes
// a new instance on each call.
const toolkit::ScreenRegistry::Registration
    kAllThemesRegistration(QString::fromLatin1(AllThemesViewController::kScreenName), QString(),
                           [] { return new AllThemesViewController(); });

} // namespace

AllThemesViewController::AllThemesViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kScreenName));
}

AllThemesViewController::~AllThemesViewController() {
    // The table goes with the view; it must not call back into a half-destroyed screen.
    if (tableView_) {
        // The table is a child widget, deleted by the QWidget base destructor after this class's
        // members are gone.
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void AllThemesViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    tableView_ = new toolkit::TableView(this);
    tableView_->setObjectName(QStringLiteral("tableView"));
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(tableView_);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
}

void AllThemesViewController::setItems(const QStringList& items) {
    items_ = items;
    // Before the view has loaded there is no table to reload; the stored items are then read once
    // it asks for them.
    if (tableView_) tableView_->reloadData();
}

int AllThemesViewController::numberOfItems(toolkit::CollectionView&, int) {
    return static_cast<int>(items_.size());
}

// A new cell for every row: the list is short and never reuses its rows.
toolkit::CollectionViewCell* AllThemesViewController::cellForItem(toolkit::CollectionView&,
                                                                  const toolkit::IndexPath& path) {
    auto* cell = new toolkit::TableViewCell();
    cell->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
    // value() gives an empty string for a row outside the list, where indexing would be invalid.
    cell->setText(items_.value(path.item));
    cell->setAccessory(toolkit::TableViewCell::Accessory::DisclosureIndicator);
    return cell;
}

void AllThemesViewController::didSelectItem(toolkit::CollectionView&, const toolkit::IndexPath&) {}

} // namespace onboarding
