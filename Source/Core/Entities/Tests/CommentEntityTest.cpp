// The comment entity: shown in the settled plan view only, tinted with the palette entry
// its colour matches, numbered, sized by the device, and dragged as one undo step.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/EntityUpdates.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/SiteFrame.h"
#include "Engine3D/GUI/GUIGestureEvent.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Tests/ArchitectureSceneFrameTestSupport.h"
#include "Platform/PlatformSpecifications.h"

namespace {

using core::CommentEntity;
using V3 = math::Vector3<float>;
using V4 = math::Vector4<float>;

// Pins comments on a storey, drives their entities by hand and reads back the icon, the number,
// the position and the undo history. A test usually pins a comment, looks up its entity, runs the
// update through frame, and sends press and release straight to the entity, so no picking through
// the view takes part.
class CommentEntityTest : public velmora_test::SiteFrame {
protected:
    void SetUp() override {
        SiteFrame::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before anything more is built.
        if (IsSkipped() || HasFatalFailure()) return;
        skin = std::make_unique<core::SkinManager>();
    }
    void TearDown() override {
        // The reverse of SetUp: the skin manager outlives the base teardown, so whatever is torn
        // down there can still reach it.
        SiteFrame::TearDown();
        skin.reset();
    }

    // The default colour is the blue palette entry itself and the default number is 3, which the
    // visibility test expects as text. The comment is created without a command, apart from the
    // undo steps that the drag tests count. The new id keeps several pins in one test distinct.
    arch::Comment* pin(const V3& position, const V4& color = {0.0f, 0.34f, 0.78f, 1.0f}, int number = 3) {
        arch::CommentSnapshot snapshot;
        snapshot.element.id = site->architecture()->newId();
        snapshot.position = position;
        snapshot.color = color;
        snapshot.number = number;
        return storey().createCommentWithoutCommand(snapshot);
    }
    // Goes from the comment to its element entity and narrows that to the comment entity. The
    // comment must still exist on the storey, so look the entity up before destroying the comment.
    static CommentEntity& entityOf(arch::Comment* comment) {
        core::ElementEntity* entity = core::ElementEntity::of(comment);
        EXPECT_NE(entity, nullptr);
        return *entity->asCommentEntity();
    }
    // The mode is set on the host and also passed to the update, so the entity finds the same mode
    // whichever of the two it reads.
    void frame(CommentEntity& entity, core::EEditionModeState mode) {
        host->mode.set(mode);
        entity.updateApplicationEditionModeState(mode, 0.0f, 0.0f);
    }
    void select(arch::Comment* comment) {
        tools->select(comment);
        // The answer is dropped: the call has the entity evaluate its selected state right after
        // the change, before a gesture or a frame follows.
        entityOf(comment).isSelected();
    }
    static void press(CommentEntity& entity, const V3& at) {
        const engine3D::GUIGestureEvent event;
        entity.pressed(nullptr, &at, event);
    }
    // No point is passed, so a drag ends where the last move put the comment. The result tells
    // whether the gesture was kept as a change: false for an unselected comment and for an invalid
    // drag.
    static bool release(CommentEntity& entity) {
        const engine3D::GUIGestureEvent event;
        return entity.released(nullptr, nullptr, event);
    }
    static V4 tint(CommentEntity& entity) { return entity.icon()->material()->getDiffuseColor(); }

