// The quantities screen over the recording bridge, presented in a navigation stack as the
// shell presents it, with the two lists scripted: what each list and a room's detail
// show, the title and the bar buttons, the rows' heights by size class, the paint tip in
// the footer, the options kept per row, and the lists that cannot be read.
#include "GUI/EditorPanels/MetreViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GUI/AppShell/Navigation.h"
#include "GUI/Bindings/Testing/FakeProject.h"
#include "GUI/EditorPanels/MaterialCell.h"
#include "GUI/EditorPanels/MetreCell.h"
#include "GUI/EditorPanels/RoomCell.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editorpanels {
namespace {

using bindings::MaterialQuantity;
using bindings::RoomQuantity;
using toolkit::IndexPath;
using toolkit::testing::tap;

// Sets no rolls, so the lists built from it are for materials bought by area or shown by area.
MaterialQuantity metreQuantity(const std::string& name, const std::string& category, float surface) {
    MaterialQuantity material;
    material.name = name;
    material.category = category;
    material.surface = surface;
    material.overlayColor = {255, 255, 255};
    return material;
}

// The ceiling repeats the floor's area and the walls are fixed at 30, so the three area rows of a
// room can be foretold from the floor alone.
RoomQuantity metreRoom(const std::string& name, float floor, std::vector<MaterialQuantity> materials) {
    RoomQuantity room;
    room.name = name;
    room.surface = floor;
    room.ceilingSurface = floor;
    room.wallSurface = 30.0f;
    room.materials = std::move(materials);
    return room;
}

class MetreViewControllerTest : public testing::RecordingBridge {
protected:
    // The base set-up comes first because manager() reaches into the core it prepares. The project
    // is in place before any test presents the screen, and a test without one resets the answer.
    void SetUp() override {
        RecordingBridge::SetUp();
        project_ = bindings::testing::FakeProject::make("uuid-1", "Maison");
        manager().answers.currentProject = project_->project();
    }

    // Tests script the lists through this reference before calling present(), so that they are in
    // place when the screen opens.
    bindings::testing::RecordingProjectManager& manager() { return core().projectManager; }

    // The screen presented by the shell over a root screen in a window of `size`.
    MetreViewController* present(QSize size = QSize(400, 900)) {
        root_ = new toolkit::ViewController();
        window(size, root_);
        // Goes through the shell's own entry point, so the navigation stack and the title are
        // those of the real path and not built by the test.
        shell::presentQuantities(*root_);
        settle();
        auto* navigation = qobject_cast<toolkit::NavigationController*>(root_->presentedViewController());
        EXPECT_NE(navigation, nullptr);
        // Null tells the caller that the screen did not come up; the tests wrap the call in
        // ASSERT_TRUE to stop there.
        if (!navigation) return nullptr;
        screen_ = qobject_cast<MetreViewController*>(navigation->topViewController());
        EXPECT_NE(screen_, nullptr);
        return screen_;
    }

    toolkit::CollectionViewCell* row(int section, int item) {
        toolkit::TableView* table = screen_->tableView();
        // Cells exist only after a layout, so a pending one is done first. The result can be null
        // for a row that has no cell on screen.
        toolkit::layoutIfNeeded(table);
        return table->visibleCell(IndexPath{section, item});
    }
    // Null also when the row holds another kind of cell, so a test can check the kind and the
    // content with one call.
    template <typename Cell> Cell* rowAs(int section, int item) {
        return qobject_cast<Cell*>(row(section, item));
    }
    void click(int section, int item) {
        toolkit::CollectionViewCell* cell = row(section, item);
        // An assertion in a helper leaves the helper only, so the test goes on after a missing row
        // and its later checks fail too.
        ASSERT_NE(cell, nullptr) << section << " " << item;
        tap(cell);
        settle();
    }
    void chooseSegment(int index) {
        toolkit::SegmentedControl* control = screen_->segmentedControl();
        // Taps the middle of the segment in the control's own coordinates, so the change goes
        // through a real click and not a setter.
        tap(control, control->segmentRect(index).center().toPoint());
        settle();
    }
    // One entry per section, holding its number of rows: a material takes three rows, a room in
    // the list four. An empty result means no sections at all.
    std::vector<int> sectionSizes() {
        toolkit::TableView* table = screen_->tableView();
        toolkit::layoutIfNeeded(table);
        std::vector<int> sizes;
        for (int section = 0; section < table->numberOfSections(); ++section)
            sizes.push_back(table->numberOfItems(section));
        return sizes;
    }
    toolkit::BarButtonItem* leftItem() { return screen_->navigationItem().leftItem(); }
    // The title the navigation bar shows.
    QString shownTitle() { return screen_->navigationItem().title(); }
    // The close button is told from the back button by its symbol; both sit in the same left place
    // of the bar.
    bool closeButtonShown() {
        toolkit::BarButtonItem* item = leftItem();
        return item && item->isSymbol() && item->imageName() == QLatin1String(shell::kCloseSymbol);
    }

