// The wall dimension line: which runs get one and with which wall entities it registers,
// where it measures and draws, when it shows, when it counts as selected, its looks, the
// turn of its label, the editor it opens, and the ownership protocol between the line and
// the slots of its wall entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/WallCotationEntityTestSupport.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Engine3D/GUI/GUIPointerEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"
#include "Math/Ring2.h"
#include "Platform/LogCapture.h"

namespace {

using arch::eWallSideLeft;
using arch::eWallSideRight;
using core::WallEntity;
using Dimension = core::WallCotationEntity;
using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;
using Color = math::Vector4<float>;

constexpr float kTolerance = 1e-4f;

using cotation_test::CountedDimension;
using cotation_test::WallCotationEntity;

TEST_F(WallCotationEntity, ALoneWallMeasuresItsOwnCornersOnEachSide) {
    settings->setDisplayed(true);
    arch::Wall* piece = wall({0, 0}, {4, 0});
    // The first frame gives the label its font, the second measures with it.
    frame();
    frame();
    WallEntity* entity = entityOf(piece);
    const math::Ring2<float>& outline = piece->geometry().outer;
    struct Case {
        arch::EWallSide side;
        std::size_t startCorner;
        std::size_t endCorner;
    };
    for (const Case& c : {Case{eWallSideLeft, 5, 4}, Case{eWallSideRight, 1, 2}}) {
        SCOPED_TRACE(c.side == eWallSideLeft ? "left" : "right");
        Dimension* dimension = dimensionOf(piece, c.side);
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(dimension->kind, core::Entity::eTypeCotation);
        EXPECT_FALSE(dimension->isSelectable());
        EXPECT_FALSE(dimension->isDraggable());
        EXPECT_EQ(dimension->startWallEntity(), entity);
        EXPECT_EQ(dimension->endWallEntity(), entity);
        EXPECT_EQ(dimension->startControlPoint(), 0u);
        EXPECT_EQ(dimension->endControlPoint(), 1u);
        EXPECT_EQ(dimension->startSide(), c.side);
        EXPECT_NEAR(dimension->length(), 4.0f, kTolerance);
        EXPECT_EQ(dimension->label()->text(), "4.00 m");

        // Both ends moved by the same offset, away from the wall, on the figure's plane.
        const Vec3 a = pointA(*dimension);
        const Vec3 b = pointB(*dimension);
        const Vec2 startCorner = outline[c.startCorner];
        const Vec2 endCorner = outline[c.endCorner];
        // The side of the axis (y = 0) the side's corners lie on.
        const float outward = startCorner.y > 0.0f ? 1.0f : -1.0f;
        EXPECT_NEAR(a.x, startCorner.x, kTolerance);
        EXPECT_NEAR(b.x, endCorner.x, kTolerance);
        EXPECT_NEAR(a.y - startCorner.y, b.y - endCorner.y, kTolerance);
        EXPECT_GT((a.y - startCorner.y) * outward, 0.0f) << "outside the side";
        EXPECT_FLOAT_EQ(a.z, 11.0f);
        // The offset, half a frame, read back by the editor in screen units.
        const float h = dimension->label()->height();
        EXPECT_NEAR(std::fabs(a.y - startCorner.y), screenScale() * (h + 5.0f) / 2.0f, kTolerance);
        EXPECT_NEAR(dimension->screenOffset().y, outward * (h + 5.0f) / 2.0f, 1e-2f);

        // The label at the middle of the line, above the figure.
        const Vec3 labelAt = dimension->labelNode()->transform.get().position;
        EXPECT_NEAR(labelAt.x, 2.0f, kTolerance);
        EXPECT_NEAR(labelAt.y, a.y, kTolerance);
        EXPECT_FLOAT_EQ(labelAt.z, 12.0f);
        EXPECT_EQ(dimension->labelNode()->parent.get(), scene->getRootNode());
    }
    EXPECT_NE(dimensionOf(piece, eWallSideLeft), dimensionOf(piece, eWallSideRight));
}

// A zoom draws the figure again from the corners it measured; a wall moved, or its
// dimensions edited, after zooms is still followed.
TEST_F(WallCotationEntity, AZoomRedrawsAtTheNewScaleAndTheLineStillFollowsItsWall) {
    settings->setDisplayed(true);
    usePlanCamera(40.0f);
    arch::NodeList* list = path({0, 0}, {4, 0});
    arch::Wall* piece = pieceOf(list);
    frame();
    frame();
    Dimension* dimension = dimensionOf(piece, eWallSideLeft);
    ASSERT_NE(dimension, nullptr);
    struct Step {
        const char* name;
        float pixelsPerMetre;
        float endX;
        bool edited;
    };
    const Step steps[] = {
        {"zoomed in", 80.0f, 4.0f, false},
        {"zoomed out", 20.0f, 4.0f, false},
        {"the wall lengthened", 20.0f, 6.0f, false},
        {"zoomed in again", 60.0f, 6.0f, false},
        {"selected while the dimensions are edited", 60.0f, 6.0f, true},
        {"and zoomed", 30.0f, 6.0f, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        usePlanCamera(step.pixelsPerMetre);
        list->lastNode()->setPositionWithoutCommand({step.endX, 0.0f});
        if (step.edited) {
            tools->select(piece);
            tools->wallDimensionChanging.set(true);
        }
        frame();
        frame();
        ASSERT_EQ(dimensionOf(piece, eWallSideLeft), dimension);
        EXPECT_NEAR(dimension->length(), step.endX, kTolerance);
        EXPECT_NEAR(pointB(*dimension).x, piece->geometry().outer[4].x, kTolerance);
        // Half a frame from the side, 5 screen units more while edited.
        const float s = screenScale();
        const float h = dimension->label()->height();
        const float offset = std::fabs(pointA(*dimension).y - piece->geometry().outer[5].y);
        EXPECT_NEAR(offset, s * (h + 5.0f) / 2.0f + (step.edited ? 5.0f * s : 0.0f), kTolerance);
    }
}

// The label keeps its size on screen: scaled with its placement in the plan's orthographic
// view, by itself at its own depth in a perspective one.
TEST_F(WallCotationEntity, TheLabelKeepsItsSizeOnScreenInEveryView) {
    settings->setDisplayed(true);
    arch::Wall* piece = wall({0, 0}, {4, 0});
    const auto textOf = [&]() -> engine3D::Renderable* {
        Dimension* dimension = dimensionOf(piece, eWallSideLeft);
        return dimension != nullptr ? dimension->label()->textRenderable() : nullptr;
    };
    for (float pixelsPerMetre : {30.0f, 90.0f}) {
        SCOPED_TRACE(pixelsPerMetre);
        usePlanCamera(pixelsPerMetre);
        frame();
        frame();
        ASSERT_NE(textOf(), nullptr);
        EXPECT_EQ(textOf()->worldTransform.get().scale, editorCamera->getScreenScaleAtDistance(0.0f));
    }
    // Shown there because its wall is selected.
    tools->select(piece);
    usePerspectiveCamera({2.0f, -6.0f, 10.0f}, {2.0f, 0.0f, 0.0f});
    frame();
    frame();
    ASSERT_TRUE(dimensionOf(piece, eWallSideLeft)->label()->isVisible());
    const math::Transform3<float> placed = textOf()->worldTransform.get();
    const float depth = (placed.position - editorCamera->getCameraTransform().position).length();
    const Vec3 expected = editorCamera->getScreenScaleAtDistance(depth);
    EXPECT_NEAR(placed.scale.x, expected.x, 1e-6f);
    EXPECT_NEAR(placed.scale.y, expected.y, 1e-6f);
    EXPECT_NE(placed.scale, editorCamera->getScreenScaleAtDistance(0.0f)) << "its own depth's";
}

TEST_F(WallCotationEntity, BothRunEndsOnOneWallEntityRegisterOnceWithTheStartSide) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    frame();
    WallEntity* entity = entityOf(piece);
    Dimension* right = entity->rightDimensionEntity();
    ASSERT_NE(right, nullptr);
    // Start on the left side, end on the right side of the same entity: only the left slot
    // takes it, the right one keeps its line.
    CountedDimension* made =
        Dimension::make<CountedDimension>(entity, 0, eWallSideLeft, entity, 1, eWallSideRight).get();
    EXPECT_EQ(entity->leftDimensionEntity(), made);
    EXPECT_EQ(entity->rightDimensionEntity(), right);
    made->destroy();
    EXPECT_EQ(CountedDimension::deletions, 1);
    EXPECT_EQ(entity->leftDimensionEntity(), nullptr);
    EXPECT_EQ(entity->rightDimensionEntity(), right);
}

TEST_F(WallCotationEntity, ALabelWithoutTextIsMeasuredOnAPlaceholder) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    frame();
    WallEntity* entity = entityOf(piece);
    Dimension* dimension = Dimension::make(entity, 0, eWallSideLeft, entity, 1, eWallSideLeft).get();
    dimension->construct();
    dimension->label()->setFont(skin->guiFont.get(), 30.0f);
    ASSERT_TRUE(dimension->label()->text().empty());
    scene->getRootNode()->attachMovableObject(dimension);
    dimension->onAttached();