    std::unique_ptr<core::SkinManager> skin;
};

TEST_F(CommentEntityTest, ShowsOnlyInThePlanAndHidingASelectedCommentClearsTheSelection) {
    arch::Comment* comment = pin({1.0f, 2.0f, 0.0f});
    CommentEntity& entity = entityOf(comment);
    frame(entity, arch::eEditionMode3D);
    EXPECT_FALSE(entity.icon()->isVisible());
    EXPECT_FALSE(entity.numberText()->isVisible());

    frame(entity, arch::eEditionModePlan);
    EXPECT_TRUE(entity.icon()->isVisible());
    EXPECT_TRUE(entity.numberText()->isVisible());
    EXPECT_EQ(entity.numberText()->text(), "3");
    const math::Transform3<float> placed = entity.sceneNode.get()->transform.get();
    // The comment lies at height 0, yet its node is placed at 12; x and y are taken over
    // unchanged.
    EXPECT_EQ(placed.position, V3(1.0f, 2.0f, 12.0f)) << "over the plan";

    select(comment);
    EXPECT_TRUE(entity.isDraggable());
    // Leaving the plan with the comment selected must empty the tools' selection, not just hide
    // the icon.
    frame(entity, arch::eEditionMode3D);
    EXPECT_TRUE(tools->selection.get().empty());

    // A number changed while hidden stays hidden with the icon, and shows with it.
    comment->setNumberWithoutCommand(4);
    // A second update in the 3D view, so the entity meets the new number while hidden; refreshing
    // the text must not make it visible.
    frame(entity, arch::eEditionMode3D);
    EXPECT_FALSE(entity.numberText()->isVisible());
    frame(entity, arch::eEditionModePlan);
    EXPECT_TRUE(entity.numberText()->isVisible());
    EXPECT_EQ(entity.numberText()->text(), "4");
}

TEST_F(CommentEntityTest, TheIconTakesThePaletteEntryItsColourMatches) {
    struct Case {
        const char* name;
        V4 color;
        V4 tint;
    };
    const V4 blue{0.0f, 0.34f, 0.78f, 1.0f};
    const V4 red{0.78f, 0.0f, 0.0f, 1.0f};
    const V4 yellow{0.94f, 0.7f, 0.0f, 1.0f};
    // The order matters, as one comment goes through all the cases. Red differs by 0.005 and
    // 0.009, within 0.01 in each component. The third colour is 0.02 off yellow in green, so it
    // matches nothing and keeps the yellow left by the second case. The tint is the palette entry,
    // not the comment's own colour.
    const Case cases[] = {
        {"red within 0.01", {0.785f, 0.009f, 0.0f, 1.0f}, red},
        {"yellow exactly", yellow, yellow},
        {"farther than 0.01 in one component keeps the last tint", {0.94f, 0.72f, 0.0f, 1.0f}, yellow},
        {"back to blue", {0.0f, 0.335f, 0.785f, 0.995f}, blue},
    };
    arch::Comment* comment = pin({0.0f, 0.0f, 0.0f});
    CommentEntity& entity = entityOf(comment);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comment->setColorWithoutCommand(c.color);
        frame(entity, arch::eEditionModePlan);
        EXPECT_EQ(tint(entity), c.tint);
    }
}

TEST_F(CommentEntityTest, TheIconAndTheNumberAreSizedByTheDevice) {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    ASSERT_NE(facade, nullptr);
    struct Case {
        int deviceType;
        float halfSize;
        float numberHeight;
    };
    // Device type 1 gets 0.7 of the other size: 0.7 × 37.5 = 26.25 and 0.7 × 8 = 5.6. The squares
    // are therefore 52.5 and 75 units wide before the node's scale.
    const Case cases[] = {{1, 26.25f, 5.6f}, {2, 37.5f, 8.0f}, {3, 37.5f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        // Set before the comment is pinned, because the icon's size is settled when the comment is
        // made.
        facade->setDeviceType(c.deviceType);
        arch::Comment* comment = pin({0.0f, 0.0f, 0.0f});
        CommentEntity& entity = entityOf(comment);
        frame(entity, arch::eEditionModePlan);
        const math::AABB3<float> box = entity.icon()->renderable(0)->getVertexData()->getAABB();
        EXPECT_FLOAT_EQ(box.max.x - box.min.x, 2 * c.halfSize);
        EXPECT_FLOAT_EQ(box.max.y - box.min.y, 2 * c.halfSize);
        // The number sits above the icon's centre, scaled with the icon by the one node.
        const math::Transform3<float> placed = entity.sceneNode.get()->worldTransform.get();
        engine3D::Renderable* number = entity.numberText()->textRenderable();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->worldTransform.get().position, placed.transformPoint({0.0f, c.numberHeight, 0.0f}));
        EXPECT_EQ(number->worldTransform.get().scale, placed.scale);
        EXPECT_EQ(entity.icon()->renderable(0)->getRenderLayers(), 64u);
        EXPECT_FALSE(entity.icon()->renderable(0)->cullFaceEnabled);
        storey().destroyCommentWithoutCommand(comment);
    }
    // The facade is one instance for the whole process, so the last case's type must not carry
    // over into later tests.
    facade->setDeviceType(0);
}

