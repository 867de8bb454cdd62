/*
 * Reads the current project's materials and rooms through the project manager, decodes them into
 * records and serves them as rows of a single table. The state metreType_ decides what a section
 * number means, so each change of it is followed by a reload of the table. It is empty until
 * viewWillAppear sets it, and until then the table is told it has no sections. cellForItem passes
 * each row to materialRow, roomRow or areaRow, which take reusable cells and fill them. What the
 * arrows of a quantity row choose comes back through rememberOption into options_, and materialRow
 * reads it from there the next time that row is built.
 */
#include "GUI/EditorPanels/MetreViewController.h"

#include <QJsonDocument>
#include <QVBoxLayout>
#include <iostream>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/EditorPanels/MaterialCell.h"
#include "GUI/EditorPanels/MetreCell.h"
#include "GUI/EditorPanels/RoomCell.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"

namespace editorpanels {

namespace {

// Constructed during static initialisation, so the screen can be created by its name without the
// caller knowing this class.
const toolkit::ScreenRegistry::Registration
    kQuantitiesScreen(QString::fromLatin1(MetreViewController::kScreenName), {},
                      []() -> toolkit::ViewController* { return new MetreViewController(); });

constexpr int kMetreMargin = 12;
constexpr int kMetreFooterPoints = 13;

// The project manager the screens use: the projects menu's, else the core's own.
bindings::ProjectManager* quantitiesProjectManager() {
    shell::AppGlobals& globals = shell::AppGlobals::shared();
    if (globals.projectManager) return globals.projectManager;
    // The result is null when there is neither a shared manager nor an app, so callers test it
    // before use.
    return globals.app() ? &globals.app()->getProjectManager() : nullptr;
}

// A plain empty row, for a row the tables do not have.
toolkit::CollectionViewCell* emptyQuantityRow() {
    // Created directly and not taken from the table's reusable cells, so it needs no registered
    // identifier and works even when dequeuing gives nothing.
    auto* cell = new toolkit::TableViewCell();
    cell->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
    return cell;
}

void traceQuantities(const QString& line) {
    // std::endl flushes, so the line is written out at once.
    std::cout << line.toStdString() << std::endl;
}

} // namespace

MetreViewController::MetreViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QString::fromLatin1(kScreenName));
}

MetreViewController::~MetreViewController() = default;

QString MetreViewController::projectName() {
    bindings::ProjectManager* manager = quantitiesProjectManager();
    if (!manager) return {};
    const std::optional<bindings::Project> project = manager->getCurrentProject();
    return project ? QString::fromStdString(project->getName()) : QString();
}

void MetreViewController::viewDidLoad() {
    // Without this, Qt would not paint the palette's window colour behind a child widget.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    segmentedControl_ = new toolkit::SegmentedControl(this);
    segmentedControl_->setObjectName(QStringLiteral("segmentedControl"));
    segmentedControl_->addSegment(toolkit::Texts::get(kMaterialsTabTitle));
    segmentedControl_->addSegment(toolkit::Texts::get(kRoomsTabTitle));
    segmentedControl_->setSelectedIndex(0);

    tableView_ = new toolkit::TableView(this);
    tableView_->setObjectName(QStringLiteral("tableView"));
    tableView_->registerCell(QString::fromLatin1(MaterialCell::kIdentifier),
                             [] { return new MaterialCell(); });
    tableView_->registerCell(QString::fromLatin1(RoomCell::kIdentifier), [] { return new RoomCell(); });
    // The signal is connected where the cell is created, not where it is dequeued. A cell reused
    // many times therefore has one connection and reports each click once. Having the screen as
    // context ends the connection when the screen is destroyed.
    tableView_->registerCell(QString::fromLatin1(MetreCell::kIdentifier), [this] {
        auto* cell = new MetreCell();
        connect(cell, &MetreCell::clickCptChanged, this,
                [this, cell](int option) { rememberOption(*cell, option); });
        return cell;
    });

    footerLabel_ = new toolkit::AttributedLabel(this);
    footerLabel_->setObjectName(QStringLiteral("footerLabel"));
    footerLabel_->setFont(toolkit::Fonts::system(kMetreFooterPoints));
    footerLabel_->setTextColor(toolkit::StandardColors::darkGray.toQColor());
    footerLabel_->setNumberOfLines(0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kMetreMargin, 0, kMetreMargin);
    column->setSpacing(kMetreMargin);
    auto* segments = new QHBoxLayout();
    segments->setContentsMargins(kMetreMargin, 0, kMetreMargin, 0);
    segments->addWidget(segmentedControl_);
    column->addLayout(segments);
    // The stretch of 1 gives the table the height that the segments and the footer leave.
    column->addWidget(tableView_, 1);
    auto* footer = new QHBoxLayout();
    footer->setContentsMargins(kMetreMargin, 0, kMetreMargin, 0);
    footer->addWidget(footerLabel_);
    column->addLayout(footer);

    // Both lists are filled before the table gets its data source, so the first questions it asks
    // are answered from complete lists.
    loadMaterials();
    loadRooms();
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
}