    // The offset of the first drawing already holds a label's height: the placeholder's.
    EXPECT_EQ(dimension->label()->text(), "4.00 m");
    const float offset = dimension->screenOffset().length();
    dimension->label()->setText(Dimension::kPlaceholderText);
    const float h = dimension->label()->height();
    ASSERT_GT(h, 5.0f);
    EXPECT_NEAR(offset, (h + 5.0f) / 2.0f, 1e-2f);
}

// The icon shows while a selected run's dimensions are edited; a hidden icon is placed when
// it shows, for the zoom of that moment.
TEST_F(WallCotationEntity, CoincidingCornersHideTheLabelButPlaceTheEditIcon) {
    settings->setDisplayed(true);
    usePlanCamera(40.0f);
    arch::Wall* piece = wall({0, 0}, {4, 0});
    frame();
    WallEntity* entity = entityOf(piece);
    // Both ends at the start-left corner.
    Dimension* dimension = attach(Dimension::make(entity, 0, eWallSideLeft, entity, 0, eWallSideLeft).get());
    frame();
    frame();
    EXPECT_EQ(dimension->length(), 0.0f);
    EXPECT_FALSE(dimension->label()->isVisible());
    EXPECT_FALSE(dimension->editIconSubEntity()->isVisible());

    usePlanCamera(90.0f);
    frame();
    tools->select(piece);
    tools->wallDimensionChanging.set(true);
    frame();
    ASSERT_TRUE(dimension->editIconSubEntity()->isVisible());
    EXPECT_EQ(dimension->editIconSubEntity()->transform.get().scale,
              editorCamera->getScreenScaleAtDistance(0.0f))
        << "placed in the frame it shows in";
    EXPECT_FLOAT_EQ(dimension->editIconSubEntity()->transform.get().position.z, 11.0f);
    // The editing font's label height sizes the icon from the next frame on.
    frame();
    EXPECT_FALSE(dimension->label()->isVisible());

    const float s = screenScale();
    const float h = dimension->label()->height();
    const float w = dimension->label()->width();
    const Vec2 corner = piece->geometry().outer[5];
    const math::Transform3<float>& icon = dimension->editIconSubEntity()->transform.get();
    const math::Quaternion<float> turn = dimension->labelNode()->transform.get().orientation;
    const Vec3 expected = Vec3{corner.x, corner.y, 11.0f} +
                          turn.rotate(Vec3{s * (h + 5) / 2 + s * (w + 5) / 2 + 2.5f * s, 0, 0});
    EXPECT_NEAR(icon.position.x, expected.x, kTolerance);
    EXPECT_NEAR(icon.position.y, expected.y, kTolerance);
    EXPECT_FLOAT_EQ(icon.position.z, 11.0f);
    EXPECT_EQ(icon.scale, editorCamera->getScreenScaleAtDistance(0.0f));

    // The icon's square, (h + 5) / 2 from its centre, in the overlay.
    engine3D::Renderable* square = dimension->editIconSubEntity()->renderable(0);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getName().value_or(""), "CotationEditIcon");
    EXPECT_EQ(square->getRenderLayers(), 64);
    EXPECT_EQ(square->sortOrder, 2u);
    EXPECT_FALSE(square->cullFaceEnabled);
    const std::vector<Vec3> corners = square->getVertexData()->getPositions();
    ASSERT_EQ(corners.size(), 6u);
    const float k = (h + 5.0f) / 2.0f;
    EXPECT_EQ(corners[0], (Vec3{-k, -k, 3.0f}));
    EXPECT_EQ(corners[2], (Vec3{k, k, 3.0f}));
}