    // Shared with the scripted answer for as long as the test runs.
    std::shared_ptr<bindings::testing::FakeProject> project_;
    toolkit::ViewController* root_ = nullptr;
    MetreViewController* screen_ = nullptr;
};

TEST_F(MetreViewControllerTest, TheShellPresentsItWithTheProjectsNameAndTheMaterials) {
    manager().answers.materials = {metreQuantity("blanc_001", "Peintures", 25.0f),
                                   metreQuantity("pierre", "Pierres", 4.2f)};
    ASSERT_TRUE(present());
    EXPECT_EQ(shownTitle(), QStringLiteral("Maison"));
    EXPECT_TRUE(closeButtonShown());
    EXPECT_EQ(screen_->metreType(), MetreType::material);
    EXPECT_EQ(screen_->segmentedControl()->titleAt(0), QStringLiteral("Materials"));
    EXPECT_EQ(screen_->segmentedControl()->titleAt(1), QStringLiteral("Rooms"));
    // Three rows per material: its head, its area and what to buy.
    EXPECT_EQ(sectionSizes(), (std::vector<int>{3, 3}));

    ASSERT_NE(rowAs<MaterialCell>(0, 0), nullptr);
    EXPECT_EQ(rowAs<MaterialCell>(0, 0)->materialNameLabel()->text(), QStringLiteral("- blanc_001"));
    MetreCell* area = rowAs<MetreCell>(0, 1);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->infoLabel()->text(), QStringLiteral("Area"));
    EXPECT_EQ(area->surfaceLabel()->text(), QStringLiteral("25 m²"));
    MetreCell* toBuy = rowAs<MetreCell>(0, 2);
    ASSERT_NE(toBuy, nullptr);
    // One coat over 25 m² needs 2.5 litres, rounded up to 3.
    EXPECT_EQ(toBuy->quantityLabel()->text(), QStringLiteral("1 coat(s): 3 L *"));
    // The rules do not know this category, so its third row falls back to the area, 4.2 rounded up
    // to 5.
    EXPECT_EQ(rowAs<MetreCell>(1, 2)->surfaceLabel()->text(), QStringLiteral("5 m²"));
    // The paint's row shows the tip.
    EXPECT_TRUE(screen_->footerLabel()->isVisible());
    EXPECT_EQ(screen_->footerLabel()->text(), QStringLiteral("* One litre covers about 10 m²/L"));
}

TEST_F(MetreViewControllerTest, AnEmptyProjectShowsEmptyListsAndNoFooter) {
    ASSERT_TRUE(present());
    EXPECT_TRUE(sectionSizes().empty());
    chooseSegment(1);
    EXPECT_EQ(screen_->metreType(), MetreType::room);
    EXPECT_TRUE(sectionSizes().empty());
    EXPECT_EQ(shownTitle(), QStringLiteral("Maison"));
    // No paint row was ever shown, so there is no tip to carry into either list.
    EXPECT_FALSE(screen_->footerLabel()->isVisible());
    EXPECT_TRUE(screen_->footerLabel()->text().isEmpty());
}

TEST_F(MetreViewControllerTest, WithoutACurrentProjectTheTitleIsEmpty) {
    // Only the title depends on the project here; the screen must still open without one.
    manager().answers.currentProject.reset();
    ASSERT_TRUE(present());
    EXPECT_TRUE(shownTitle().isEmpty());
}

