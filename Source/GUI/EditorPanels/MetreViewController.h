#pragma once
// The quantities screen: for the project open in the editor, what to buy of each material
// and the areas of each room. One table shows, by `metreType`, the materials list (a
// section per material: its head, its area, what to buy), the rooms list (a section per
// room: its name, then its floor, ceiling and wall areas) or the detail of one room (its
// three areas, then a section per material used in it). A segmented control switches
// between the two lists; a click on a room's name opens its detail, whose back button
// returns to the rooms.
//
// The two lists are read once, when the view loads (loadMaterials, then loadRooms): the
// bridge's lists are written as JSON text and decoded into the quantity records; a list
// that cannot be decoded is traced on the standard output and shown empty. The screen
// never changes the project.
//
// Each quantity row keeps its own option (coats, laying) for as long as the screen lives,
// by list and section, so that a cell the table reuses for another material starts from
// that material's option.
//
// The footer shows the paint tip once a paint's quantity row has been shown, whichever
// list is displayed, until the screen is shown again.
//
// Registered as "MetreViewController"; the shell presents it in a navigation stack.
// Owned by whoever presents it; main thread.

#include <QPointer>
#include <QString>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "GUI/EditorPanels/EditorEnumerations.h"
#include "GUI/EditorPanels/QuantityRecords.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace editorpanels {

class MetreCell;

class MetreViewController : public toolkit::ViewController,
                            public toolkit::TableViewDataSource,
                            public toolkit::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "MetreViewController";
    static constexpr const char* kBackImage = "homebar_white_back_icon";
    static constexpr const char* kRoomsTrace = "Résultats getRoomsFromProject(): ";

    static constexpr toolkit::TextKey kMaterialsTabTitle{"METRE_MATERIALS_TAB_TITLE"};
    static constexpr toolkit::TextKey kRoomsTabTitle{"METRE_ROOMS_TAB_TITLE"};
    static constexpr toolkit::TextKey kSurfaceHeader{"METRE_RECAP_ARRAY_SURFACE_HEADER"};
    static constexpr toolkit::TextKey kQuantityHeader{"METRE_RECAP_ARRAY_QUANTITY_HEADER"};
    static constexpr toolkit::TextKey kFloorHeader{"METRE_ROOMS_ARRAY_FLOOR_HEADER"};
    static constexpr toolkit::TextKey kCeilingHeader{"METRE_ROOMS_ARRAY_CEILING_HEADER"};
    static constexpr toolkit::TextKey kWallsHeader{"METRE_ROOMS_ARRAY_WALLS_HEADER"};

    // Row heights: the quantity rows of a phone held upright are taller (two lines fit).
    static constexpr double kRowHeight = 43.67;
    static constexpr double kTallQuantityRowHeight = 70;
    static constexpr int kMaterialRows = 3;
    static constexpr int kRoomRows = 4;
    static constexpr int kQuantityRow = 2;

    explicit MetreViewController(QWidget* parent = nullptr);
    ~MetreViewController() override;

    // The outlets (null until the view is loaded).
    toolkit::TableView* tableView() const { return tableView_; }
    toolkit::SegmentedControl* segmentedControl() const { return segmentedControl_; }
    toolkit::AttributedLabel* footerLabel() const { return footerLabel_; }

    const std::vector<MaterialSurface>& materials() const { return materials_; }
    const std::vector<RoomSurface>& rooms() const { return rooms_; }
    std::optional<MetreType> metreType() const { return metreType_; }
    const std::vector<MaterialSurface>& roomMaterials() const { return roomMaterials_; }
    const std::optional<RoomSurface>& room() const { return room_; }

    // The two lists from the bridge (see above).
    void loadMaterials();
    void loadRooms();

    // The segmented control's value changed: the list of the selected segment.
    void segmentedControlTouched();
    // The detail's back button: the rooms list again.
    void performBackRoom();

    // The table's data and events.
    int numberOfSections(toolkit::CollectionView& view) override;
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;
    double heightForRow(toolkit::TableView& view, const toolkit::IndexPath& path) override;
    double heightForHeader(toolkit::TableView& view, int section) override;
    double heightForFooter(toolkit::TableView& view, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The project's name, "" without a project or a name.
    static QString projectName();
    // The material a material section shows, null for a section that shows none.
    const MaterialSurface* materialOfSection(int section) const;
    toolkit::CollectionViewCell* materialRow(toolkit::TableView& table, const toolkit::IndexPath& path,
                                             const MaterialSurface& material);
    toolkit::CollectionViewCell* areaRow(toolkit::TableView& table, const toolkit::IndexPath& path,
                                         toolkit::TextKey title, const std::optional<double>& value);
    toolkit::CollectionViewCell* roomRow(toolkit::TableView& table, const toolkit::IndexPath& path,
                                         const RoomSurface& room);
    MetreCell* metreCell(toolkit::TableView& table, const toolkit::IndexPath& path);
    void rememberOption(const MetreCell& cell, int option);
    // Where the option of a quantity row is kept: the list, the room of a detail (-1
    // otherwise) and the section.
    using OptionKey = std::tuple<MetreType, int, int>;
    OptionKey optionKey(int section) const;

    QPointer<toolkit::TableView> tableView_;
    QPointer<toolkit::SegmentedControl> segmentedControl_;
    QPointer<toolkit::AttributedLabel> footerLabel_;

    std::vector<MaterialSurface> materials_;
    std::vector<RoomSurface> rooms_;
    std::optional<MetreType> metreType_;
    std::vector<MaterialSurface> roomMaterials_;
    std::optional<RoomSurface> room_;
    // The rooms list's index of `room_`.
    int roomIndex_ = -1;
    std::map<OptionKey, int> options_;
};

} // namespace editorpanels