TEST_F(WallCotationEntity, AStraightRunHasOneLinePerSideHeldByItsTwoEndWalls) {
    arch::NodeList* run = plan->list();
    arch::Node* n0 = plan->node(run, {0, 0});
    arch::Node* n1 = plan->node(run, {4, 0});
    arch::Node* n2 = plan->node(run, {8, 0});
    arch::Node* n3 = plan->node(run, {12, 0});
    arch::Wall* a = pieceBetween(n0, n1);
    arch::Wall* b = pieceBetween(n1, n2);
    arch::Wall* c = pieceBetween(n2, n3);
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);

    // None outside the plan view.
    frame(arch::eEditionMode3D);
    EXPECT_TRUE(dimensions().empty());

    frame();
    EXPECT_EQ(dimensions().size(), 2u);
    for (arch::EWallSide side : {eWallSideLeft, eWallSideRight}) {
        SCOPED_TRACE(side == eWallSideLeft ? "left" : "right");
        Dimension* dimension = dimensionOf(a, side);
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(dimensionOf(c, side), dimension);
        EXPECT_EQ(dimensionOf(b, side), nullptr) << "the middle wall holds none";
        EXPECT_TRUE(joins(*dimension, entityOf(a), entityOf(c)));
        EXPECT_NEAR(dimension->length(), 12.0f, kTolerance);
    }
}