TEST_F(MetreViewControllerTest, ARoomsNameOpensItsDetailAndTheBackButtonReturns) {
    RoomQuantity bare = metreRoom("Hall", 6.5f, {});
    RoomQuantity kitchen = metreRoom("Kitchen", 12.0f, {metreQuantity("carrelage", "Carrelage", 12.0f)});
    manager().answers.rooms = {kitchen, bare};
    ASSERT_TRUE(present());
    chooseSegment(1);
    // A head and three areas for either room: the list takes no account of materials, which appear
    // in the detail alone.
    EXPECT_EQ(sectionSizes(), (std::vector<int>{4, 4}));
    EXPECT_EQ(rowAs<RoomCell>(0, 0)->nameLabel()->text(), QStringLiteral("Kitchen"));
    const char* titles[] = {"Floor", "Ceiling", "Walls"};
    const char* areas[] = {"12 m²", "12 m²", "30 m²"};
    // Starts at 1 because row 0 is the room's head, while the expected texts count from 0.
    for (int item = 1; item <= 3; ++item) {
        EXPECT_EQ(rowAs<MetreCell>(0, item)->infoLabel()->text(), QLatin1String(titles[item - 1]));
        EXPECT_EQ(rowAs<MetreCell>(0, item)->surfaceLabel()->text(), QString::fromUtf8(areas[item - 1]));
    }

    click(0, 0);
    EXPECT_EQ(screen_->metreType(), MetreType::detail);
    EXPECT_EQ(shownTitle(), QStringLiteral("Kitchen"));
    // The detail has no head: its first section is the three areas, and each material follows with
    // its own section of three rows.
    EXPECT_EQ(sectionSizes(), (std::vector<int>{3, 3}));
    EXPECT_EQ(rowAs<MetreCell>(0, 0)->infoLabel()->text(), QStringLiteral("Floor"));
    // Twelve square metres of tiles plus a tenth are 13.2, rounded up to 14.
    EXPECT_EQ(rowAs<MetreCell>(1, 2)->quantityLabel()->text(), QStringLiteral("Straight laying: 14 m²"));
    ASSERT_NE(leftItem(), nullptr);
    ASSERT_NE(leftItem()->view(), nullptr);
    // The left button has changed from closing the screen to going back, and is recognised by the
    // image name given to its view.
    EXPECT_EQ(leftItem()->view()->objectName(), QLatin1String(MetreViewController::kBackImage));

    tap(leftItem()->view());
    settle();
    EXPECT_EQ(screen_->metreType(), MetreType::room);
    EXPECT_EQ(shownTitle(), QStringLiteral("Maison"));
    EXPECT_TRUE(closeButtonShown());

    // A room without materials: only its three areas.
    click(1, 0);
    EXPECT_EQ(shownTitle(), QStringLiteral("Hall"));
    EXPECT_EQ(sectionSizes(), (std::vector<int>{3}));
}

// Leaves the detail by the segmented control instead of the back button. Title and left button
// have to be restored on this path too, or the bar would still offer to go back to a room no
// longer shown.
TEST_F(MetreViewControllerTest, TheMaterialsSegmentLeavesTheDetailWithTheCloseButton) {
    manager().answers.materials = {metreQuantity("blanc_001", "Peintures", 25.0f)};
    manager().answers.rooms = {metreRoom("Kitchen", 12.0f, {})};
    ASSERT_TRUE(present());
    chooseSegment(1);
    click(0, 0);
    ASSERT_EQ(screen_->metreType(), MetreType::detail);
    chooseSegment(0);
    EXPECT_EQ(screen_->metreType(), MetreType::material);
    EXPECT_EQ(shownTitle(), QStringLiteral("Maison"));
    EXPECT_TRUE(closeButtonShown());
    EXPECT_EQ(sectionSizes(), (std::vector<int>{3}));
}

TEST_F(MetreViewControllerTest, ClicksOnOtherRowsChangeNothing) {
    manager().answers.materials = {metreQuantity("blanc_001", "Peintures", 25.0f)};
    RoomQuantity unnamed = metreRoom("", 6.0f, {});
    manager().answers.rooms = {metreRoom("Kitchen", 12.0f, {}), unnamed};
    ASSERT_TRUE(present());
    for (int item = 0; item < 3; ++item) click(0, item);
    EXPECT_EQ(screen_->metreType(), MetreType::material);
    chooseSegment(1);
    // The area rows under the head; row 0 is left out because it is the one that opens the detail.
    for (int item = 1; item < 4; ++item) click(0, item);
    EXPECT_EQ(screen_->metreType(), MetreType::room);
    // No room may be kept as chosen when a click did not open one.
    EXPECT_FALSE(screen_->room());
    EXPECT_TRUE(calls().empty()) << "the screen never changes the project";

    // A room the core gives no name: an empty head and, in its detail, no title.
    EXPECT_TRUE(rowAs<RoomCell>(1, 0)->nameLabel()->text().isEmpty());
    // The head opens the detail even with an empty name, so the click does not depend on there
    // being a text.
    click(1, 0);
    EXPECT_EQ(screen_->metreType(), MetreType::detail);
    EXPECT_TRUE(shownTitle().isEmpty());
}

