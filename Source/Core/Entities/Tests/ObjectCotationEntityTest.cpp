// The object dimensions: free distances found along the plan axes against walls and other
// objects, the distances of an object set into a wall, the value typed in the editor moving
// the object as one undo step, the editor's range, and the colours by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Walls/NodeAnchorSide.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/ObjectEntityDisplayTestSupport.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Localization.h"
#include "Core/SettingsSource.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"

namespace {

using Dimension = core::ObjectCotationEntity;
using object_display_test::Box;
using object_display_test::placement;
using object_display_test::V3;

constexpr int kCarpet = 4;
// A 1 m cube and a panel without width.
const Box kUnitBox{{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.8f}};
const Box kFlatBox{{0.0f, -0.5f, 0.0f}, {0.0f, 0.5f, 0.8f}};

class MeterSettings : public core::SettingsSource {
public:
    MeterSettings() { core::SettingsSource::setInstance(this); }
    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}
};

class ObjectCotationEntity : public object_display_test::ObjectDisplayFrame {
protected:
    void SetUp() override {
        settings = std::make_unique<MeterSettings>();
        localization = std::make_unique<core::Localization>();
        ObjectDisplayFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skin->load();
        using engine3D::testing::storedBox;
        using engine3D::testing::storedMesh;
        writeModel("test_cube", {storedMesh("cube", {storedBox("body", "", kUnitBox.min, kUnitBox.max)})});
        writeModel("test_panel", {storedMesh("panel", {storedBox("body", "", kFlatBox.min, kFlatBox.max)})});
    }
    void TearDown() override {
        for (Hung& hung : dimensions) {
            hung.dimension->onDetached();
            hung.node->detachMovableObject(hung.dimension);
            delete hung.dimension;
            hung.node->setParent(nullptr);
            delete hung.node;
        }
        dimensions.clear();
        ObjectDisplayFrame::TearDown();
        localization.reset();
        settings.reset();
    }

    arch::Object* box(const V3& at, int type = 0, bool flat = false) {
        return place(flat ? "test_panel" : "test_cube", type, flat ? kFlatBox : kUnitBox, placement(at));
    }

    // A dimension of `object` hung as the object grips hang them: the sizes on a node at
    // the object's position and orientation, the distances on one at its position only.
    Dimension& dimension(arch::Object* object, int axis) {
        auto* made = new Dimension();
        made->construct(axis, axis <= 1 ? Dimension::kKindSize : Dimension::kKindDistance);
        made->setTarget(objectEntityOf(object));
        auto* node = new engine3D::SceneNode();
        node->setParent(scene->getRootNode());
        math::Transform3<float> t = object->transform();
        t.scale = {1.0f, 1.0f, 1.0f};
        if (axis > 1) t.orientation = {};
        node->transform.set(t);
        node->attachMovableObject(made);
        made->onAttached();
        dimensions.push_back({made, node});
        return *made;
    }

    // The wall whose face towards +x lies at x = `face` (walls are 0.2 m thick).
    arch::Wall* wallFacingRightAt(float face, float altitude = 0.0f) {
        return freeWall({face - 0.1f, -5.0f}, {face - 0.1f, 5.0f}, altitude);
    }

    struct Hung {
        Dimension* dimension;
        engine3D::SceneNode* node;
    };
    std::vector<Hung> dimensions;
    std::unique_ptr<MeterSettings> settings;
    std::unique_ptr<core::Localization> localization;
};

TEST_F(ObjectCotationEntity, MeasuresFreeDistancesToTheNearestWallOrObject) {
    wallFacingRightAt(-3.0f);
    arch::Object* measured = box({0.0f, 0.0f, 0.0f});
    box({2.5f, 0.0f, 0.0f});
    struct Case {
        int axis;
        float value;
        bool labelled;
    };
    for (const Case& c :
         {Case{3, 2.5f, true}, Case{5, 1.5f, true}, Case{4, 0.0f, false}, Case{6, 0.0f, false}}) {
        SCOPED_TRACE(c.axis);
        Dimension& line = dimension(measured, c.axis);
        EXPECT_NEAR(line.value(), c.value, 1e-4f);
        EXPECT_EQ(line.label()->isVisible(), c.labelled);
    }
}

