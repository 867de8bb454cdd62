// The toolkit's sample of lists for the screenshot harness: a row of controls (a search
// bar, a segmented control, a switch and a slider; on a phone the search bar has a row of
// its own) over a grid of 1,000 generated cells (a coloured thumbnail and a name each)
// beside a table with titled sections, detail texts, a checkmark and disclosure chevrons.
#include <QBoxLayout>
#include <memory>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/CollectionViewDelegate.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {

namespace {

// Each identifier is used twice, once to register the cell factory in viewDidLoad() and once to
// dequeue in cellForItem(). Both uses must name the same constant, or the dequeue finds no
// factory.
const QString kGridCell = QStringLiteral("GalleryCell");
const QString kTableCell = QStringLiteral("SettingCell");
constexpr int kGridItems = 1000;

// A grid item: a thumbnail of its own colour over its name.
class GalleryCell : public CollectionViewCell {
    Q_OBJECT
public:
    // Both children are parented to the cell, which deletes them with itself. They get no geometry
    // here; resizeEvent() places them once the cell has a size.
    GalleryCell() {
        thumbnail_ = new StyledView(this);
        thumbnail_->setCornerRadius(8);
        name_ = new AttributedLabel(this);
        name_->setFont(Fonts::system(13));
        name_->setAlignment(Qt::AlignHCenter);
    }

    // A reused cell still shows its previous item, so both the colour and the name are set on
    // every call. The hue steps by 37 degrees around the circle: item 0 has hue 0, item 1 has 37,
    // and item 10 has 370 % 360 = 10. As 37 and 360 share no factor, a hue comes back only after
    // 360 items. The name counts from one, so item 0 reads "Item 1".
    void configure(int item) {
        thumbnail_->setBackgroundColor(QColor::fromHsv((item * 37) % 360, 110, 225));
        name_->setText(QStringLiteral("Item %1").arg(item + 1));
    }

    // The base class records the selection first, then the thumbnail shows it. The width of 0
    // matters as much as the 3: it takes the border off when a cell is deselected or reused for an
    // item that is not selected.
    void setSelected(bool selected) override {
        CollectionViewCell::setSelected(selected);
        thumbnail_->setBorder(NamedColors::named(NamedColors::kTint), selected ? 3 : 0);
    }

protected:
    // The thumbnail is a square as wide as the cell and the name gets the height that is left.
    // With the grid's 100 by 120 items that is a 100 by 100 thumbnail over a name 20 high, so the
    // item size must stay taller than it is wide.
    void resizeEvent(QResizeEvent* event) override {
        CollectionViewCell::resizeEvent(event);
        thumbnail_->setGeometry(0, 0, width(), width());
        name_->setGeometry(0, width(), width(), height() - width());
    }

private:
    StyledView* thumbnail_;
    AttributedLabel* name_;
};

// One object without state is both data source and delegate of the grid. It adds no delegate
// behaviour of its own, and everything a cell shows is computed from its item number.
class GridItems : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int numberOfItems(CollectionView&, int) override { return kGridItems; }
    CollectionViewCell* cellForItem(CollectionView& view, const IndexPath& path) override {
        auto* cell = view.dequeueCell<GalleryCell>(kGridCell, path);
        // A null from the dequeue is passed on to the view rather than configured.
        if (cell) cell->configure(path.item);
        return cell;
    }
};

// Settings-like rows: one checked choice among the units, disclosures to further screens.
class SettingRows : public TableViewDataSource, public TableViewDelegate {
public:
    // The trailing fields have defaults, so a row may be written with its text and detail alone
    // and then has no disclosure chevron.
    struct Row {
        QString text;
        QString detail;
        bool disclosure = false;
    };
    QList<QString> titles = {QStringLiteral("Units"), QStringLiteral("Display"), QStringLiteral("About")};
    // One inner list for each entry of titles, in the same order, since the section number indexes
    // both. A section added here without a title would get an empty header, because titles.value()
    // returns an empty string past the end.
    QList<QList<Row>> rows = {
        {{QStringLiteral("Metres"), {}},
         {QStringLiteral("Centimetres"), {}},
         {QStringLiteral("Feet and inches"), {}}},
        {{QStringLiteral("Grid"), QStringLiteral("On"), true},
         {QStringLiteral("Language"), QStringLiteral("English"), true},
         {QStringLiteral("Theme"), QStringLiteral("Light"), true}},
        {{QStringLiteral("Version"), QStringLiteral("1.0")}, {QStringLiteral("Licences"), {}, true}}};
    // The checked row of section 0. It is kept here and not in the cells, which are reused, so
    // cellForItem() can restore the checkmark on a row that scrolls back into view.
    int unit = 0;