// Only the third row of a material, the one with the quantity, grows, and only in the narrow and
// tall window. The rooms list has no such row and keeps its height everywhere.
TEST_F(MetreViewControllerTest, QuantityRowsAreTallerOnAnUprightPhoneOnly) {
    manager().answers.materials = {metreQuantity("blanc_001", "Peintures", 25.0f)};
    manager().answers.rooms = {metreRoom("Kitchen", 12.0f, {metreQuantity("blanc_001", "Peintures", 30.0f)})};
    const struct {
        const char* name;
        QSize window;
        double quantityRow;
    } cases[] = {
        {"upright phone (CR)", QSize(400, 800), MetreViewController::kTallQuantityRowHeight},
        {"tablet (RR)", QSize(1000, 800), MetreViewController::kRowHeight},
        {"phone on its side (CC)", QSize(600, 400), MetreViewController::kRowHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(present(c.window));
        toolkit::TableView& table = *screen_->tableView();
        // Asks the screen for the heights directly, row by row, so rows outside the visible part
        // are covered as well.
        const auto heights = [&](int section) {
            std::vector<double> out;
            for (int item = 0; item < table.numberOfItems(section); ++item)
                out.push_back(screen_->heightForRow(table, IndexPath{section, item}));
            return out;
        };
        const double row = MetreViewController::kRowHeight;
        toolkit::layoutIfNeeded(&table);
        EXPECT_EQ(heights(0), (std::vector<double>{row, row, c.quantityRow}));
        // Compares with the frame the table really gave the row, to half a point, since an answer
        // from heightForRow is of no use if the table does not apply it.
        EXPECT_NEAR(table.frameOfItem(IndexPath{0, 2})->height(), c.quantityRow, 0.5);
        chooseSegment(1);
        EXPECT_EQ(heights(0), (std::vector<double>{row, row, row, row}));
        click(0, 0);
        EXPECT_EQ(heights(0), (std::vector<double>{row, row, row}));
        // In the detail the quantity row is in the material's section, so the tall height must
        // follow the kind of row and not a fixed section.
        EXPECT_EQ(heights(1), (std::vector<double>{row, row, c.quantityRow}));
        // Takes the screen down without animation before the next case presents its own in a
        // window of another size.
        root_->dismiss(false);
        settle();
    }
}

TEST_F(MetreViewControllerTest, TheFooterKeepsThePaintTipInTheRoomsList) {
    manager().answers.materials = {metreQuantity("blanc_001", "Peintures", 25.0f)};
    manager().answers.rooms = {metreRoom("Kitchen", 12.0f, {})};
    ASSERT_TRUE(present());
    // Called for its effect: laying out the paint's row is what brings up the tip checked next.
    row(0, 2);
    ASSERT_TRUE(screen_->footerLabel()->isVisible());
    chooseSegment(1);
    // The rooms list shows no paint row, so the tip is kept from the materials list and not asked
    // for anew.
    EXPECT_TRUE(screen_->footerLabel()->isVisible());
    EXPECT_EQ(screen_->footerLabel()->text(), QStringLiteral("* One litre covers about 10 m²/L"));
}

// The table reuses a cell that left the screen for the row coming in: each quantity row
// starts from its own option, never from the one the cell showed before.
TEST_F(MetreViewControllerTest, AReusedCellShowsTheOptionOfItsOwnRow) {
    std::vector<MaterialQuantity> materials;
    materials.push_back(metreQuantity("blanc_001", "Peintures", 25.0f));
    // Twelve fillers of three rows each put the tiles far below the paint, so in a 500-point
    // window the two are never on screen together and cells have to be reused on the way.
    for (int i = 0; i < 12; ++i) materials.push_back(metreQuantity("pierre", "Pierres", 1.0f));
    materials.push_back(metreQuantity("carrelage", "Carrelage", 20.0f));
    manager().answers.materials = materials;
    ASSERT_TRUE(present(QSize(400, 500)));
    MetreCell* paint = rowAs<MetreCell>(0, 2);
    ASSERT_NE(paint, nullptr);
    tap(paint->rightButton());
    tap(paint->rightButton());
    // Two clicks lead to the third option: 3 times 2.5 is 7.5 litres, shown as 8.
    EXPECT_EQ(paint->quantityLabel()->text(), QStringLiteral("3 coat(s): 8 L *"));

    toolkit::TableView* table = screen_->tableView();
    const int last = static_cast<int>(materials.size()) - 1;
    // Down a few rows at a time, as a finger scrolls: the rows leaving hand their cells on,
    // each still holding the paint's option, to the rows coming in.
    std::set<MetreCell*> seen;
    MetreCell* tiles = nullptr;
    // The furthest the table can scroll: its content less what the window shows.
    const double end = table->contentSize().height() - table->viewport()->height();
    // The bound goes one step beyond the end so that the last pass, cut back to `end` by the min
    // below, still reaches the bottom. The loop stops as soon as the tiles' row has a cell.
    for (double at = 40; at <= end + 40 && !tiles; at += 40) {
        for (toolkit::CollectionViewCell* shown : table->visibleCells())
            if (auto* cell = qobject_cast<MetreCell*>(shown)) {
                // Plants the third option in every quantity cell on screen. Tiles have only two,
                // so a cell that kept it when handed on would be noticed.
                cell->setClickCpt(2);
                seen.insert(cell);
            }
        table->setContentOffset(QPointF(0, std::min(at, end)));
        settle();
        tiles = rowAs<MetreCell>(last, 2);
    }
    ASSERT_NE(tiles, nullptr);
    // Guards the test itself: with a newly made cell the next two checks would hold without saying
    // anything about reuse.
    ASSERT_TRUE(seen.count(tiles)) << "the tiles' row has a reused cell";
    // Twenty square metres plus a tenth, laid straight: the tiles' own first option, with nothing
    // left of the paint's.
    EXPECT_EQ(tiles->quantityLabel()->text(), QStringLiteral("Straight laying: 22 m²"));
    EXPECT_EQ(tiles->clickCpt(), 0);

    // Back at the top the paint's row is filled again, perhaps into another cell, so its option
    // must have been kept by row outside the cells.
    table->scrollToItem(IndexPath{0, 0}, toolkit::CollectionView::ScrollPosition::Top, false);
    settle();
    EXPECT_EQ(rowAs<MetreCell>(0, 2)->quantityLabel()->text(), QStringLiteral("3 coat(s): 8 L *"))
        << "the paint's own option comes back with it";
}

TEST_F(MetreViewControllerTest, AListThatCannotBeReadIsShownEmptyAndTraced) {
    manager().answers.materials = {metreQuantity("blanc_001", "Peintures", 25.0f)};
    manager().answers.rooms = {metreRoom("Kitchen", 12.0f, {})};
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(present());
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the trace's heading.
    EXPECT_EQ(out.rfind(MetreViewController::kRoomsTrace, 0), 0u) << out;
    EXPECT_NE(out.find("\"name\": \"Kitchen\""), std::string::npos) << "pretty-printed: " << out;
    // The rooms are read and traced when the screen opens, although the materials are the list
    // shown first.
    EXPECT_EQ(screen_->rooms().size(), 1u);

    // The typed lists always decode; a malformed text is what the decoder refuses.
    ::testing::internal::CaptureStdout();
    // The area is given as a text and not as a number. That one wrong field refuses the whole
    // list: an error and no records, rather than a room with its area missing.
    const DecodedList<RoomSurface> refused = decodeRooms(R"([{"materials": [{"surface": "9"}]}])");
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(refused.error);
    EXPECT_TRUE(refused.records.empty());
}

// Row numbers past the tables give plain empty rows.
TEST_F(MetreViewControllerTest, RowsOutsideTheTablesAreEmpty) {
    manager().answers.materials = {metreQuantity("blanc_001", "Peintures", 25.0f)};
    ASSERT_TRUE(present());
    toolkit::TableView& table = *screen_->tableView();
    // One past the material's three rows, a section beyond the single one, and a negative section.
    for (const IndexPath path : {IndexPath{0, 3}, IndexPath{5, 0}, IndexPath{-1, 0}}) {
        // Calls the screen directly, since the table would not ask for such rows. The cell then
        // belongs to no table, so the test deletes it.
        std::unique_ptr<toolkit::CollectionViewCell> cell(screen_->cellForItem(table, path));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(qobject_cast<MetreCell*>(cell.get()), nullptr);
        EXPECT_EQ(qobject_cast<MaterialCell*>(cell.get()), nullptr);
        // No identifier means that the cell was not made as one of the kinds the table reuses.
        EXPECT_TRUE(cell->reuseIdentifier().isEmpty());
    }
}

} // namespace
} // namespace editorpanels