// Comments of one icon size draw one shared square; a comment of the other size gets its
// own, and a comment that goes leaves the square of those that stay.
TEST_F(CommentEntityTest, CommentsOfOneSizeShareTheIconSquare) {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    ASSERT_NE(facade, nullptr);
    const auto square = [&](arch::Comment* comment) {
        return entityOf(comment).icon()->renderable(0)->getVertexData();
    };
    const auto side = [&](arch::Comment* comment) {
        const math::AABB3<float> box = square(comment)->getAABB();
        return box.max.x - box.min.x;
    };
    facade->setDeviceType(2);
    arch::Comment* first = pin({0.0f, 0.0f, 0.0f});
    arch::Comment* second = pin({2.0f, 0.0f, 0.0f});
    facade->setDeviceType(1);
    arch::Comment* phone = pin({4.0f, 0.0f, 0.0f});
    // All the squares are measured under type 0, so the differing sides show that each comment
    // kept the size of the device it was made on.
    facade->setDeviceType(0);

    // Compares the vertex data objects themselves; two equal squares built separately would fail.
    EXPECT_EQ(square(first), square(second));
    EXPECT_NE(square(phone), square(first));
    EXPECT_FLOAT_EQ(side(phone), 2 * CommentEntity::kPhoneIconHalfSize);
    storey().destroyCommentWithoutCommand(first);
    EXPECT_FLOAT_EQ(side(second), 2 * CommentEntity::kIconHalfSize);
    // Destroying the first comment must not release the buffer the second still draws from; 0 is
    // no buffer in OpenGL. Of the two users, one is left.
    EXPECT_NE(square(second)->getVertexBuffer(), 0u);
    EXPECT_EQ(square(second)->getUsers().size(), 1u);
}

// Runs three gestures on one comment: a press while unselected, a valid drag that is then undone,
// and a drag that turns invalid before its release.
TEST_F(CommentEntityTest, ADragIsOneStepAndAnUnselectedCommentOpensNoGroup) {
    arch::Comment* comment = pin({1.0f, 1.0f, 0.5f});
    CommentEntity& entity = entityOf(comment);
    frame(entity, arch::eEditionModePlan);

    press(entity, {1.2f, 1.0f, 0.0f});
    EXPECT_FALSE(host->hasCommandGroup());
    EXPECT_FALSE(release(entity));

    select(comment);
    const int steps = host->history.index();
    // The pointer goes down 0.2 to the right of the comment, and the drag keeps that offset: the
    // last move to x = 3.2 puts the comment at 3.0. The pointer's height of 0 is ignored and 0.5
    // stays.
    press(entity, {1.2f, 1.0f, 0.0f});
    ASSERT_TRUE(host->hasCommandGroup());
    EXPECT_TRUE(entity.moved(nullptr, {2.2f, 1.0f, 0.0f}, {}));
    EXPECT_TRUE(entity.moved(nullptr, {3.2f, 2.0f, 0.0f}, {}));
    EXPECT_EQ(host->openGroups().back()->children().size(), 1u) << "each move replaces the last";
    EXPECT_TRUE(release(entity));
    EXPECT_EQ(comment->position(), V3(3.0f, 2.0f, 0.5f)) << "the offset kept, the height of the press";
    EXPECT_EQ(host->history.index(), steps + 1);
    host->history.undo();
    EXPECT_EQ(comment->position(), V3(1.0f, 1.0f, 0.5f));

    // Invalid at the release: back where it was, nothing to undo.
    press(entity, {1.0f, 1.0f, 0.0f});
    entity.moved(nullptr, {4.0f, 4.0f, 0.0f}, {});
    comment->setValidity(arch::eInvalidUnknown);
    EXPECT_FALSE(release(entity));
    EXPECT_EQ(comment->position(), V3(1.0f, 1.0f, 0.5f));
    // The undo above already brought the index back to steps, so the abandoned drag must leave it
    // there.
    EXPECT_EQ(host->history.index(), steps);
    EXPECT_FALSE(host->hasCommandGroup());
}

// A drag replaces its previous move inside the open group. The comment is not selected here, so
// its press opens no group, and the moves must not roll back what another gesture recorded in the
// group that is open.
TEST_F(CommentEntityTest, AMoveWithoutItsOwnGroupLeavesAnOpenGroupAlone) {
    arch::Comment* comment = pin({1.0f, 1.0f, 0.0f});
    arch::Comment* other = pin({5.0f, 5.0f, 0.0f});
    CommentEntity& entity = entityOf(comment);
    host->beginCommandGroup("another gesture", false);
    other->setPosition({6.0f, 6.0f, 0.0f});
    press(entity, {1.0f, 1.0f, 0.0f});
    entity.moved(nullptr, {2.0f, 1.0f, 0.0f}, {});
    EXPECT_EQ(other->position(), V3(6.0f, 6.0f, 0.0f)) << "the other gesture's change stays";
    release(entity);
    host->endCommandGroup();
}