TEST_F(WallCotationEntity, ASlabHasNoLines) {
    room(0, 0, 4, 3);
    frame();
    int slabs = 0;
    for (arch::Wall* piece : storey().walls()) {
        if (!piece->isSlab()) {
            EXPECT_NE(dimensionOf(piece, eWallSideLeft), nullptr);
            continue;
        }
        ++slabs;
        EXPECT_EQ(dimensionOf(piece, eWallSideLeft), nullptr);
        EXPECT_EQ(dimensionOf(piece, eWallSideRight), nullptr);
    }
    EXPECT_GT(slabs, 0);
}

TEST_F(WallCotationEntity, TheLabelTurnsWithTheLineAndStaysReadable) {
    // By the direction of the line (from its start to its end): the label's turn about z.
    struct Case {
        const char* name;
        Vec2 direction;
        float turn;
    };
    const float d = std::numbers::sqrt2_v<float> / 2.0f;
    const std::vector<Case> cases = {
        {"towards +x", {1, 0}, 0.0f},        {"towards -x", {-1, 0}, 0.0f},
        {"towards +y", {0, 1}, -90.0f},      {"towards -y", {0, -1}, 90.0f},
        {"up and right", {d, d}, 45.0f},     {"down and left", {-d, -d}, 45.0f},
        {"down and right", {d, -d}, -45.0f}, {"up and left", {-d, d}, -45.0f},
    };
    // Both lines of a wall run its way: the four axes and the four diagonals, each drawn
    // both ways.
    const std::vector<arch::Wall*> pieces = {
        wall({0, 0}, {4, 0}),   wall({4, 10}, {0, 10}), wall({20, 0}, {20, 4}), wall({30, 4}, {30, 0}),
        wall({40, 0}, {43, 3}), wall({53, 3}, {50, 0}), wall({60, 3}, {63, 0}), wall({73, 0}, {70, 3})};
    frame();
    std::vector<bool> seen(cases.size(), false);
    for (arch::Wall* piece : pieces)
        for (arch::EWallSide side : {eWallSideLeft, eWallSideRight}) {
            Dimension* dimension = dimensionOf(piece, side);
            ASSERT_NE(dimension, nullptr);
            const Vec3 a = pointA(*dimension);
            const Vec3 b = pointB(*dimension);
            const Vec2 direction = Vec2{b.x - a.x, b.y - a.y}.normalized();
            const auto it = std::find_if(cases.begin(), cases.end(), [&direction](const Case& c) {
                return (c.direction - direction).length() < 1e-4f;
            });
            ASSERT_NE(it, cases.end()) << direction.x << ", " << direction.y;
            SCOPED_TRACE(it->name);
            seen[static_cast<std::size_t>(it - cases.begin())] = true;
            const float half = it->turn * std::numbers::pi_v<float> / 360.0f;
            const math::Quaternion<float> q = dimension->labelNode()->transform.get().orientation;
            EXPECT_NEAR(q.w, std::cos(half), 1e-5f);
            EXPECT_NEAR(q.x, 0.0f, 1e-6f);
            EXPECT_NEAR(q.y, 0.0f, 1e-6f);
            EXPECT_NEAR(q.z, std::sin(half), 1e-5f);
        }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(cases.size()));
}

TEST_F(WallCotationEntity, ReleasedOpensTheWallDimensionEditor) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    frame();
    Dimension* dimension = dimensionOf(piece, eWallSideRight);
    ASSERT_NE(dimension, nullptr);
    const engine3D::GUIPointerEvent event{0, 0, {10, 10}, 1};
    EXPECT_TRUE(dimension->released(dimension->frameFillSubEntity(), nullptr, event));
    ASSERT_EQ(host->wallCotationEdits.size(), 1u);
    const velmora_test::FakeEditorHost::WallCotationEdit& edit = host->wallCotationEdits[0];
    EXPECT_EQ(edit.entity, dimension);
    EXPECT_NEAR(edit.length, 4.0f, kTolerance);
    EXPECT_EQ(edit.second, 10.0f);
    EXPECT_EQ(edit.position, dimension->labelNode()->worldTransform.get().position);
    EXPECT_NEAR(edit.position.x, 2.0f, kTolerance);
    EXPECT_TRUE(edit.start);
}

