// A storage drawn: a wall with a door cut and capped, made into vertex data with GL buffers
// on the shared index buffer and drawn with the engine's colour program into the headless
// host framebuffer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CutGeometrySupport.h"
#include "Engine3D/Geometry/CutCaps.h"
#include "Engine3D/Geometry/DynamicStorage.h"
#include "Engine3D/Geometry/VolumeCutting.h"
#include "Engine3D/Render/AutoUniform.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/VertexData.h"
#include "GLTestSupport.h"
#include "Math/Matrix4.h"

namespace {

using engine3D::DynamicStorage;
using engine3D::RenderDriver;
using engine3D::RenderEngine;
using Vec3 = math::Vector3<float>;

// Cuts a door out of a wall, caps the cut, draws the result once and compares a few pixels with
// the expected colours. The fixture supplies the GL context and the data folder, and the test
// builds the geometry on the CPU before turning it into vertex data. Probe points in wall
// coordinates pass through the same matrix the shader receives, so the pixels looked up follow the
// view.
class DynamicStorageGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that call, so it has to
        // be checked again here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
    }
    void TearDown() override {
        // Released before the base fixture is torn down, the reverse of SetUp. After an early
        // return the pointer is null and this does nothing.
        resources.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
};

TEST_F(DynamicStorageGL, AWallWithADoorCutAndCappedShowsTheClearColourThroughTheOpening) {
    // Declared before the vertex data, so it is destroyed after it, and both are gone before
    // TearDown runs.
    RenderEngine engine;
    engine.initialize();
    engine3D::ShaderProgram* program = RenderEngine::getColorProgram();
    ASSERT_TRUE(program && program->isLinked());

    // A wall 4 m long, 0.2 m thick, 2.5 m high; a door 1 m wide, 2 m high, from x = 1.
    DynamicStorage wall, cut;
    wall.reset(GL_TRIANGLES, 0, true, true, false);
    wall.appendVertices(engine3D::testing::boxTriangles({0, 0, 0}, {4, 0.2f, 2.5f}));
    // The door reaches past the wall in y (-1 to 1.2 against 0 to 0.2) and below its foot, so only
    // the planes x = 1, x = 2 and z = 2 cut through the wall.
    const std::vector<math::ConvexVolume> door = {engine3D::testing::boxVolume({1, -1, -1}, {2, 1.2f, 2})};
    math::CutSegmentLists lists;
    engine3D::subtractVolumes(wall, door, {}, cut, &lists);
    engine3D::CutPlaneSegments planes;
    // Takes the same door list as the cut, because the segments in lists came from those volumes.
    engine3D::groupSegmentsByPlane(door, {}, lists, planes);
    std::vector<Vec3> caps;
    engine3D::buildCapsByChaining(planes, caps);
    ASSERT_FALSE(caps.empty());
    cut.appendVertices(caps);
    const std::unique_ptr<engine3D::VertexData> data = cut.createVertexData(false, true, true);
    ASSERT_EQ(data->getVertexCount(), cut.vertexCount());

    // Seen from the front (-y), orthographic: x -0.5 .. 4.5 and z -0.5 .. 3 fill the view.
    math::Matrix4<float> view;
    // Clip x is (x - 2) / 2.5 and clip y is (z - 1.25) / 1.75. Depth comes from y: the front face
    // lands at -0.05 and the back at 0.05.
    view.at(0, 0) = 1 / 2.5f;
    view.at(0, 3) = -2 / 2.5f;
    view.at(1, 2) = 1 / 1.75f;
    view.at(1, 3) = -1.25f / 1.75f;
    view.at(2, 1) = 0.5f;
    view.at(2, 3) = -0.05f;
    view.at(3, 3) = 1;
    auto pixelOf = [&](float x, float z) {
        const Vec3 clip = view.transformPoint({x, 0, z});
        return std::pair<int, int>{
            static_cast<int>((clip.x + 1) / 2 * static_cast<float>(context->width())),
            static_cast<int>((clip.y + 1) / 2 * static_cast<float>(context->height()))};
    };

    RenderDriver::bindFramebuffer(context->framebuffer());
    glViewport(0, 0, context->width(), context->height());
    // With culling off, the probes test coverage whatever the winding of wall and cap triangles.
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program->use();
    const math::Matrix4<float> identity = math::Matrix4<float>::identity();
    glUniformMatrix4fv(program->getUniformLocation(engine3D::eAutoUniformViewProjectionMatrix), 1, GL_FALSE,
                       view.m);
    glUniformMatrix4fv(program->getUniformLocation(engine3D::eAutoUniformModelMatrix), 1, GL_FALSE,
                       identity.m);
    glUniform4f(program->getUniformLocation(engine3D::eAutoUniformDiffuseColor), 1.0f, 0.5f, 0.0f, 1.0f);
    data->draw();
    glEnable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(RenderDriver::readPixels(0, 0, context->width(), context->height(), pixels));
    auto colourAt = [&](float x, float z) {
        // pixelOf counts rows from the bottom, so the row is flipped. Pixels take four bytes, of
        // which the first three are compared.
        const std::pair<int, int> p = pixelOf(x, z);
        // Rows come top row first.
        const std::size_t row = static_cast<std::size_t>(context->height() - 1 - p.second);
        const std::size_t at =
            (row * static_cast<std::size_t>(context->width()) + static_cast<std::size_t>(p.first)) * 4;
        return std::vector<int>(pixels.begin() + at, pixels.begin() + at + 3);
    };
    const std::vector<int> clear = {0, 0, 0};
    const std::vector<int> wallColour = {255, 128, 0};
    struct Probe {
        const char* name;
        float x, z;
        const std::vector<int>* expected;
    };
    const Probe probes[] = {
        {"through the opening", 1.5f, 1.0f, &clear},      {"beside the opening", 3.0f, 1.0f, &wallColour},
        {"left of the opening", 0.5f, 1.0f, &wallColour}, {"above the opening", 1.5f, 2.25f, &wallColour},
        {"above the wall", 1.5f, 2.8f, &clear},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        const std::vector<int> colour = colourAt(p.x, p.z);
        ASSERT_EQ(colour.size(), 3u);
        // A green of 0.5 falls at 127.5 of 255, so 127 and 128 both have to pass.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(colour[k], (*p.expected)[k], 1) << k;
    }
}

} // namespace
