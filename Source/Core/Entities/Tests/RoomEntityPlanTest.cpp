// The room in the plan: its label (when it shows, what it says, where it sits and how it
// keeps its size), the colours and highlights of its parts, and materials dragged onto it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Validity.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/RoomTestSupport.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace {

using core::RoomEntity;
using Color = math::Vector4<float>;
using Vec3 = math::Vector3<float>;

// The settings the room reads: units in metres, the shipped skin, and whether every room
// shows its name (a stored value a test sets).
class RoomSettings : public core::SettingsSource, public utilities::PropertyOwner {
public:
    // Installs itself as the settings source on construction, which is why SetUp creates it before
    // the skin manager.
    RoomSettings() { core::SettingsSource::setInstance(this); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
    bool getRoomNameDisplayed() override { return namesDisplayed.get(); }

    // A property rather than a plain bool, so a test can set it and see the label follow on the
    // next frame without any listener being told.
    utilities::BasicProperty<bool, RoomSettings, &RoomSettings::emptySlot> namesDisplayed{this, true};
};

// The platform facade with a screen scale a test sets.
class ScaledScreen : public platform::PlatformSpecificationsLinux {
public:
    double getScreenScale() override { return scale; }
    // A plain number that announces no change: after setting it, a test needs something else, such
    // as a zoom step, to make the label update.
    double scale = 1.0;
};

// Adds settings and a skin to the room frame, since the colours, the font and the rule for showing
// names come from them. The derived drop tests use the same setup.
class RoomEntityPlan : public room_test::RoomFrame {
protected:
    void SetUp() override {
        RoomFrame::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested again here before building on the frame.
        if (IsSkipped() || HasFatalFailure()) return;
        settings = std::make_unique<RoomSettings>();
        skin = std::make_unique<core::SkinManager>();
    }
    void TearDown() override {
        // The host and the scene let go of the site before it is destroyed, and this happens while
        // the skin and the settings still exist. The test for null also covers a SetUp that
        // stopped early, since TearDown runs then too.
        if (site) {
            host->setArchitecture(nullptr);
            entityScene->site.set(nullptr);
            site.reset();
        }
        // Undone in the reverse order of SetUp: the skin goes before the settings, and the base
        // frame last. Resetting an empty pointer does nothing, so a skipped test passes through
        // here as well.
        skin.reset();
        settings.reset();
        RoomFrame::TearDown();
    }

    // A 4 × 4 kitchen on the current level, its walls hidden.
    arch::Room* kitchen(float altitude = 0.0f) {
        arch::Room* made = room(0, 0, 4, 4, altitude);
        made->setNameWithoutCommand("Kitchen");
        hideWallsOf(made);
        return made;
    }
    engine3D::Material& materialOf(RoomEntity* entity, const char* part) {
        return *entity->subEntity(part)->material();
    }
    // Gives the skin colour as the material checks expect it, with each component held between 0
    // and 1: a stored 1.2 is compared as 1.0.
    static Color rgba(core::SkinManager::ColorProperty& colour) {
        const Color c = colour.mutableValue();
        return {std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f),
                std::clamp(c.w, 0.0f, 1.0f)};
    }

    std::unique_ptr<RoomSettings> settings;
    std::unique_ptr<core::SkinManager> skin;
};

// ---- The label ----