TEST_F(WallCotationEntity, ASecondLineOnASideDestroysTheFirst) {
    arch::Wall* piece = wall({0, 0}, {4, 0});
    frame();
    WallEntity* entity = entityOf(piece);
    CountedDimension* first =
        Dimension::make<CountedDimension>(entity, 0, eWallSideLeft, entity, 1, eWallSideLeft).get();
    EXPECT_EQ(entity->leftDimensionEntity(), first);
    CountedDimension* second =
        Dimension::make<CountedDimension>(entity, 0, eWallSideLeft, entity, 1, eWallSideLeft).get();
    EXPECT_EQ(CountedDimension::deletions, 1);
    EXPECT_EQ(entity->leftDimensionEntity(), second);
    // Registering the held line again changes nothing, nor does releasing another line
    // from the slot: the held one stays registered there.
    entity->setDimensionEntity(eWallSideLeft, second->shared_from_this());
    {
        const std::shared_ptr<CountedDimension> stray =
            Dimension::make<CountedDimension>(nullptr, 0, eWallSideLeft, nullptr, 1, eWallSideLeft);
        entity->releaseDimensionEntity(eWallSideLeft, stray.get());
        EXPECT_EQ(CountedDimension::deletions, 1);
        EXPECT_EQ(entity->leftDimensionEntity(), second);
        stray->destroy();
        EXPECT_EQ(CountedDimension::deletions, 1) << "a line no wall holds lives on its maker's share";
    }
    EXPECT_EQ(CountedDimension::deletions, 2);
    second->destroy();
    EXPECT_EQ(CountedDimension::deletions, 3);
    EXPECT_EQ(entity->leftDimensionEntity(), nullptr);
}

TEST_F(WallCotationEntity, ALineHeldByTwoWallsIsDeletedOnceWhicheverLetsItGo) {
    enum class Drop { eDestroyed, eReleasedByStart, eReleasedByEnd, eStartWallDeleted };
    struct Case {
        const char* name;
        Drop drop;
    };
    const std::vector<Case> cases = {
        {"destroyed", Drop::eDestroyed},
        {"released by the start wall", Drop::eReleasedByStart},
        {"released by the end wall", Drop::eReleasedByEnd},
        {"the start wall deleted", Drop::eStartWallDeleted},
    };
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedDimension::deletions = 0;
        arch::NodeList* startList = path({0, y}, {4, y});
        arch::Wall* startWall = pieceOf(startList);
        arch::Wall* endWall = wall({0, y + 5}, {4, y + 5});
        y += 10.0f;
        frame();
        WallEntity* start = entityOf(startWall);
        WallEntity* end = entityOf(endWall);
        CountedDimension* line =
            Dimension::make<CountedDimension>(start, 0, eWallSideLeft, end, 1, eWallSideRight).get();
        line->construct();
        ASSERT_EQ(start->leftDimensionEntity(), line);
        ASSERT_EQ(end->rightDimensionEntity(), line);
        switch (c.drop) {
        case Drop::eDestroyed:
            line->destroy();
            break;
        case Drop::eReleasedByStart:
            start->releaseDimensionEntity(eWallSideLeft, line);
            break;
        case Drop::eReleasedByEnd:
            end->releaseDimensionEntity(eWallSideRight, line);
            break;
        case Drop::eStartWallDeleted:
            storey().destroyNodeList(startList);
            break;
        }
        frame();
        EXPECT_EQ(CountedDimension::deletions, 1);
        EXPECT_EQ(end->rightDimensionEntity(), nullptr);
    }
}

// destroy holds the line through a share while it unregisters: a line made without `make`
// has none, and is refused with an ASSERT line instead of being torn down.
TEST(WallCotationEntityMaking, DestroyRefusesALineNotMadeThroughMake) {
    platform::ScopedLogCapture capture;
    core::WallCotationEntity line(nullptr, 0, eWallSideLeft, nullptr, 1, eWallSideLeft);
    line.destroy();
    EXPECT_FALSE(line.isDestroying());
    EXPECT_EQ(capture.at(platform::kLogAssert).size(), 1u);
}

} // namespace