    int numberOfSections(CollectionView&) override { return static_cast<int>(rows.size()); }
    int numberOfItems(CollectionView&, int section) override {
        return static_cast<int>(rows[section].size());
    }
    QString titleForHeader(TableView&, int section) override { return titles.value(section); }
    CollectionViewCell* cellForItem(CollectionView& view, const IndexPath& path) override {
        auto* cell = view.dequeueCell<TableViewCell>(kTableCell, path);
        if (!cell) return nullptr;
        const Row& row = rows[path.section][path.item];
        cell->setText(row.text);
        cell->setDetailText(row.detail);
        // Every path sets an accessory, None included, because a reused cell would otherwise keep
        // the checkmark or chevron of its former row. Section 0 ignores the row's disclosure flag
        // and goes by unit alone.
        if (path.section == 0)
            cell->setAccessory(path.item == unit ? TableViewCell::Accessory::Checkmark
                                                 : TableViewCell::Accessory::None);
        else
            cell->setAccessory(row.disclosure ? TableViewCell::Accessory::DisclosureIndicator
                                              : TableViewCell::Accessory::None);
        return cell;
    }
    void didSelectItem(CollectionView& view, const IndexPath& path) override {
        if (path.section == 0) {
            unit = path.item;
            // Moves the checkmark without reloading: choosing row 2 sets unit to 2, checks that
            // cell and clears rows 0 and 1. Cells out of view need nothing here, as cellForItem()
            // reads unit when they return. The cast below holds because this table registers only
            // TableViewCell.
            for (CollectionViewCell* cell : view.visibleCells())
                if (cell->indexPath().section == 0)
                    static_cast<TableViewCell*>(cell)->setAccessory(cell->indexPath().item == unit
                                                                        ? TableViewCell::Accessory::Checkmark
                                                                        : TableViewCell::Accessory::None);
        }
        // The selection is dropped in every section, so a row does not stay highlighted; in
        // section 0 the checkmark is what remains of the choice.
        view.deselectItem(path, true);
    }
};

