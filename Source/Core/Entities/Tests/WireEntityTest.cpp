// The wire entity on the headless context: the plan line 10 above the wire and its picking
// band, both in the overlay and rebuilt when the ends move or the plan zooms; the band's
// width across the plan direction; nothing drawn outside the plan view; the line's colour
// from the selection and the capture; dropped materials refused; a wire made on a storey
// that is not being edited cannot be touched.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "Architecture/Tests/ModelTestSupport.h"
#include "Core/Entities/StoreyNode.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "WireTestSupport.h"

namespace {

using core::SubEntity;
using wire_test::Colour;
using wire_test::Vec3;

// Absolute, in metres. The lifted coordinates are near 10, where neighbouring floats are about
// 1e-6 apart, so this leaves room for a few roundings and no more.
constexpr float kTolerance = 1e-5f;

// Compares one component at a time, so a failure names the axis that is off; `what` tells which
// point it was.
void expectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// The band's triangles (c0, c1, c2) and (c2, c3, c0) around the lifted ends a and b, `p`
// being the half width across the plan direction.
void expectBand(const std::vector<Vec3>& band, const Vec3& a, const Vec3& b, const Vec3& across) {
    // The size is asserted before the loop indexes the band. A failed assertion leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(band.size(), 6u);
    // The order of the corners is checked as well as their places. With `across` turned a quarter
    // left of the wire's direction, both triangles wind clockwise seen from +z.
    const std::vector<Vec3> corners = {a - across, a + across, b + across,
                                       b + across, b - across, a - across};
    for (std::size_t i = 0; i < corners.size(); ++i)
        expectNear(band[i], corners[i], "corner " + std::to_string(i));
}

// The alias below gives the tests the suite name WireEntity; the entity's own class is therefore
// written core::WireEntity throughout.
class WireEntityFrame : public wire_test::WireFrame {};
using WireEntity = WireEntityFrame;

// Looks at the entity twice: as creation leaves it, with its materials set but no line geometry,
// and again after one frame has filled both parts.
TEST_F(WireEntity, MakesTheLineAndTheBandInTheOverlayAtTheFirstFrame) {
    arch::Wire* wire = addWire({1, 2, 0.5f}, {4, 2, 0.5f});
    core::WireEntity& entity = entityOf(wire);
    EXPECT_EQ(entity.kind, core::Entity::eTypeElement | core::Entity::eTypeWire);
    EXPECT_EQ(entity.wire(), wire);
    EXPECT_TRUE(entity.isSelectable());
    EXPECT_FALSE(entity.isDraggable());
    SubEntity* line = entity.lineSubEntity();
    SubEntity* band = entity.pickingSubEntity();
    EXPECT_EQ(line->renderable(0), nullptr) << "made by the first update";
    EXPECT_EQ(line->material()->getLineWidth(), 2.0f);
    EXPECT_EQ(colourOf(band), (Colour{0, 0, 0, 0}));
    // Both grip nodes hang under the site's node, before the entity's own.
    const std::vector<engine3D::SceneNode*>& children = site->sceneNode()->children.get();
    // The exact count also catches a stray extra node. The order matters here because the children
    // are compared by index.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[1], entity.gripNode(0));
    EXPECT_EQ(children[2], entity.gripNode(1));
    EXPECT_EQ(children[3], entity.sceneNode.get());

    frame();
    engine3D::Renderable* lineRenderable = line->renderable(0);
    engine3D::Renderable* bandRenderable = band->renderable(0);
    ASSERT_NE(lineRenderable, nullptr);
    ASSERT_NE(bandRenderable, nullptr);
    EXPECT_EQ(lineRenderable->getName(), "WireLine");
    EXPECT_EQ(bandRenderable->getName(), "WireLinePicking");
    EXPECT_EQ(lineRenderable->getVertexData()->getPrimitiveMode(), static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(bandRenderable->getVertexData()->getPrimitiveMode(), static_cast<GLenum>(GL_TRIANGLES));
    // The lift is added to the wire's own height: 0.5 + 10 = 10.5 at both ends.
    EXPECT_EQ(positions(line), (std::vector<Vec3>{{1, 2, 10.5f}, {4, 2, 10.5f}}));
    for (engine3D::Renderable* r : {lineRenderable, bandRenderable}) {
        SCOPED_TRACE(*r->getName());
        EXPECT_EQ(r->getScene(), scene.get());
        EXPECT_EQ(r->getRenderLayers(), 64u);
        EXPECT_TRUE(r->isEnabled());
        EXPECT_TRUE(r->isPickable());
        EXPECT_TRUE(r->getVertexData()->usesGLBuffers());
    }
    // Face culling applies to polygons and not to lines, so the setting matters for the band
    // alone. Its clockwise triangles would be dropped from above under GL's default
    // counter-clockwise front face.
    EXPECT_TRUE(lineRenderable->cullFaceEnabled);
    EXPECT_FALSE(bandRenderable->cullFaceEnabled);
    for (SubEntity* part : {line, band})
        EXPECT_NE(part->flags.get() & SubEntity::ePropertyPickMark, 0u) << part->name();
    EXPECT_EQ(colourOf(line), wire_test::kRed);
    // The band stays enabled and pickable with zero alpha: it is there to be hit, not seen.
    EXPECT_EQ(colourOf(band), (Colour{0, 0, 0, 0}));
}

TEST_F(WireEntity, TheBandRunsAlongThePlanDirectionFourScreenPixelsWide) {
    // The expected direction is written out by hand for each case, so the test does not repeat the
    // entity's own calculation of it.
    struct Case {
        const char* name;
        Vec3 start;
        Vec3 end;
        // The plan direction as the band takes it.
        float dx;
        float dy;
    };
    // The direction is the plan part of the wire divided by its 3D length. The diagonal gives 3/5
    // and 4/5, still of length 1; the sloping wire gives 3/5 and 0, because its rise of 4 counts
    // in the length but not in the plan.
    const Case cases[] = {
        {"along x", {0, 0, 0}, {3, 0, 0}, 1.0f, 0.0f},
        {"diagonal", {0, 0, 0}, {3, 4, 0}, 0.6f, 0.8f},
        // Plan length 3 over a 3D length of 5: the band narrows to 3/5.
        {"sloping", {0, 0, 0}, {3, 0, 4}, 0.6f, 0.0f},
        // Ends 5 mm apart: the band runs along x instead, around both ends.
        {"shorter than 1 cm", {1, 1, 0}, {1, 1.005f, 0}, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wires of earlier cases stay in the storey, so the entity is looked up from the wire
        // just added.
        core::WireEntity& entity = entityOf(addWire(c.start, c.end));
        frame();
        // Half the line width (2) in screen pixels, doubled on each side.
        const float h = 2.0f * 0.5f * gripScale({0, 0, 0});
        // The direction turned a quarter left and scaled. At 32 pixels per metre h is 1/32, so
        // along x the half width is 0.0625 m and the whole band 0.125 m, or 4 pixels; the sloping
        // wire gets 0.6 of that, 0.075 m.
        const Vec3 across{-c.dy * h * 2.0f, c.dx * h * 2.0f, 0.0f};
        expectBand(positions(entity.pickingSubEntity()), c.start + Vec3{0, 0, 10}, c.end + Vec3{0, 0, 10},
                   across);
    }
    // The plan camera shows 32 pixels per metre: the band is 4 pixels wide.
    EXPECT_NEAR(gripScale({0, 0, 0}), 1.0f / 32.0f, 1e-6f);
}

TEST_F(WireEntity, FollowsItsEndsAndTheZoomAndRestsInBetween) {
    arch::Wire* wire = addWire({0, 0, 0}, {3, 0, 0});
    core::WireEntity& entity = entityOf(wire);
    frame();
    // The counters move on by one at each rebuild, so comparing them shows whether work was done
    // even where the result would look the same.
    const std::uint32_t built = entity.lineEntityDirtyBinding.cachedValue();
    const std::uint32_t coloured = entity.renderingStateDirtyBinding.cachedValue();
    frame();
    EXPECT_EQ(entity.lineEntityDirtyBinding.cachedValue(), built) << "a steady frame rebuilds nothing";
    EXPECT_EQ(entity.renderingStateDirtyBinding.cachedValue(), coloured);
    engine3D::Renderable* line = entity.lineSubEntity()->renderable(0);

    wire->setPointsWithoutCommand({{1, 1, 0}, {1, 5, 0}});
    frame();
    // Both ends moved in one call, and that costs a single rebuild.
    EXPECT_EQ(entity.lineEntityDirtyBinding.cachedValue(), built + 1);
    EXPECT_EQ(entity.lineSubEntity()->renderable(0), line) << "refilled in place";
    EXPECT_EQ(positions(entity.lineSubEntity()), (std::vector<Vec3>{{1, 1, 10}, {1, 5, 10}}));
    // Refilling the vertices in place must also refresh the bounds, which would otherwise still
    // end at y = 0 from the first wire.
    EXPECT_EQ(line->getBoundingBox().max.y, 5.0f);
    float h = gripScale({0, 0, 0});
    // The wire now runs along +y, so a quarter turn left points to -x: the half width is 2h =
    // 0.0625 m, and the band reaches x = 1.0625.
    expectBand(positions(entity.pickingSubEntity()), {1, 1, 10}, {1, 5, 10}, {-2 * h, 0, 0});
    EXPECT_NEAR(entity.pickingSubEntity()->renderable(0)->getBoundingBox().max.x, 1 + 2 * h, kTolerance);

    usePlanCamera(64.0f);
    frame();
    // The zoom alone causes this rebuild, as the ends have not moved. The half width drops to 2/64
    // = 0.03125 m, which is again 4 pixels across at 64 pixels per metre.
    EXPECT_EQ(entity.lineEntityDirtyBinding.cachedValue(), built + 2);
    h = gripScale({0, 0, 0});
    EXPECT_NEAR(h, 1.0f / 64.0f, 1e-6f);
    expectBand(positions(entity.pickingSubEntity()), {1, 1, 10}, {1, 5, 10}, {-2 * h, 0, 0});
    // The line's vertices do not depend on the zoom; its width is set on the material.
    EXPECT_EQ(positions(entity.lineSubEntity()), (std::vector<Vec3>{{1, 1, 10}, {1, 5, 10}}));
}

TEST_F(WireEntity, DrawsNothingOutsideThePlanView) {
    core::WireEntity& entity = entityOf(addWire({0, 0, 0}, {3, 0, 0}));
    // A first plan frame makes the renderables, which the loop then uses without a null check.
    frame();
    for (const arch::EditionMode mode :
         {arch::eEditionMode3D, arch::eEditionModeSwitchingTo3D, arch::eEditionModeSwitchingToPlan,
          arch::eEditionModeSecond3D, arch::eEditionModeSwitchingToPlanFromSecond3D}) {
        SCOPED_TRACE(mode);
        host->mode.set(mode);
        frame();
        for (SubEntity* part : {entity.lineSubEntity(), entity.pickingSubEntity()}) {
            EXPECT_FALSE(part->isVisible()) << part->name();
            EXPECT_FALSE(part->renderable(0)->isEnabled()) << part->name();
        }
        // Going back to the plan between modes makes each one hide parts that were showing.
        // Without it, the later modes would pass on what the first had already hidden.
        host->mode.set(arch::eEditionModePlan);
        frame();
        for (SubEntity* part : {entity.lineSubEntity(), entity.pickingSubEntity()})
            EXPECT_TRUE(part->renderable(0)->isEnabled()) << part->name();
    }
}

TEST_F(WireEntity, IsInTheAccentColourWhileSelectedExceptInACapture) {
    arch::Wire* wire = addWire({0, 0, 0}, {3, 0, 0});
    core::WireEntity& entity = entityOf(wire);
    struct Case {
        bool selected;
        core::ECapturingMode capturing;
        Colour expected;
    };
    // The order counts, since the state carries over from row to row. The third row starts a
    // capture with the wire still selected, so the capture alone turns it red; the last row brings
    // the accent back once the capture has ended.
    const Case cases[] = {
        {false, core::eCapturingNone, wire_test::kRed}, {true, core::eCapturingNone, wire_test::kAccent},
        {true, core::eCapturingPlan, wire_test::kRed},  {true, core::eCapturing3D, wire_test::kRed},
        {false, core::eCapturingPlan, wire_test::kRed}, {true, core::eCapturingNone, wire_test::kAccent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", capturing " << c.capturing);
        if (c.selected)
            tools.select(wire);
        else
            tools.clearSelection();
        host->capturing.set(c.capturing);
        frame();
        // A capture changes the colour only: the wire still reports itself selected while it is
        // drawn red.
        EXPECT_EQ(entity.isSelected(), c.selected);
        EXPECT_EQ(colourOf(entity.lineSubEntity()), c.expected);
        EXPECT_EQ(colourOf(entity.pickingSubEntity()), (Colour{0, 0, 0, 0}));
    }
    // Another skin's accent colour recolours the selected wire.
    const Colour green{0.0f, 1.0f, 0.0f, 1.0f};
    // This relies on the last row above, which leaves the wire selected with no capture running.
    skin->accentuationColor.set(green);
    frame();
    EXPECT_EQ(colourOf(entity.lineSubEntity()), green);
}

TEST_F(WireEntity, RefusesDraggedMaterialsAndIgnoresADrop) {
    core::WireEntity& entity = entityOf(addWire({0, 0, 0}, {3, 0, 0}));
    frame();
    const auto material = std::make_shared<engine3D::Material>("tiles.webp");
    const Vec3 point{1, 0, 10};
    // The calls follow a whole drag from entering to leaving, drop included, although the entity
    // has already refused it.
    EXPECT_FALSE(entity.acceptsDrop(entity.lineSubEntity(), point, material, false));
    EXPECT_FALSE(entity.dragEntered(entity.lineSubEntity(), point, material, false));
    entity.dragMoved(entity.lineSubEntity(), point, material, false);
    entity.dropped(entity.lineSubEntity(), point, material, false);
    entity.dragExited(entity.lineSubEntity(), point, material, false);
    EXPECT_TRUE(entityScene.recentMaterials.empty()) << "a drop records no material";
    EXPECT_EQ(entity.state.get(), 0u);
    // One more frame lets any change the drop had left pending reach the material before it is
    // checked.
    frame();
    EXPECT_EQ(colourOf(entity.lineSubEntity()), wire_test::kRed);
    EXPECT_EQ(entity.lineSubEntity()->material()->getName(), "wireLine");
}

TEST_F(WireEntity, OnAStoreyNotBeingEditedItIsNeitherSelectableNorPickable) {
    // Declared before the storey node, so destroyed after it: the node never outlives the storey
    // it was given.
    model_test::Building other;
    core::StoreyNode idle(&other.storey(), nullptr);
    arch::WireSnapshot snapshot;
    snapshot.endPoint = {3, 0, 0};
    arch::Wire* wire = other.storey().createWireWithoutCommand(snapshot);
    // The fixture's entityOf asks the site, and this wire belongs to another building, so the
    // entity is reached from the wire itself.
    core::WireEntity* entity = core::ElementEntity::of(wire)->asWireEntity();
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->isEditable());
    EXPECT_FALSE(entity->isSelectable());
    // The site's frame driver does not run this building's entities, so the update is called
    // directly.
    entity->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    for (SubEntity* part : {entity->lineSubEntity(), entity->pickingSubEntity()}) {
        SCOPED_TRACE(part->name());
        EXPECT_EQ(part->flags.get() & (SubEntity::ePropertyPickable | SubEntity::ePropertyPickMark), 0u);
        // The line and the band are still built here; being out of reach takes away the picking,
        // not the geometry.
        ASSERT_NE(part->renderable(0), nullptr);
        EXPECT_FALSE(part->renderable(0)->isPickable());
    }
    // A selection does not reach it.
    tools.select(wire);
    entity->updateApplicationEditionModeState(arch::eEditionModePlan, 0.0f, 0.0f);
    EXPECT_FALSE(entity->isSelected());
    EXPECT_EQ(colourOf(entity->lineSubEntity()), wire_test::kRed);
    // The tools belong to the fixture and outlive `other`, so the selection is emptied before the
    // wire goes away with its building.
    tools.clearSelection();
}

} // namespace
