#pragma once
// Pieces the manipulator grip tests share: the headless context with the plan camera, the
// camera manager, the skin, the scene manager and the object grips faked around it, a
// parent node under the scene's root that the grips hang on, and the probes of a drawn
// frame (lit pixels on the white a frame is cleared to here, and their extent).

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/Entities/SubEntity.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/EntityFrame.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEntityScene.h"
#include "Core/Tests/Support/FakeObjectGripOwner.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/Texture.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Vector3.h"

namespace grip_test {

using Vec3 = math::Vector3<float>;
using engine3D::testing::Picture;
using engine3D::testing::Rgba;

// The grips' attenuation of the screen-constant scale.
constexpr float kAttenuation = 0.98f;

class GripFrame : public velmora_test::EntityFrame {
protected:
    void SetUp() override {
        EntityFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        editorCamera = std::make_unique<velmora_test::FakeEditorCamera>(*camera, kSize, kSize);
        skin = std::make_unique<core::SkinManager>();
        parent = std::make_unique<engine3D::SceneNode>("grips");
        parent->setParent(scene->getRootNode());
    }
    void TearDown() override {
        parent.reset();
        skin.reset();
        editorCamera.reset();
        EntityFrame::TearDown();
    }

    // Runs the owner's request and the capturing mode through their cases (`ask` being
    // the grip's setVisible, `update` its per-frame update) and checks that every part
    // shows, and its renderables draw, exactly when asked outside a capture.
    template <typename Ask, typename Update>
    void expectShownWhenAskedOutsideACapture(Ask ask, Update update,
                                             const std::vector<core::SubEntity*>& parts) {
        struct Case {
            bool asked;
            core::ECapturingMode capturing;
            bool shown;
        };
        for (const Case& c : {Case{true, core::eCapturingNone, true}, Case{true, core::eCapturingPlan, false},
                              Case{true, core::eCapturing3D, false}, Case{false, core::eCapturingNone, false},
                              Case{true, core::eCapturingNone, true}}) {
            SCOPED_TRACE(testing::Message() << "asked " << c.asked << ", capturing " << c.capturing);
            ask(c.asked);
            host->capturing.set(c.capturing);
            update();
            for (core::SubEntity* part : parts) {
                EXPECT_EQ(part->isVisible(), c.shown) << part->name();
                for (engine3D::Renderable* r : part->renderables()) EXPECT_EQ(r->isEnabled(), c.shown);
            }
        }
    }

    float gripScale(const Vec3& at) { return editorCamera->computeGripScale(at, kAttenuation); }

    // The path of the part's texture, empty without one.
    static std::string texturePath(core::SubEntity* part) {
        const auto& texture = part->material()->getDiffuseTexture();
        return texture ? texture->getPath() : std::string();
    }
    static bool hasImage(core::SubEntity* part, const std::string& image) {
        return texturePath(part).find(image) != std::string::npos;
    }
    static const std::vector<Vec3>& positions(core::SubEntity* part) {
        return part->renderable(0)->getVertexData()->getPositions();
    }

    // At least half the skin images' blue, over whatever the frame is cleared to: their
    // edge pixels, which filtering blends with the background, count by how much of them
    // the image covers.
    static bool blue(const Rgba& c) { return c[2] - c[0] > 90; }
    // The first and the last blue pixel of row y (column x when `column`), -1 when none.
    static std::pair<int, int> blueRun(const Picture& picture, int line, bool column) {
        int first = -1;
        int last = -1;
        for (int i = 0; i < kSize; ++i) {
            if (!blue(column ? picture.at(line, i) : picture.at(i, line))) continue;
            if (first < 0) first = i;
            last = i;
        }
        return {first, last};
    }
    // The picture's pixel of a point of the plan, seen by usePlanCamera(ppm) from above the
    // origin, as a float for comparisons within a pixel.
    static float pixelOf(float metres, float pixelsPerMetre) {
        return static_cast<float>(kSize) / 2.0f + metres * pixelsPerMetre;
    }
    // Checks that the blue run along row (or column) `line` spans from `from` to `to`
    // metres of the plan, each end within a pixel.
    static void expectBlueRun(const Picture& picture, int line, bool column, float from, float to,
                              float pixelsPerMetre) {
        const auto [first, last] = blueRun(picture, line, column);
        EXPECT_NEAR(static_cast<float>(first), pixelOf(from, pixelsPerMetre), 1.0f) << "first";
        EXPECT_NEAR(static_cast<float>(last + 1), pixelOf(to, pixelsPerMetre), 1.0f) << "last";
    }

    velmora_test::FakeEntityScene entityScene;
    velmora_test::FakeObjectGripOwner owner;
    std::unique_ptr<velmora_test::FakeEditorCamera> editorCamera;
    std::unique_ptr<core::SkinManager> skin;
    std::unique_ptr<engine3D::SceneNode> parent;
};

} // namespace grip_test