void MetreViewController::viewWillAppear(bool animated) {
    toolkit::ViewController::viewWillAppear(animated);
    footerLabel_->setText(QString());

    const QColor white(Qt::white);
    setTitle(projectName());
    shell::configureNavigationBar(*this, title(), toolkit::Palette::vmraMainColor().toQColor(), white, false);
    shell::setDismissButton(*this, white, QString());

    metreType_ = MetreType::material;

    shell::applyColors(*segmentedControl_, toolkit::Palette::vmraThirdColor().toQColor(),
                       toolkit::Palette::vmraMainColor().toQColor());
    // Read before the segments are rebuilt so that the same one can be selected afterwards; no
    // selection becomes the first segment.
    const int selected = segmentedControl_->selectedIndex();
    segmentedControl_->removeAllSegments();
    segmentedControl_->addSegment(toolkit::Texts::get(kMaterialsTabTitle));
    segmentedControl_->addSegment(toolkit::Texts::get(kRoomsTabTitle));
    segmentedControl_->setSelectedIndex(selected == toolkit::SegmentedControl::kNoSegment ? 0 : selected);
    // This method runs each time the screen appears. The unique connection keeps a second
    // appearance from adding a second call per click, and it works only with a member function,
    // not with a lambda.
    connect(segmentedControl_, &toolkit::SegmentedControl::selectionChanged, this,
            &MetreViewController::segmentedControlTouched, Qt::UniqueConnection);

    // Hidden before the reload, because building a paint's quantity row shows the footer again. In
    // the opposite order the tip could be hidden just after it was set.
    footerLabel_->hide();
    tableView_->reloadData();
}

// ---- The lists

void MetreViewController::loadMaterials() {
    bindings::ProjectManager* manager = quantitiesProjectManager();
    // Without a manager the list stays as it was, which is empty on the first load.
    if (!manager) return;
    const QByteArray json = QJsonDocument(materialsJson(manager->getCurrentProjectMaterialsSurfaces()))
                                .toJson(QJsonDocument::Indented);
    DecodedList<MaterialSurface> decoded = decodeMaterials(json);
    // An error is only traced. The decoded records are taken either way, so the list always
    // matches the latest decoding.
    if (decoded.error) traceQuantities(*decoded.error);
    materials_ = std::move(decoded.records);
}

void MetreViewController::loadRooms() {
    bindings::ProjectManager* manager = quantitiesProjectManager();
    if (!manager) return;
    const QByteArray json =
        QJsonDocument(roomsJson(manager->getCurrentProjectRoomsSurfaces())).toJson(QJsonDocument::Indented);
    // The prefix holds accented letters, hence fromUtf8 where plain ASCII names use fromLatin1.
    // The whole rooms text is written on each load, before decoding, so it can be read even when
    // decoding fails.
    traceQuantities(QString::fromUtf8(kRoomsTrace) + QString::fromUtf8(json));
    DecodedList<RoomSurface> decoded = decodeRooms(json);
    if (decoded.error) traceQuantities(*decoded.error);
    rooms_ = std::move(decoded.records);
}

// ---- Actions

void MetreViewController::segmentedControlTouched() {
    // An index other than 0 or 1 leaves the current list in place and only refreshes the title and
    // the table.
    if (segmentedControl_->selectedIndex() == 1) {
        metreType_ = MetreType::room;
    } else if (segmentedControl_->selectedIndex() == 0) {
        metreType_ = MetreType::material;
        // Going from a room's detail to the materials by this control does not pass through
        // performBackRoom, so the dismiss button is set here too.
        shell::setDismissButton(*this, QColor(Qt::white), QString());
    }
    // The detail replaces the title with the room's name, so the project's name is put back.
    setTitle(projectName());
    tableView_->reloadData();
}

