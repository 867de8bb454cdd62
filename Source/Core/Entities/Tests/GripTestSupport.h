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

    // Anything but the dark background of a frame with nothing else in it.
    static bool lit(const Rgba& c) { return c[0] + c[1] + c[2] > 60; }
    // The skin images' blue, away from their white marks and soft edges.
    static bool blue(const Rgba& c) { return c[2] > 150 && c[0] < 110 && c[1] < 170 && c[1] > 70; }
    // The lit pixels' bounding rectangle in the picture: (left, bottom, right, top), all -1
    // when none is lit.
    static std::array<int, 4> litBox(const Picture& picture) {
        std::array<int, 4> box{-1, -1, -1, -1};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (!lit(picture.at(x, y))) continue;
                if (box[0] < 0) box = {x, y, x, y};
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
            }
        return box;
    }

    velmora_test::FakeEntityScene entityScene;
    velmora_test::FakeObjectGripOwner owner;
    std::unique_ptr<velmora_test::FakeEditorCamera> editorCamera;
    std::unique_ptr<core::SkinManager> skin;
    std::unique_ptr<engine3D::SceneNode> parent;
};

} // namespace grip_test