TEST_F(RoomEntityPlan, LabelShowsOnlyInThePlanOfItsLevelUnlessSomethingHidesIt) {
    arch::Room* room = kitchen();
    RoomEntity* entity = entityOf(room);
    core::Entity* grip = entity->label();
    // The label itself serves as the room's grip, so a row with gripPressed makes the pressed
    // entity and the label the same object.
    entityScene->roomGrip.set(grip);
    struct Case {
        const char* name;
        core::EEditionModeState mode;
        core::ECapturingMode capturing;
        bool gripPressed;
        bool namesDisplayed;
        bool selected;
        float altitude;
        bool shown;
    };
    // The first row is the one where everything lets the label show. The others differ from it in
    // one input, except "names off, selected", which changes two to show that selection overrides
    // the names setting.
    const Case cases[] = {
        {"the plan of its level", arch::eEditionModePlan, core::eCapturingNone, false, true, false, 0.0f,
         true},
        {"the 3D view", arch::eEditionMode3D, core::eCapturingNone, false, true, false, 0.0f, false},
        {"a capture", arch::eEditionModePlan, core::eCapturingPlan, false, true, false, 0.0f, false},
        {"moved by its grip", arch::eEditionModePlan, core::eCapturingNone, true, true, false, 0.0f, false},
        {"names off", arch::eEditionModePlan, core::eCapturingNone, false, false, false, 0.0f, false},
        {"names off, selected", arch::eEditionModePlan, core::eCapturingNone, false, false, true, 0.0f, true},
        {"the level below", arch::eEditionModePlan, core::eCapturingNone, false, true, false, -2.7f, false},
        {"a storey up", arch::eEditionModePlan, core::eCapturingNone, false, true, false, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input is set again for each row, before the single frame that applies them, so no
        // row inherits a value from the one before.
        room->contour()->setAltitudeWithoutCommand(c.altitude);
        host->capturing.set(c.capturing);
        tools->pressed.set(c.gripPressed ? grip : nullptr);
        settings->namesDisplayed.set(c.namesDisplayed);
        tools->clearSelection();
        if (c.selected) tools->select(room);
        frame(c.mode);
        EXPECT_EQ(entity->label()->isVisible(), c.shown);
    }
    // Deselected with names off, it goes again.
    tools->clearSelection();
    frame(arch::eEditionModePlan);
    EXPECT_FALSE(entity->label()->isVisible());
}

TEST_F(RoomEntityPlan, LabelSaysTheNameAndAreaAtTheMiddleOfTheFloor) {
    arch::Room* room = kitchen();
    RoomEntity* entity = entityOf(room);
    usePlanCamera(40.0f, 2.0f, 2.0f);
    frame(arch::eEditionModePlan);
    ASSERT_TRUE(entity->label()->isVisible());
    EXPECT_EQ(entity->label()->text(), "Kitchen\n" + entity->areaText());
    EXPECT_NE(entity->areaText(), "");
    const math::Transform3<float>& node = entity->labelNode()->transform.mutableValue();
    // The expected place comes from the room's own geometry rather than a literal 2, 2, so it
    // follows whatever outline the floor really has.
    const math::Vector2<float> middle = room->geometryCentroid();
    EXPECT_FLOAT_EQ(node.position.x, middle.x);
    EXPECT_FLOAT_EQ(node.position.y, middle.y);
    EXPECT_FLOAT_EQ(node.position.z, 0.0f);
    // The height is split over two nodes: the label node sits at the floor's altitude of 0, while
    // the text node's own transform holds the lift of 1.
    EXPECT_FLOAT_EQ(entity->labelTextNode()->transform.mutableValue().position.z, 1.0f);

    room->setNameWithoutCommand("Pantry");
    frame(arch::eEditionModePlan);
    EXPECT_EQ(entity->label()->text(), "Pantry\n" + entity->areaText());

    // Renamed while the label was hidden in 3D: back in the plan it says the new name.
    frame(arch::eEditionMode3D);
    // Makes sure the label really was hidden during the rename; otherwise the last check would
    // repeat the Pantry one.
    ASSERT_FALSE(entity->label()->isVisible());
    room->setNameWithoutCommand("Larder");
    frame(arch::eEditionModePlan);
    ASSERT_TRUE(entity->label()->isVisible());
    EXPECT_EQ(entity->label()->text(), "Larder\n" + entity->areaText());
}

// The label keeps its size on screen as the view zooms; the screen's scale is taken out of
// the grip scale, and a facade that answers 0 for it leaves the grip scale as it is.
TEST_F(RoomEntityPlan, LabelScaleFollowsTheZoomAndTheScreen) {
    RoomEntity* entity = entityOf(kitchen());
    ScaledScreen screen;
    // Sets the screen scale, runs a plan frame and checks the label node against the camera's grip
    // scale, then returns the x scale so that callers can compare zooms. Each call needs a camera
    // change just before it.
    const auto expectScale = [&](double screenScale) {
        screen.scale = screenScale;
        // The screen's scale is no stored value: a zoom step makes the label look again.
        frame(arch::eEditionModePlan);
        const math::Transform3<float>& node = entity->labelNode()->transform.mutableValue();
        const float grip = editorCamera->computeGripScale(node.position, 0.96f);
        // The node is expected at twice this value. With a screen scale of 2 that is 2 × grip / 2,
        // the grip scale itself; with 0 the division is skipped and it is 2 × grip, as for a scale
        // of 1.
        const float s = screenScale > 0.0 ? grip / static_cast<float>(screenScale) : grip;
        // The tolerance grows with the scale, so the check is equally strict at every zoom.
        EXPECT_NEAR(node.scale.x, 2.0f * s, 1e-6f * s) << screenScale;
        EXPECT_NEAR(node.scale.y, 2.0f * s, 1e-6f * s) << screenScale;
        EXPECT_FLOAT_EQ(node.scale.z, 1.0f);
        return node.scale.x;
    };
    usePlanCamera(40.0f, 2.0f, 2.0f);
    const float near = expectScale(1.0);
    usePlanCamera(20.0f, 2.0f, 2.0f);
    const float far = expectScale(1.0);
    EXPECT_GT(far, near) << "zoomed out, the label grows in the scene";
    usePlanCamera(10.0f, 2.0f, 2.0f);
    expectScale(2.0);
    // Returns to the zoom at which far was measured, so the two scales can be compared directly;
    // coming from 10, it is also the zoom step the label needs.
    usePlanCamera(20.0f, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(expectScale(0.0), far) << "a screen scale of 0 counts as 1";
}

// ---- Colours and highlights ----

TEST_F(RoomEntityPlan, FillAndStrokeColoursFollowLevelValiditySelectionAndCapture) {
    arch::Room* room = kitchen();
    RoomEntity* entity = entityOf(room);
    // Taken once and used for every row, so the checks rely on the parts keeping the same material
    // objects while their colours change.
    engine3D::Material& fill = materialOf(entity, RoomEntity::kFill);
    engine3D::Material& strokes = materialOf(entity, RoomEntity::kFillOpeningsStrokes);
    struct Case {
        const char* name;
        float altitude;
        arch::EValidity validity;
        bool selected;
        core::ECapturingMode capturing;
        core::SkinManager::ColorProperty& fill;
        core::SkinManager::ColorProperty& strokes;
    };
    // The invalid room is also selected, which shows that the invalid colour wins over the accent,
    // and the captured one is selected to show that a capture leaves the accent out. The strokes
    // change with the level alone.
    const Case cases[] = {
        {"on the level", 0.0f, arch::eValid, false, core::eCapturingNone, skin->roomFillColor,
         skin->wallStrokeColor},
        {"the level below", -2.7f, arch::eValid, false, core::eCapturingNone, skin->roomBelowFillColor,
         skin->wallBelowStrokeColor},
        {"invalid", 0.0f, arch::eRoomTooSmall, true, core::eCapturingNone, skin->roomFillInvalidColor,
         skin->wallStrokeColor},
        {"selected", 0.0f, arch::eValid, true, core::eCapturingNone, skin->accentuationAlphaColor,
         skin->wallStrokeColor},
        {"selected, captured", 0.0f, arch::eValid, true, core::eCapturingPlan, skin->roomFillColor,
         skin->wallStrokeColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room->contour()->setAltitudeWithoutCommand(c.altitude);
        room->setValidity(c.validity);
        tools->clearSelection();
        if (c.selected) tools->select(room);
        host->capturing.set(c.capturing);
        frame(arch::eEditionModePlan);
        EXPECT_EQ(fill.getDiffuseColor(), rgba(c.fill));
        EXPECT_EQ(strokes.getDiffuseColor(), rgba(c.strokes));
        // Line width, font and font size are checked in every row because neither level, validity,
        // selection nor capture may change them.
        EXPECT_FLOAT_EQ(strokes.getLineWidth(), 2.0f);
        EXPECT_EQ(entity->label()->fontName(), skin->guiFont.get());
        EXPECT_FLOAT_EQ(entity->label()->fontSize(), 40.0f);
    }
    // If the skin gave both the same colour, the rows for a selected room would pass without
    // proving anything.
    EXPECT_NE(rgba(skin->roomFillColor), rgba(skin->accentuationAlphaColor)) << "the skin tells them apart";

    // The second 3D view draws the plan in one fixed colour and the label in black.
    host->capturing.set(core::eCapturingNone);
    // Capture and altitude are put back from the last row, but the room stays selected, so the
    // fixed colour is also shown to win over the accent.
    room->contour()->setAltitudeWithoutCommand(0.0f);
    frame(arch::eEditionModeSecond3D);
    // In steps of 255 these are 66, 86, 102 and 25, so the fill and the strokes are drawn at about
    // a tenth of full opacity.
    const Color second3D{0.25882354f, 0.3372549f, 0.4f, 0.09803922f};
    EXPECT_EQ(fill.getDiffuseColor(), second3D);
    EXPECT_EQ(strokes.getDiffuseColor(), second3D);
    EXPECT_EQ(entity->label()->textSubEntity()->material()->getDiffuseColor(), (Color{0, 0, 0, 1}));
}

// The 3D parts light up when the room is selected or invalid, and when the walls the
// contextual menu acts on end at the top of its slab or at its floor (never at a floor
// at 0, where every wall starts).
TEST_F(RoomEntityPlan, HighlightsShowSelectionValidityAndMatchingWallTops) {
    arch::Room* ground = kitchen(0.0f);
    // Stands beside the ground room, not over it, so the two share a height without covering each
    // other: the ground slab ends at 0 + 2.7, where this floor lies, and this room's slab ends at
    // 5.4.
    arch::Room* upper = room(6, 0, 9, 3, 2.7f);
    const char* tops[] = {RoomEntity::kTopSlabTop, RoomEntity::kTopSlabOpenings, RoomEntity::kCeiling};
    const char* floors[] = {RoomEntity::kFloor, RoomEntity::kBottomSlabOpenings,
                            RoomEntity::kBottomSlabBottom};
    // Answers whether a group of three parts is highlighted. One or two lit parts fail the
    // expectation and count as not lit.
    const auto lit = [this](arch::Room* room, const char* const(&parts)[3]) {
        int count = 0;
        for (const char* part : parts)
            count +=
                materialOf(entityOf(room), part).getFilter() == engine3D::Material::eFilterHighlight ? 1 : 0;
        EXPECT_TRUE(count == 0 || count == 3) << "the three parts go together";
        return count == 3;
    };
    struct Case {
        const char* name;
        float wallTop;
        bool selected;
        bool groundTop, groundFloor, upperTop, upperFloor;
    };
    // A wall top of 2.7 lights two groups at once, the ground room's top and the upper room's
    // floor. At 0 even the ground floor stays dark, and in the last row, where the walls are at 0
    // too, the selection alone lights the ground room.
    const Case cases[] = {
        {"walls at 0", 0.0f, false, false, false, false, false},
        {"walls up to the ground room's slab top", 2.7f, false, true, false, false, true},
        {"walls up to the upper room's slab top", 5.4f, false, false, false, true, false},
        {"selected ground room", 0.0f, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tools->wallTop.set(c.wallTop);
        tools->clearSelection();
        if (c.selected) tools->select(ground);
        frame(arch::eEditionMode3D);
        EXPECT_EQ(lit(ground, tops), c.groundTop);
        EXPECT_EQ(lit(ground, floors), c.groundFloor);
        EXPECT_EQ(lit(upper, tops), c.upperTop);
        EXPECT_EQ(lit(upper, floors), c.upperFloor);
    }
    // The last row left the ground room selected. The highlight takes the accent's red, green and
    // blue, but its alpha is fixed at 0.5 whatever the skin says.
    const Color accent = rgba(skin->accentuationColor);
    EXPECT_EQ(materialOf(entityOf(ground), RoomEntity::kFloor).getHighlightColor(),
              (Color{accent.x, accent.y, accent.z, 0.5f}));

    // With nothing selected and the wall top still at 0, the invalid state is the only thing left
    // to light the parts.
    tools->clearSelection();
    ground->setValidity(arch::eRoomTooSmall);
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(lit(ground, tops));
    EXPECT_TRUE(lit(ground, floors));
    const Color invalid = rgba(skin->invalidColor);
    EXPECT_EQ(materialOf(entityOf(ground), RoomEntity::kCeiling).getHighlightColor(),
              (Color{invalid.x, invalid.y, invalid.z, 0.5f}));

    // A surface that loads another material afterwards keeps its highlight.
    ground->setFloorMaterialWithoutCommand("beige_006");
    ground->setCeilingMaterialWithoutCommand("beige_006");
    frame(arch::eEditionMode3D);
    // Proves that the new material has arrived, so the highlight checks after it are not looking
    // at the old one.
    EXPECT_EQ(materialOf(entityOf(ground), RoomEntity::kFloor).getName(), "beige_006");
    EXPECT_TRUE(lit(ground, tops));
    EXPECT_TRUE(lit(ground, floors));
    EXPECT_EQ(materialOf(entityOf(ground), RoomEntity::kFloor).getHighlightColor(),
              (Color{invalid.x, invalid.y, invalid.z, 0.5f}));
}

// Seen in the plan: the fill in the skin's floor colour, the selected colour once selected,
// and the name in dark letters around the middle.
TEST_F(RoomEntityPlan, RendersTheFillTheSelectionAndTheLabel) {
    arch::Room* room = kitchen();
    usePlanCamera(40.0f, 2.0f, 2.0f);
    frame(arch::eEditionModePlan);
    // The camera looks at 2, 2, the middle of the 4 by 4 room, so the middle of the picture is
    // where the label sits.
    const int c = kSize / 2;
    // Counts the pixels whose red, green and blue are all under 150 in a square reaching r pixels
    // each way: r = 30 covers 61 × 61 = 3721 of them. The square is not clipped here, so it should
    // lie within the picture.
    const auto darkAround = [](const engine3D::testing::Picture& picture, int x0, int y0, int r) {
        int dark = 0;
        for (int y = y0 - r; y <= y0 + r; ++y)
            for (int x = x0 - r; x <= x0 + r; ++x) {
                const engine3D::testing::Rgba p = picture.at(x, y);
                dark += p[0] < 150 && p[1] < 150 && p[2] < 150 ? 1 : 0;
            }
        return dark;
    };
    const engine3D::testing::Picture plain = draw();
    const Color floor = rgba(skin->roomFillColor);
    // A spot 55 pixels off the middle both ways, on the fill but clear of the letters, as the
    // count of 0 dark pixels below confirms.
    const engine3D::testing::Rgba away = plain.at(c + 55, c + 55);
    const float expected[3] = {floor.x, floor.y, floor.z};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(away[channel], expected[channel] * 255.0f, 2.0f) << channel;
    EXPECT_GT(darkAround(plain, c, c, 30), 20) << "the label's letters";
    EXPECT_EQ(darkAround(plain, c + 55, c + 55, 15), 0);

    tools->select(room);
    frame(arch::eEditionModePlan);
    const engine3D::testing::Rgba selected = draw().at(c + 55, c + 55);
    // The selected spot must be bluer than it is red by more than 20 steps, which a small rounding
    // difference from the plain fill could not produce.
    EXPECT_GT(int(selected[2]), int(selected[0]) + 20) << "the accent's blue";
    EXPECT_NE(selected, away);
}

// ---- Materials dragged onto the room ----

class RoomEntityDrops : public RoomEntityPlan {
protected:
    // The material carries nothing but a name, which is what the room stores and what the checks
    // compare.
    std::shared_ptr<engine3D::Material> dragged(const std::string& name) {
        auto material = std::make_shared<engine3D::Material>();
        material->setName(name);
        return material;
    }
};

TEST_F(RoomEntityDrops, EachSurfaceTakesTheMaterialUntilTheFingerLeavesAndKeepsItWhenDropped) {
    arch::Room* room = kitchen();
    RoomEntity* entity = entityOf(room);
    struct Case {
        const char* part;
        // Points at the getter for the material name of this surface, so one loop can check all
        // six rows.
        const std::string& (arch::Room::*stored)();
    };
    const Case cases[] = {
        {RoomEntity::kFloor, &arch::Room::floorMaterial},
        {RoomEntity::kCeiling, &arch::Room::ceilingMaterial},
        {RoomEntity::kTopSlabTop, &arch::Room::topSlabTopMaterial},
        {RoomEntity::kBottomSlabBottom, &arch::Room::bottomSlabBottomMaterial},
        {RoomEntity::kTopSlabOpenings, &arch::Room::topSlabOpeningsMaterial},
        {RoomEntity::kBottomSlabOpenings, &arch::Room::bottomSlabOpeningsMaterial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        core::SubEntity* sub = entity->subEntity(c.part);
        // A copy on purpose: the getter returns a reference, and one kept through the drag could
        // show the new name and make the comparison with the old one meaningless.
        const std::string before = (room->*c.stored)();
        const int steps = host->history.index();
        const auto tile = dragged("carrelage_007");

        EXPECT_TRUE(entity->dragEntered(sub, {1, 1, 0}, tile, false));
        EXPECT_TRUE(host->hasCommandGroup());
        EXPECT_EQ((room->*c.stored)(), "carrelage_007") << "shown while the finger is down";
        entity->dragMoved(sub, {2, 2, 0}, tile, false);
        // Leaving closes the group that entering opened and takes the material back, so the
        // history index ends where it began.
        entity->dragExited(sub, {2, 2, 0}, tile, false);
        EXPECT_FALSE(host->hasCommandGroup());
        EXPECT_EQ((room->*c.stored)(), before);
        EXPECT_EQ(host->history.index(), steps) << "nothing left in the history";

        // The drag starts over, because the exit has closed the first group. Dropping closes the
        // new one and keeps its change as a single step.
        entity->dragEntered(sub, {1, 1, 0}, tile, false);
        entity->dropped(sub, {1, 1, 0}, tile, false);
        EXPECT_FALSE(host->hasCommandGroup());
        EXPECT_EQ((room->*c.stored)(), "carrelage_007");
        EXPECT_EQ(host->history.index(), steps + 1) << "one undo step";
        // Fatal on purpose, since calling back() on an empty list is undefined.
        ASSERT_FALSE(entityScene->recentMaterials.empty());
        EXPECT_EQ(entityScene->recentMaterials.back(), "carrelage_007");
        // One undo must bring back the old material, which shows that the step recorded by the
        // drop holds the whole change.
        host->history.undo();
        EXPECT_EQ((room->*c.stored)(), before);
    }
}

TEST_F(RoomEntityDrops, APlanDropChangesNothingAndAQuietOneDoesNothing) {
    arch::Room* room = kitchen();
    RoomEntity* entity = entityOf(room);
    core::SubEntity* fill = entity->subEntity(RoomEntity::kFill);
    const auto tile = dragged("carrelage_007");
    tools->select(room);

    // On the plan fill the group opens and closes, and no material changes.
    const int steps = host->history.index();
    EXPECT_TRUE(entity->dragEntered(fill, {1, 1, 0}, tile, false));
    EXPECT_TRUE(tools->selection.get().empty()) << "a selected room lets go of the selection";
    EXPECT_TRUE(host->hasCommandGroup());
    entity->dropped(fill, {1, 1, 0}, tile, false);
    EXPECT_FALSE(host->hasCommandGroup());
    // The closed group counts as one step in the history even though no material changed.
    EXPECT_EQ(host->history.index(), steps + 1);
    for (const std::string& stored :
         {room->floorMaterial(), room->ceilingMaterial(), room->topSlabTopMaterial()})
        EXPECT_EQ(stored, "");

    // A quiet drag: accepted, but no group, no change, no recent material.
    const std::size_t recent = entityScene->recentMaterials.size();
    core::SubEntity* floor = entity->subEntity(RoomEntity::kFloor);
    EXPECT_TRUE(entity->dragEntered(floor, {1, 1, 0}, tile, true));
    EXPECT_FALSE(host->hasCommandGroup());
    // Both endings are tried on the quiet drag, drop and then exit, with no group open for either
    // of them to close.
    entity->dropped(floor, {1, 1, 0}, tile, true);
    entity->dragExited(floor, {1, 1, 0}, tile, true);
    EXPECT_EQ(room->floorMaterial(), "");
    // The 1 is the step left by the earlier drop on the fill; the quiet drag adds none.
    EXPECT_EQ(host->history.index(), steps + 1);
    EXPECT_EQ(entityScene->recentMaterials.size(), recent);
}

} // namespace