// The views are given the addresses of items_ and settings_, so both are members and live as long
// as the screen does, not just for the length of viewDidLoad().
class CollectionGalleryScreen : public ViewController {
public:
    CollectionGalleryScreen() { setObjectName(QStringLiteral("CollectionGallery")); }

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("Collections"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // On a narrow screen the search bar has a row of its own, over the other controls.
        searchRow_ = new QHBoxLayout();
        searchRow_->setObjectName(QStringLiteral("searchRow"));
        searchRow_->setContentsMargins(16, 8, 16, 0);
        column->addLayout(searchRow_);
        auto* controls = new QHBoxLayout();
        controls->setObjectName(QStringLiteral("controlsRow"));
        controls->setContentsMargins(16, 8, 16, 8);
        controls->setSpacing(10);
        column->addLayout(controls);

        auto* search = new SearchBar(this);
        search->setObjectName(QStringLiteral("search"));
        search->setPlaceholder(QStringLiteral("Search items"));
        // The search bar starts in the controls' row, and placeRows() moves it when the screen is
        // narrow. Its stretch of 1 lets it take the width the other controls leave.
        controls->addWidget(search, 1);
        search_ = search;
        controls_ = controls;
        auto* view = new SegmentedControl(QStringList{QStringLiteral("All"), QStringLiteral("Recent")}, this);
        view->setObjectName(QStringLiteral("filter"));
        view->setSelectedIndex(0);
        controls->addWidget(view);
        auto* favourites = new Switch(this);
        favourites->setObjectName(QStringLiteral("favourites"));
        favourites->setOn(true);
        controls->addWidget(favourites);
        auto* size = new FloatSlider(Qt::Horizontal, this);
        size->setObjectName(QStringLiteral("thumbnailSize"));
        size->setValue(0.5f);
        size->setFixedWidth(90);
        controls->addWidget(size);

        auto* lists = new QBoxLayout(QBoxLayout::TopToBottom);
        lists->setSpacing(0);
        column->addLayout(lists, 1);

        auto* grid = new CollectionView(this);
        grid->setObjectName(QStringLiteral("grid"));
        FlowLayout& layout = grid->collectionLayout();
        layout.setItemSize(QSizeF(100, 120));
        layout.setSectionInsets(QMarginsF(12, 12, 12, 12));
        layout.setLineSpacing(10);
        layout.setItemSpacing(10);
        // The factory is registered before the data source is set, so it is in place by the time
        // cellForItem() can be asked for a cell.
        grid->registerCell(kGridCell, [] { return new GalleryCell(); });
        grid->setDataSource(&items_);
        grid->setDelegate(&items_);
        grid->setAllowsMultipleSelection(true);
        grid->selectItem(IndexPath{0, 1}, false);
        // The stretches of 3 here and 2 for the table share out the space along whichever way the
        // layout runs: of 1,000 points, about 600 go to the grid and 400 to the table.
        lists->addWidget(grid, 3);

        auto* table = new TableView(this);
        table->setObjectName(QStringLiteral("table"));
        table->registerCell(kTableCell, [] { return new TableViewCell(); });
        table->setDataSource(&settings_);
        table->setDelegate(&settings_);
        lists->addWidget(table, 2);
        // Set last, because placeRows() takes a non-null lists_ as the sign that the rows and the
        // search bar exist too.
        lists_ = lists;
    }

    void resizeEvent(QResizeEvent* event) override {
        ViewController::resizeEvent(event);
        placeRows();
    }

    // Places the rows again on show, which covers a resize that came before viewDidLoad(), when
    // placeRows() had nothing to arrange.
    void showEvent(QShowEvent* event) override {
        ViewController::showEvent(event);
        placeRows();
    }

private:
    static constexpr int kWideWidth = 700;

    // Where there is room: the lists side by side and the search bar in the controls' row;
    // on a phone, the lists one over the other and the search bar in a row of its own.
    void placeRows() {
        // A resize can arrive before the view is loaded.
        if (!lists_) return;
        // The limit itself counts as wide: 700 puts the lists side by side, 699 stacks them.
        const bool wide = width() >= kWideWidth;
        const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (lists_->direction() != direction) lists_->setDirection(direction);
        QBoxLayout* searchIn = wide ? controls_ : searchRow_;
        // The search bar is already in the right row, as on most resizes. Going on would take it
        // out and put it back for nothing.
        if (searchIn->indexOf(search_) >= 0) return;
        (wide ? searchRow_ : controls_)->removeWidget(search_);
        // It has left the other row by now, so it is managed by one layout at a time. Index 0 puts
        // it ahead of the segmented control, and the stretch is given again because it belongs to
        // the layout's entry, not to the widget.
        searchIn->insertWidget(0, search_, 1);
    }

    GridItems items_;
    SettingRows settings_;
    QBoxLayout* lists_ = nullptr;
    QBoxLayout* searchRow_ = nullptr;
    QBoxLayout* controls_ = nullptr;
    QWidget* search_ = nullptr;
};

void buildCollectionGallery(Window& window) {
    window.setRootViewController(new NavigationController(new CollectionGalleryScreen()));
}

// Constructing this object at namespace scope registers the builder under its name during static
// initialisation, so no other code has to call buildCollectionGallery() directly.
const ScreenRegistry::SampleRegistration kCollectionGallery(QStringLiteral("CollectionGallery"),
                                                            buildCollectionGallery);

} // namespace

} // namespace toolkit

#include "CollectionGallery.moc"