TEST_F(ObjectCotationEntity, IgnoresOtherLevelsHiddenWallsCarpetsAndCeilings) {
    // Only the far wall at x = -6 stops the ray towards -x: a wall of the level above, a
    // hidden wall, a carpet and a ceiling object lie nearer.
    wallFacingRightAt(-6.0f);
    wallFacingRightAt(-2.0f, 3.0f);
    arch::Wall* hidden = wallFacingRightAt(-3.0f);
    for (int end : {0, 1})
        for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight})
            if (arch::NodeAnchorSide* dressing = hidden->nodeAnchorSide(end, side))
                dressing->setVisibleWithoutCommand(false);
    ASSERT_FALSE(hidden->isVisible());
    box({-4.0f, 0.0f, 0.0f}, kCarpet);
    box({-4.5f, 0.0f, 0.0f}, core::ObjectEntity::kTypeRoomCeiling);

    arch::Object* sofa = box({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(dimension(sofa, 3).value(), 5.5f, 1e-4f);

    // A ceiling object sees the other ceiling object (its near face at -4) and nothing else
    // but walls.
    arch::Object* lamp = box({0.0f, 3.0f, 0.0f}, core::ObjectEntity::kTypeRoomCeiling);
    box({-3.0f, 3.0f, 0.0f}, 0);
    box({-4.5f, 3.0f, 0.0f}, core::ObjectEntity::kTypeRoomCeiling);
    EXPECT_NEAR(dimension(lamp, 3).value(), 3.5f, 1e-4f);
}

TEST_F(ObjectCotationEntity, WidensFlatFootprints) {
    wallFacingRightAt(-3.0f);
    arch::Object* panel = box({0.0f, 0.0f, 0.0f}, 0, true);
    EXPECT_NEAR(dimension(panel, 3).value(), 2.995f, 1e-4f);
}

TEST_F(ObjectCotationEntity, SizesFollowTheScaledBoxAndStayReadable) {
    const float turned = 2.5f;
    arch::Object* sofa = place("test_sofa", 0, object_display_test::kSofaBox,
                               placement({1.0f, 1.0f, 0.0f}, {1.5f, 1.0f, 1.0f}, turned));
    Dimension& width = dimension(sofa, 0);
    Dimension& depth = dimension(sofa, 1);
    EXPECT_NEAR(width.value(), 3.0f, 1e-4f);
    EXPECT_NEAR(depth.value(), 1.0f, 1e-4f);
    EXPECT_EQ(width.labelUpSign(), -1.0f) << "turned past a quarter turn";
    EXPECT_EQ(depth.labelUpSign(), 1.0f);
}

TEST_F(ObjectCotationEntity, EditedValueMovesTheObjectInOneUndoStep) {
    wallFacingRightAt(-3.0f);
    arch::Object* sofa = box({0.0f, 0.0f, 0.0f});
    Dimension& left = dimension(sofa, 3);
    ASSERT_NEAR(left.value(), 2.5f, 1e-4f);
    left.updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);

    const int steps = host->history.index();
    left.cotationEdited(false, 1.0f);
    EXPECT_NEAR(sofa->transform().position.x, -1.5f, 1e-4f);
    left.updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
    EXPECT_NEAR(left.value(), 1.0f, 1e-4f) << "measured again once the object moved";
    EXPECT_EQ(host->history.index(), steps + 1);
    EXPECT_FALSE(host->hasCommandGroup());
    EXPECT_EQ(objectEntityOf(sofa)->dragCommandGroup, nullptr);
    ASSERT_FALSE(host->cotationEditions.empty());
    EXPECT_EQ(host->cotationEditions.back().entity, &left);
    EXPECT_FALSE(host->cotationEditions.back().shown);
    host->history.undo();
    EXPECT_NEAR(sofa->transform().position.x, 0.0f, 1e-4f);

    // The current value leaves it in place; a value past the limit stops it at 50.
    left.measure();
    left.cotationEdited(false, left.value());
    EXPECT_NEAR(sofa->transform().position.x, 0.0f, 1e-4f);
    left.measure();
    left.cotationEdited(false, 100.0f);
    EXPECT_NEAR(sofa->transform().position.x, 50.0f, 1e-4f);
}

