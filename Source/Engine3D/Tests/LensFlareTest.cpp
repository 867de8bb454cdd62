// The lens flare: where the sun and the elements land in flare space, when the flare
// draws, and that its element colours and sizes are the same for every flare.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Render/LensFlare.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "GLTestSupport.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"

namespace {

using engine3D::LensFlare;
using engine3D::testing::GLCallCounter;
using Vector3f = math::Vector3<float>;

constexpr float kHalfTurn = 3.14159265f;

// A sun light shining along `direction` (normalised here).
void aim(engine3D::Light& sun, Vector3f direction) {
    const float length =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    direction = {direction.x / length, direction.y / length, direction.z / length};
    // The rotation taking the light's own −z onto the direction.
    const Vector3f from{0.0f, 0.0f, -1.0f};
    Vector3f axis{from.y * direction.z - from.z * direction.y, from.z * direction.x - from.x * direction.z,
                  from.x * direction.y - from.y * direction.x};
    const float sine = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const float cosine = from.x * direction.x + from.y * direction.y + from.z * direction.z;
    if (sine < 1e-6f)
        axis = {0.0f, 1.0f, 0.0f};
    else
        axis = {axis.x / sine, axis.y / sine, axis.z / sine};
    sun.inheritTransform.set(false);
    sun.transform.set(math::Transform3<float>(
        {0.0f, 0.0f, 0.0f}, math::Quaternion<float>::fromAxisAngle(axis, std::atan2(sine, cosine))));
}

class LensFlareGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, context->width(), context->height());
        flare = std::make_unique<LensFlare>();
    }
    void TearDown() override {
        flare.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // Lets the occlusion query see an uncovered sky and reads its result. The occlusion
    // quad is 0.01 of the view height, less than a pixel of the 64-pixel host, so the
    // viewport is made 100 times larger and shifted to put the sun on the host's middle.
    void seeTheSun() {
        constexpr int kLarge = 6400;
        const float ndcX = flare->getSunScreenPosition().x / (4.0f / 3.0f);
        const float ndcY = flare->getSunScreenPosition().y;
        glViewport(static_cast<GLint>(32.0f - (ndcX + 1.0f) * kLarge / 2),
                   static_cast<GLint>(32.0f - (ndcY + 1.0f) * kLarge / 2), kLarge, kLarge);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        flare->queryOcclusion();
        glFinish();
        flare->queryOcclusion();
        glViewport(0, 0, context->width(), context->height());
        ASSERT_EQ(flare->getTargetVisibility(), 1.0f);
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<LensFlare> flare;
    engine3D::Camera camera; // at the origin, looking down −z, 4:3
    engine3D::Light sun;
};

TEST_F(LensFlareGL, TheElementsLieOnTheLineFromTheSunThroughTheCentre) {
    // The camera's half field of view is 35 degrees, so tan(35°) reaches ndc 1.
    const float halfHeight = std::tan(35.0f * kHalfTurn / 180.0f);
    const float aspect = 4.0f / 3.0f;
    struct Case {
        const char* name;
        Vector3f towardsSun;
        float sunX, sunY;
    };
    const Case cases[] = {
        {"sun in the centre", {0.0f, 0.0f, -1.0f}, 0.0f, 0.0f},
        {"sun on the right edge", {aspect * halfHeight, 0.5f * halfHeight, -1.0f}, aspect, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim(sun, {-c.towardsSun.x, -c.towardsSun.y, -c.towardsSun.z});
        flare->prepare(&camera, &sun, 400, 300);
        EXPECT_NEAR(flare->getSunScreenPosition().x, c.sunX, 1e-4f);
        EXPECT_NEAR(flare->getSunScreenPosition().y, c.sunY, 1e-4f);
        // The halo sits on the sun, the last element three sun-distances further, on the
        // other side of the centre.
        EXPECT_NEAR(flare->getElementCentre(0).x, c.sunX, 1e-4f);
        EXPECT_NEAR(flare->getElementCentre(14).x, -2.0f * c.sunX, 1e-4f);
        EXPECT_NEAR(flare->getElementCentre(14).y, -2.0f * c.sunY, 1e-4f);
        if (c.sunX == 0.0f)
            for (int i = 0; i < LensFlare::kElementCount; ++i) {
                EXPECT_NEAR(flare->getElementCentre(i).x, 0.0f, 1e-5f) << i;
                EXPECT_NEAR(flare->getElementCentre(i).y, 0.0f, 1e-5f) << i;
            }
    }
    EXPECT_NEAR(flare->getElementCentre(14).x, -2.6667f, 1e-3f);
}

// Visible sun, but the flare shows only within about 53 degrees of the view direction. A
// wide field of view keeps the sun on the screen at every angle tried but the last.
TEST_F(LensFlareGL, DrawsOnlyWhenLookingNearTheSun) {
    camera.setFovY(2.2f);
    struct Case {
        float degreesFromView;
        int draws;
    };
    for (const Case& c : {Case{0.0f, 15}, Case{50.0f, 15}, Case{55.0f, 0}, Case{120.0f, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.degreesFromView << " degrees");
        const float angle = c.degreesFromView * kHalfTurn / 180.0f;
        aim(sun, {-std::sin(angle), 0.0f, std::cos(angle)});
        flare->prepare(&camera, &sun, 400, 300);
        seeTheSun();
        GLCallCounter counter;
        flare->draw();
        EXPECT_EQ(counter.counts().draws, c.draws);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// On a view a few dozen pixels high the occlusion quad still covers a pixel centre, wherever
// the sun falls between them, so a sun in plain sight is seen.
TEST_F(LensFlareGL, ATinyViewStillSeesAnUncoveredSun) {
    camera.setAspect(1.0f);
    auto runQuery = [this] {
        flare->queryOcclusion();
        glFinish();
        flare->queryOcclusion();
        glFinish();
    };
    for (float degrees : {0.0f, 3.1f, 7.7f, 12.4f, -18.9f, 23.3f}) {
        SCOPED_TRACE(::testing::Message() << degrees << " degrees");
        const float angle = degrees * kHalfTurn / 180.0f;
        aim(sun, {-std::sin(angle), -0.37f * std::sin(angle), std::cos(angle)});
        flare->prepare(&camera, &sun, context->width(), context->height());
        EXPECT_GE(flare->getOccluderSize() * static_cast<float>(context->height()) / 2.0f, 1.0f);
        // Hidden first, so that what follows is this position's own answer.
        glClearDepthf(0.5f);
        glClear(GL_DEPTH_BUFFER_BIT);
        runQuery();
        ASSERT_EQ(flare->getTargetVisibility(), 0.0f);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        runQuery();
        EXPECT_EQ(flare->getTargetVisibility(), 1.0f);
    }
    // A large view keeps the quad at its set size.
    flare->prepare(&camera, &sun, 1600, 1200);
    EXPECT_FLOAT_EQ(flare->getOccluderSize(), 0.01f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LensFlareGL, AHiddenSunDrawsNoFlare) {
    aim(sun, {0.0f, 0.0f, 1.0f});
    flare->prepare(&camera, &sun, 400, 300);
    // Everything nearer than the far end of the depth range: the query sees no sample.
    glClearDepthf(0.5f);
    glClear(GL_DEPTH_BUFFER_BIT);
    flare->queryOcclusion();
    EXPECT_TRUE(flare->isQueryPending());
    glFinish();
    flare->queryOcclusion();
    EXPECT_EQ(flare->getTargetVisibility(), 0.0f);
    GLCallCounter counter;
    flare->draw();
    EXPECT_EQ(counter.counts().draws, 0);
    glClearDepthf(1.0f);
}

// A result the GPU has not delivered yet: no new query starts and the visibility stays.
TEST_F(LensFlareGL, APendingQueryStartsNoNewOne) {
    aim(sun, {0.0f, 0.0f, 1.0f});
    flare->prepare(&camera, &sun, 400, 300);
    seeTheSun();
    static int begun = 0;
    static bool available = false;
    begun = 0;
    engine3D::GLEntryPointsScope scope;
    engine3D::GLEntryPoints& gl = engine3D::GLEntryPoints::get();
    static void (*realBegin)(GLenum, GLuint) = nullptr;
    static void (*realGet)(GLuint, GLenum, GLuint*) = nullptr;
    realBegin = gl.beginQuery;
    realGet = gl.getQueryObjectuiv;
    gl.beginQuery = [](GLenum target, GLuint query) {
        ++begun;
        realBegin(target, query);
    };
    gl.getQueryObjectuiv = [](GLuint query, GLenum name, GLuint* value) {
        if (name == GL_QUERY_RESULT_AVAILABLE && !available)
            *value = 0;
        else
            realGet(query, name, value);
    };
    ASSERT_TRUE(flare->isQueryPending());
    flare->queryOcclusion();
    EXPECT_EQ(begun, 0);
    EXPECT_TRUE(flare->isQueryPending());
    EXPECT_EQ(flare->getTargetVisibility(), 1.0f);
    // Once delivered, the result is read and the next query starts.
    glFinish();
    available = true;
    flare->queryOcclusion();
    EXPECT_EQ(begun, 1);
    available = false;
}

TEST_F(LensFlareGL, EveryFlareHasTheSameElements) {
    const LensFlare second;
    const auto& a = flare->getElements();
    const auto& b = second.getElements();
    ASSERT_EQ(a.size(), 15u);
    ASSERT_EQ(b.size(), 15u);
    EXPECT_EQ(a[0].size, 1.0f);
    bool allAlike = true;
    for (std::size_t i = 1; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].color, b[i].color);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_FLOAT_EQ(a[i].position, (static_cast<float>(i) / 14.0f) * (static_cast<float>(i) / 14.0f));
        EXPECT_GE(a[i].size, 0.0f);
        EXPECT_LE(a[i].size, 0.5f);
        for (float channel : {a[i].color.x, a[i].color.y, a[i].color.z}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LT(channel, 1.0f);
        }
        allAlike = allAlike && a[i].color == a[1].color;
    }
    EXPECT_FALSE(allAlike);
}

} // namespace