// The fields room_, roomMaterials_ and roomIndex_ keep their last values. They are read for the
// table only in the detail, and didSelectItem fills them again before it opens the next one.
void MetreViewController::performBackRoom() {
    metreType_ = MetreType::room;
    setTitle(projectName());
    shell::setDismissButton(*this, QColor(Qt::white), QString());
    tableView_->reloadData();
}

void MetreViewController::didSelectItem(toolkit::CollectionView&, const toolkit::IndexPath& path) {
    // Only the name row of a room, item 0, opens the detail; clicks on its area rows and in the
    // other two lists do nothing.
    if (metreType_ != MetreType::room || path.item != 0) return;
    if (path.section < 0 || path.section >= static_cast<int>(rooms_.size())) return;
    // The index, the room and its materials are all set before the reload below, since the
    // detail's sections and option keys are built from them. A room without a materials list gets
    // an empty one, and its detail then shows just the three areas.
    roomIndex_ = path.section;
    room_ = rooms_[static_cast<size_t>(path.section)];
    roomMaterials_ = room_->materials.value_or(std::vector<MaterialSurface>());
    setTitle(room_->name.value_or(QString()));
    metreType_ = MetreType::detail;
    tableView_->reloadData();
    toolkit::BarButtonItem* back = shell::addBarButton(
        *this, QString::fromLatin1(kBackImage), QColor(Qt::white), [this] { performBackRoom(); }, false,
        false, false);
    back->setObjectName(QStringLiteral("backRoomButton"));
}

// ---- The table

int MetreViewController::numberOfSections(toolkit::CollectionView&) {
    // No list has been chosen before the screen first appears, so there is nothing to show.
    if (!metreType_) return 0;
    switch (*metreType_) {
    case MetreType::material:
        return static_cast<int>(materials_.size());
    case MetreType::room:
        return static_cast<int>(rooms_.size());
    case MetreType::detail:
        // Section 0 holds the room's areas and the materials follow it: two materials make three
        // sections.
        return 1 + static_cast<int>(roomMaterials_.size());
    }
    return 0;
}

int MetreViewController::numberOfItems(toolkit::CollectionView&, int) {
    if (!metreType_) return 0;
    // The detail shares the count of 3 with the materials list. It fits both its area section
    // (floor, ceiling, walls) and its material sections, so a row added to one kind changes the
    // other as well.
    return *metreType_ == MetreType::room ? kRoomRows : kMaterialRows;
}

// In the detail, section numbers are one ahead of the vector, because section 0 is the areas:
// section 2 gives roomMaterials_[1]. The pointer refers into the vector and must not be kept once
// the list is replaced. An empty metreType_ equals neither case and gives null.
const MaterialSurface* MetreViewController::materialOfSection(int section) const {
    if (metreType_ == MetreType::material && section >= 0 && section < static_cast<int>(materials_.size()))
        return &materials_[static_cast<size_t>(section)];
    if (metreType_ == MetreType::detail && section >= 1 && section <= static_cast<int>(roomMaterials_.size()))
        return &roomMaterials_[static_cast<size_t>(section - 1)];
    return nullptr;
}

toolkit::CollectionViewCell* MetreViewController::cellForItem(toolkit::CollectionView& view,
                                                              const toolkit::IndexPath& path) {
    auto* table = qobject_cast<toolkit::TableView*>(&view);
    if (!table || !metreType_) return emptyQuantityRow();
    // Material sections of both the materials list and the detail are handled here, which leaves
    // the rooms and the detail's section 0 for the tests below.
    if (const MaterialSurface* material = materialOfSection(path.section))
        return materialRow(*table, path, *material);
    if (*metreType_ == MetreType::room && path.section >= 0 && path.section < static_cast<int>(rooms_.size()))
        return roomRow(*table, path, rooms_[static_cast<size_t>(path.section)]);
    if (*metreType_ == MetreType::detail && path.section == 0 && room_) {
        switch (path.item) {
        case 0:
            return areaRow(*table, path, kFloorHeader, room_->surface);
        case 1:
            return areaRow(*table, path, kCeilingHeader, room_->ceilingSurface);
        case 2:
            return areaRow(*table, path, kWallsHeader, room_->wallSurface);
        default:
            break;
        }
    }
    return emptyQuantityRow();
}