TEST_F(ObjectCotationEntity, OffersTheLargestDistanceOnRelease) {
    wallFacingRightAt(-3.0f);
    arch::Object* sofa = box({0.0f, 0.0f, 0.0f});
    box({2.5f, 0.0f, 0.0f});
    Dimension& left = dimension(sofa, 3);
    Dimension& right = dimension(sofa, 5);
    Dimension& up = dimension(sofa, 4);
    Dimension& down = dimension(sofa, 6);
    Dimension& width = dimension(sofa, 0);
    entityScene->distanceDimensions = {&left, &up, &right, &down};
    const engine3D::GUIGestureEvent event;

    struct Case {
        Dimension* dimension;
        float range;
    };
    for (const Case& c : {Case{&left, 4.0f}, Case{&right, 4.0f}, Case{&up, 100.0f}, Case{&width, 1.0f}}) {
        SCOPED_TRACE(c.dimension->axis());
        host->cotationEditions.clear();
        EXPECT_TRUE(c.dimension->released(nullptr, nullptr, event));
        ASSERT_EQ(host->cotationEditions.size(), 2u);
        EXPECT_EQ(host->cotationEditions[0].entity, nullptr) << "the editor closes first";
        EXPECT_EQ(host->cotationEditions[1].entity, c.dimension);
        EXPECT_TRUE(host->cotationEditions[1].shown);
        EXPECT_NEAR(host->cotationEditions[1].rangeMax, c.range, 1e-4f);
    }

    // Hiding reports the editor closed for it, once.
    host->cotationEditions.clear();
    left.setVisible(false);
    left.setVisible(false);
    ASSERT_EQ(host->cotationEditions.size(), 1u);
    EXPECT_EQ(host->cotationEditions[0].entity, &left);
    EXPECT_FALSE(host->cotationEditions[0].shown);
}

TEST_F(ObjectCotationEntity, ColoursFollowTheKind) {
    arch::Object* sofa = box({0.0f, 0.0f, 0.0f});
    const math::Vector4<float> a{0.1f, 0.2f, 0.3f, 1.0f};
    const math::Vector4<float> b{0.4f, 0.5f, 0.6f, 1.0f};
    const math::Vector4<float> c{0.7f, 0.8f, 0.9f, 1.0f};
    skin->dimensionLineSelectedColor.set(a);
    skin->dimensionFrameSelectedColor.set(b);
    skin->dimensionTextSelectedColor.set(c);
    skin->distanceLineColor.set(c);
    skin->distanceFrameColor.set(a);
    skin->distanceTextColor.set(b);
    struct Case {
        int axis;
        math::Vector4<float> line;
        math::Vector4<float> frame;
    };
    for (const Case& k : {Case{0, a, b}, Case{3, c, a}}) {
        Dimension& line = dimension(sofa, k.axis);
        line.renderingStateDirtyBinding.get();
        EXPECT_EQ(line.lineSubEntity()->material()->getDiffuseColor(), k.line);
        EXPECT_EQ(line.arrowSubEntity()->material()->getDiffuseColor(), k.line);
        EXPECT_EQ(line.frameFillSubEntity()->material()->getDiffuseColor(), k.frame);
        EXPECT_EQ(line.frameBorderSubEntity()->material()->getDiffuseColor(), k.frame);
        EXPECT_EQ(line.label()->fontSize(), 20.0f);
        EXPECT_EQ(line.label()->fontName(), skin->guiFont.get());
    }
}

TEST_F(ObjectCotationEntity, OfAWindowWithoutItsWallHides) {
    arch::Object* lonely = place("test_window", core::ObjectEntity::kTypeWall,
                                 object_display_test::kWindowBox, placement({0.0f, 0.0f, 1.0f}));
    ASSERT_EQ(lonely->holdingWall(), nullptr);
    for (int axis : {3, 4, 5, 6}) {
        Dimension& line = dimension(lonely, axis);
        EXPECT_FALSE(line.isVisible()) << axis;
    }
}

} // namespace