// The scene's frame loop skips an entity whose update read nothing that changed since it
// last ran: a zoom and a moved comment must still reach the icon through that loop.
TEST_F(CommentEntityTest, TheFrameLoopThatSkipsSettledEntitiesFollowsAZoomAndAMove) {
    arch::Comment* comment = pin({1.0f, 0.0f, 0.0f});
    CommentEntity& entity = entityOf(comment);
    host->mode.set(arch::eEditionModePlan);
    usePlanCamera(50.0f);
    const std::vector<CommentEntity*> entities{&entity};
    // Two passes after each change: in the second the test has altered nothing, so the loop is
    // also run on an entity that may have settled.
    const auto frames = [&entities] {
        for (int i = 0; i < 2; ++i) core::updateEntities(entities, arch::eEditionModePlan, 0.0f, 0.0f);
    };
    frames();
    engine3D::SceneNode* node = entity.sceneNode.get();
    ASSERT_NE(node, nullptr);
    const float far = node->transform.get().scale.x;

    // Twice as many pixels per metre: the icon, kept about its size on screen, shrinks in
    // metres.
    usePlanCamera(100.0f);
    frames();
    // Keeping the exact size on screen would halve the scale; the bound of 0.75 leaves room for a
    // size that is only roughly kept.
    EXPECT_LT(node->transform.get().scale.x, 0.75f * far);

    comment->setPositionWithoutCommand({2.0f, 1.0f, 0.0f});
    frames();
    EXPECT_FLOAT_EQ(node->transform.get().position.x, 2.0f);
    EXPECT_FLOAT_EQ(node->transform.get().position.y, 1.0f);
}

TEST_F(CommentEntityTest, RefusesDroppedMaterials) {
    CommentEntity& entity = entityOf(pin({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(entity.acceptsDrop(entity.icon(), {}, std::make_shared<engine3D::Material>(), false));
}

TEST_F(CommentEntityTest, TheIconIsDrawnInItsTintWithTheDarkNumberOnIt) {
    CommentEntity& entity = entityOf(pin({1.0f, 0.0f, 0.0f}, {0.78f, 0.0f, 0.0f, 1.0f}, 8));
    frame(entity, arch::eEditionModePlan);
    // With the ground hidden, the sample beside the icon shows the light backdrop.
    site->groundEntity()->mesh()->setVisible(false);
    // 50 pixels per metre: the comment 50 pixels right of the middle; its icon keeps its
    // size on screen, about 55 pixels wide.
    usePlanCamera(50.0f);
    // The icon's scale follows the zoom, so the entity is updated again after the camera changes
    // and before drawing.
    frame(entity, arch::eEditionModePlan);
    const engine3D::testing::Picture picture = draw();
    const int x = kSize / 2 + 50;
    const int y = kSize / 2;
    // Inside the icon, whose half width is about 27 pixels, but to the right of the 12 columns
    // searched for the number below, so the tint is read and not a digit.
    const engine3D::testing::Rgba body = picture.at(x + 15, y + 15);
    EXPECT_GT(body[0], 150) << "the red tint: " << engine3D::testing::describe(body);
    EXPECT_LT(body[1], 60) << engine3D::testing::describe(body);
    // 40 pixels from the centre is past the icon's edge at about 27.
    const engine3D::testing::Rgba beside = picture.at(x + 40, y);
    EXPECT_GT(beside[1], 200) << "outside the icon: " << engine3D::testing::describe(beside);
    int dark = 0;
    for (int dy = -10; dy <= 25; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
            const engine3D::testing::Rgba seen = picture.at(x + dx, y + dy);
            // All three channels must be dark, which leaves out the red body with its red above
            // 150. More than 10 such pixels are wanted among the 25 × 36 = 900 searched.
            if (seen[0] < 80 && seen[1] < 80 && seen[2] < 80) ++dark;
        }
    EXPECT_GT(dark, 10) << "the number's pixels inside the icon";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