toolkit::CollectionViewCell* MetreViewController::materialRow(toolkit::TableView& table,
                                                              const toolkit::IndexPath& path,
                                                              const MaterialSurface& material) {
    switch (path.item) {
    case 0: {
        auto* cell = table.dequeueCell<MaterialCell>(QString::fromLatin1(MaterialCell::kIdentifier), path);
        if (!cell) return emptyQuantityRow();
        cell->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
        cell->configure(material);
        return cell;
    }
    case 1:
        return areaRow(table, path, kSurfaceHeader, material.surface);
    case kQuantityRow: {
        MetreCell* cell = metreCell(table, path);
        if (!cell) return emptyQuantityRow();
        // A row whose arrows were never used has no entry and starts at option 0. Setting the
        // option even then clears what a reused cell kept from another row, and it must happen
        // before configureQuantity, which computes the text from it.
        const auto option = options_.find(optionKey(path.section));
        cell->setClickCpt(option == options_.end() ? 0 : option->second);
        cell->configureQuantity(kQuantityHeader, material);
        return cell;
    }
    default:
        return emptyQuantityRow();
    }
}

toolkit::CollectionViewCell* MetreViewController::areaRow(toolkit::TableView& table,
                                                          const toolkit::IndexPath& path,
                                                          toolkit::TextKey title,
                                                          const std::optional<double>& value) {
    MetreCell* cell = metreCell(table, path);
    if (!cell) return emptyQuantityRow();
    // A missing area is shown as 0, not left blank.
    cell->configureSurface(title, value.value_or(0.0));
    return cell;
}

// The name takes item 0, so the areas sit one row lower than in the detail: the floor is item 1
// here and item 0 there.
toolkit::CollectionViewCell* MetreViewController::roomRow(toolkit::TableView& table,
                                                          const toolkit::IndexPath& path,
                                                          const RoomSurface& room) {
    switch (path.item) {
    case 0: {
        auto* cell = table.dequeueCell<RoomCell>(QString::fromLatin1(RoomCell::kIdentifier), path);
        if (!cell) return emptyQuantityRow();
        cell->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
        cell->nameLabel()->setText(room.name.value_or(QString()));
        return cell;
    }
    case 1:
        return areaRow(table, path, kFloorHeader, room.surface);
    case 2:
        return areaRow(table, path, kCeilingHeader, room.ceilingSurface);
    case 3:
        return areaRow(table, path, kWallsHeader, room.wallSurface);
    default:
        return emptyQuantityRow();
    }
}

MetreCell* MetreViewController::metreCell(toolkit::TableView& table, const toolkit::IndexPath& path) {
    auto* cell = table.dequeueCell<MetreCell>(QString::fromLatin1(MetreCell::kIdentifier), path);
    if (!cell) return nullptr;
    cell->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
    // Set before the caller configures the cell, because a paint's quantity row reaches the footer
    // through this pointer.
    cell->setMetreViewController(this);
    return cell;
}

// The same material can have one option in the materials list and another in each room. Section 1
// gives {material, -1, 1} in the list and {detail, 2, 1} in the room at index 2. The key is a
// position, not a material, so options stay with their section number if a list is replaced while
// the screen lives.
MetreViewController::OptionKey MetreViewController::optionKey(int section) const {
    const MetreType list = metreType_.value_or(MetreType::material);
    return {list, list == MetreType::detail ? roomIndex_ : -1, section};
}

void MetreViewController::rememberOption(const MetreCell& cell, int option) {
    // The section is read from the cell at the time of the click, since a reused cell may have
    // moved since it was created.
    options_[optionKey(cell.indexPath().section)] = option;
}

double MetreViewController::heightForRow(toolkit::TableView&, const toolkit::IndexPath& path) {
    // Item 2 alone is not enough: it is also the ceiling row of a room and the walls row of the
    // detail's first section. Those sections have no material, so they keep the normal height.
    const bool quantityRow = path.item == kQuantityRow && materialOfSection(path.section) != nullptr;
    if (quantityRow && toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::CR)
        return kTallQuantityRowHeight;
    return kRowHeight;
}

// Sections have no header or footer; their titles are ordinary rows.
double MetreViewController::heightForHeader(toolkit::TableView&, int) {
    return 0;
}

double MetreViewController::heightForFooter(toolkit::TableView&, int) {
    return 0;
}

} // namespace editorpanels