namespace {

// A window set into walls along x: its four distances run along the wall side from its
// edges to the wall's corners, and the wall's end decides how a typed value moves it.
TEST_F(ObjectCotationEntity, AWindowMeasuresAlongItsWallToTheCorners) {
    arch::Wall* wall = freeWall({-3.0f, 0.0f}, {3.0f, 0.0f});
    ASSERT_NE(wall, nullptr);
    arch::Object* opening = window(wall, placement({1.0f, 0.0f, 1.0f}));
    ASSERT_EQ(opening->holdingWall(), wall);
    const float x = opening->transform().position.x;
    struct Case {
        int axis;
        float value;
    };
    for (const Case& c : {Case{3, 2.5f - x}, Case{4, 2.5f - x}, Case{5, 2.5f + x}, Case{6, 2.5f + x}}) {
        SCOPED_TRACE(c.axis);
        Dimension& line = dimension(opening, c.axis);
        EXPECT_TRUE(line.isVisible());
        // The fixture's window rests on the wall's left face, 0.1 m off the axis: the
        // length runs from that face's middle to the corner, a little longer.
        EXPECT_NEAR(line.value(), c.value, 0.01f);
        EXPECT_FALSE(line.beyondCorner());
        EXPECT_FALSE(line.continuesStraight()) << "a free end";
    }

    // Typing a distance to the wall's end slides the window along the wall.
    Dimension& towardsEnd = *dimensions.front().dimension;
    ASSERT_EQ(towardsEnd.axis(), 3);
    const float y = opening->transform().position.y;
    const int steps = host->history.index();
    towardsEnd.cotationEdited(false, towardsEnd.value() + 0.5f);
    EXPECT_EQ(host->history.index(), steps + 1);
    EXPECT_NEAR(opening->transform().position.x, x - 0.5f, 1e-3f);
    EXPECT_NEAR(opening->transform().position.y, y, 1e-3f);

    // A size typed moves nothing.
    const float xAfter = opening->transform().position.x;
    dimension(opening, 0).cotationEdited(false, 5.0f);
    EXPECT_NEAR(opening->transform().position.x, xAfter, 1e-4f);
    EXPECT_NEAR(opening->transform().position.y, y, 1e-4f);
}

TEST_F(ObjectCotationEntity, AWindowPastTheCornerMovesBackInsideByTheTypedValue) {
    arch::Wall* wall = freeWall({-3.0f, 0.0f}, {3.0f, 0.0f});
    ASSERT_NE(wall, nullptr);
    // Its +x edge at 3.3, past the wall's end corner at 3.
    arch::Object* opening = window(wall, placement({2.8f, 0.0f, 1.0f}));
    ASSERT_NEAR(opening->transform().position.x, 2.8f, 1e-3f);
    Dimension& line = dimension(opening, 3);
    EXPECT_TRUE(line.beyondCorner());
    EXPECT_NEAR(line.value(), 0.3f, 0.02f);

    // Beyond the corner a larger value moves the window the other way: 0.5 puts its edge
    // 0.5 inside the corner.
    line.cotationEdited(false, 0.5f);
    EXPECT_NEAR(opening->transform().position.x + 0.5f, 2.5f, 0.03f);
    line.measure();
    EXPECT_FALSE(line.beyondCorner());
    EXPECT_NEAR(line.value(), 0.5f, 0.03f);
}

TEST_F(ObjectCotationEntity, AWallThatContinuesStraightRefusesEditsThatRespectIt) {
    // Two pieces in one line meeting at (3, 0), and a corner at (-3, 0).
    arch::NodeList* path = plan->list(0.0f);
    plan->node(path, {-3.0f, 4.0f});
    plan->node(path, {-3.0f, 0.0f});
    plan->node(path, {3.0f, 0.0f});
    plan->node(path, {6.0f, 0.0f});
    storey().walls();
    arch::Wall* held = nullptr;
    for (arch::Wall* piece : storey().walls()) {
        const math::Segment2<float> s = piece->segment();
        if (std::fabs(s.start.y) < 1e-3f && std::fabs(s.end.y) < 1e-3f &&
            std::fabs(s.start.x + s.end.x) < 1e-3f)
            held = piece;
    }
    ASSERT_NE(held, nullptr);
    arch::Object* opening = window(held, placement({0.0f, 0.0f, 1.0f}));
    ASSERT_EQ(opening->holdingWall(), held);
    // The window faces +x with its local x: axes 3 and 4 measure from its +x edge towards
    // the straight joint at x = 3, axes 5 and 6 towards the corner at x = -3.
    for (int axis : {3, 4, 5, 6}) {
        SCOPED_TRACE(axis);
        Dimension& line = dimension(opening, axis);
        const bool towardsStraight = axis == 3 || axis == 4;
        EXPECT_EQ(line.continuesStraight(), towardsStraight);
        if (!towardsStraight) continue;
        const float before = opening->transform().position.x;
        const int steps = host->history.index();
        line.cotationEdited(true, line.value() + 1.0f);
        EXPECT_EQ(host->history.index(), steps) << "refused";
        EXPECT_NEAR(opening->transform().position.x, before, 1e-4f);
    }
}

} // namespace

namespace {

using engine3D::testing::Picture;
using engine3D::testing::Rgba;

// The thin line blends with the white plan: clearly redder than it is green or blue.
bool isRed(const Rgba& c) {
    return c[0] > 150 && c[0] - c[1] > 60 && c[0] - c[2] > 60;
}
bool isYellow(const Rgba& c) {
    return c[0] > 200 && c[1] > 200 && c[2] < 80;
}
bool isDark(const Rgba& c) {
    return c[0] < 100 && c[1] < 100 && c[2] < 100;
}

TEST_F(ObjectCotationEntity, ASelectedSofaShowsItsDistanceToTheWallOnItsLeftInThePlan) {
    // 80 pixels per metre around (-2, 0): the wall's face at x = -3, the sofa's left side at
    // x = -1.
    constexpr float kPixelsPerMetre = 80.0f;
    constexpr float kCentreX = -2.0f;
    const auto pixelX = [&](float x) {
        return static_cast<int>(std::lround((x - kCentreX) * kPixelsPerMetre)) + kSize / 2;
    };
    const auto pixelY = [&](float y) {
        return static_cast<int>(std::lround(y * kPixelsPerMetre)) + kSize / 2;
    };
    skin->distanceLineColor.set({0.9f, 0.0f, 0.0f, 1.0f});
    skin->distanceFrameColor.set({1.0f, 1.0f, 0.0f, 1.0f});
    skin->distanceTextColor.set({0.0f, 0.0f, 0.0f, 1.0f});
    skin->wallFillWithHatching.set(false);
    skin->wallFillColor.set({0.0f, 0.6f, 0.0f, 1.0f});
    wallFacingRightAt(-3.0f);
    arch::Object* sofa = place("test_sofa", 0, object_display_test::kSofaBox, placement({0.0f, 0.0f, 0.0f}));
    usePlanCamera(kPixelsPerMetre, kCentreX, 0.0f);
    tools->select(sofa);
    Dimension& left = dimension(sofa, 3);
    for (int i = 0; i < 2; ++i) {
        frame(arch::eEditionModePlan);
        left.updateApplicationEditionModeState(arch::eEditionModePlan, 0.016f, 0.0f);
    }
    ASSERT_NEAR(left.value(), 2.0f, 1e-4f);
    const Picture picture = draw();

    const int row = pixelY(0.0f);
    for (float x : {-2.8f, -2.7f, -1.3f, -1.2f}) {
        bool red = false;
        for (int dy = -2; dy <= 2; ++dy) red = red || isRed(picture.at(pixelX(x), row + dy));
        EXPECT_TRUE(red) << "the line at x " << x;
    }
    // The framed label beside the line (towards +y), not on it: dark text inside the
    // frame's yellow.
    int yellow = 0;
    int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
    for (int y = row + 2; y <= pixelY(0.8f); ++y)
        for (int x = pixelX(-2.4f); x <= pixelX(-1.6f); ++x)
            if (isYellow(picture.at(x, y))) {
                ++yellow;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    EXPECT_GT(yellow, 50) << "the frame";
    int dark = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) dark += isDark(picture.at(x, y)) ? 1 : 0;
    EXPECT_GT(dark, 10) << "the text";
    int yellowBelow = 0;
    for (int y = pixelY(-0.8f); y <= row - 3; ++y)
        for (int x = pixelX(-2.4f); x <= pixelX(-1.6f); ++x)
            yellowBelow += isYellow(picture.at(x, y)) ? 1 : 0;
    EXPECT_EQ(yellowBelow, 0);
}

} // namespace
