// The day-time simulation: its clock, the day of the year, the sun held at noon by the
// application, the rules that turn the sun's height into sky depth, disk size, light and
// ambient colour, and what it does to an architecture scene: the dome's parts and the sun
// light pointed at the sun, the ground and ambient colours read from strips of any length,
// and a scene left clean when the simulation leaves it or is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/SkyDome.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/Frustum.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Engine3D/Sky/DayTimeSimulation.h"
#include "GLTestSupport.h"
#include "Math/Quaternion.h"
#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"
#include "Platform/ImageFile.h"
#include "SceneHostFakes.h"

namespace {

using engine3D::ArchitectureScene;
using engine3D::DayTimeSimulation;
using engine3D::SkyDome;
using Vector3f = math::Vector3<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kParisLatitude = 48.85197f;
constexpr float kParisLongitude = 2.4259379f;

void expectVector(const Vector3f& actual, const Vector3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The unit vector towards a sun at (azimuth, altitude), with north +x and east −y.
Vector3f towards(const engine3D::solar::SunAngles& sun) {
    return {std::cos(sun.altitude) * std::cos(sun.azimuth), -std::cos(sun.altitude) * std::sin(sun.azimuth),
            std::sin(sun.altitude)};
}

// ---- The rules, without GL ----

TEST(DayTimeSimulation, SunDepthAndDiskSizeFollowTheSunsHeight) {
    struct Case {
        const char* name;
        float altitude;
        float depth;
        float diskScale;
    };
    const Case cases[] = {{"zenith", kPi / 2.0f, 0.0f, 1.0f},
                          {"horizon", 0.0f, 0.5f, 1.5f},
                          {"nadir", -kPi / 2.0f, 1.0f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float depth = DayTimeSimulation::sunDepth(c.altitude);
        EXPECT_NEAR(depth, c.depth, 1e-6f);
        EXPECT_NEAR(DayTimeSimulation::sunDiskScale(depth), c.diskScale, 1e-5f);
    }
}

TEST(DayTimeSimulation, TheSunLightFadesItsShadowInAboveTheHorizon) {
    const float season = 0.8f;
    struct Case {
        const char* name;
        float k;
        float intensity;
        float colour;
        float shadow;
    };
    const Case cases[] = {
        {"below the horizon", -0.5f, 0.0f, 0.15f, 0.0f},    {"NaN", NAN, 0.0f, 0.15f, 0.0f},
        {"low sun, colour floor", 0.1f, 0.1f, 0.15f, 0.0f}, {"shadow threshold", 0.15f, 0.15f, 0.15f, 0.0f},
        {"half-way shadow", 0.175f, 0.175f, 0.15f, 0.075f}, {"full shadow", 0.2f, 0.2f, 0.2f * season, 0.15f},
        {"high sun", 0.9f, 0.9f, 0.9f * season, 0.15f},     {"beyond 1", 1.5f, 1.0f, 1.5f * season, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayTimeSimulation::SunLighting lighting = DayTimeSimulation::sunLighting(c.k, season);
        EXPECT_NEAR(lighting.intensity, c.intensity, 1e-6f);
        EXPECT_NEAR(lighting.colour, c.colour, 1e-6f);
        EXPECT_NEAR(lighting.shadowIntensity, c.shadow, 1e-6f);
    }
}

TEST(DayTimeSimulation, AmbientLightIsRaisedToAUsableLevel) {
    const float lifted = 0.4f / std::sqrt(3.0f);
    struct Case {
        const char* name;
        Vector3f colour;
        Vector3f expected;
    };
    const Case cases[] = {
        {"dark grey: mean raised to 0.1, then lengthened to 0.4",
         {0.02f, 0.02f, 0.02f},
         {lifted, lifted, lifted}},
        {"black", {0.0f, 0.0f, 0.0f}, {lifted, lifted, lifted}},
        {"mean already 0.1, lengthened", {0.3f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f}},
        {"long enough, kept", {0.5f, 0.1f, 0.1f}, {0.5f, 0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVector(DayTimeSimulation::usableAmbient(c.colour), c.expected, 1e-6f);
    }
}

// ---- The simulation with GL (its sky dome needs a context) ----

class DayTimeSimulationGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The test's own data folder: the colour strips are the test's to write.
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>();
        engine = std::make_unique<engine3D::RenderEngine>();
        engine->initialize();
        host = std::make_unique<engine3D::testing::FakeEngineHost>();
        host->editionModeState = 1;
        scene = std::make_unique<ArchitectureScene>();
    }
    void TearDown() override {
        scene.reset();
        host.reset();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // A one-row strip of grey levels.
    void writeStrip(const std::string& name, const std::vector<std::uint8_t>& greys) {
        const int width = static_cast<int>(greys.size());
        platform::Image image(width, 1, platform::ImageLayout::kRGB, platform::Image::kUninitialised);
        for (int x = 0; x < width; ++x)
            image.data()[3 * x] = image.data()[3 * x + 1] = image.data()[3 * x + 2] = greys[std::size_t(x)];
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(platform::ImageEncoder::encodeWebp(image, 100, bytes));
        resources->writeData(name, std::string(bytes.begin(), bytes.end()));
    }

    // Paris, on `day` at `hours` o'clock.
    static void placeInParis(DayTimeSimulation& simulation, int day, float hours) {
        simulation.setLatitude(kParisLatitude);
        simulation.setLongitude(kParisLongitude);
        simulation.dayOfYear.set(day);
        simulation.setTimeOfDayFactor(hours / 24.0f);
    }

    static float customValue(DayTimeSimulation& simulation, SkyDome::Part part) {
        return simulation.getSkyDome()->getPart(part)->getMaterial()->getCustomValue(0);
    }
    static math::Transform3<float> partTransform(DayTimeSimulation& simulation, SkyDome::Part part) {
        return simulation.getSkyDome()->getPart(part)->worldTransform.get();
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<engine3D::RenderEngine> engine;
    std::unique_ptr<engine3D::testing::FakeEngineHost> host;
    std::unique_ptr<ArchitectureScene> scene;
};

// Each step tells the application the new time of day.
TEST_F(DayTimeSimulationGL, AdvanceMovesTheClockAndTheCalendar) {
    struct Case {
        const char* name;
        float time;
        int day;
        float speed;
        float dt;
        float expectedTime;
        int expectedDay;
    };
    const Case cases[] = {
        {"within the day", 43200.0f, 100, 900.0f, 1.0f, 44100.0f, 100},
        {"past midnight", 86000.0f, 100, 240.0f, 2.0f, 80.0f, 101},
        {"past the last midnight of the year", 86000.0f, 365, 240.0f, 2.0f, 80.0f, 0},
        {"back past midnight", 100.0f, 100, 240.0f, -1.0f, 86260.0f, 100},
    };
    DayTimeSimulation simulation;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulation.timeOfDay.set(c.time);
        simulation.dayOfYear.set(c.day);
        simulation.setSpeed(c.speed);
        host->dayTimeNotifications.clear();
        simulation.advance(c.dt);
        EXPECT_FLOAT_EQ(simulation.timeOfDay.get(), c.expectedTime);
        EXPECT_EQ(simulation.dayOfYear.get(), c.expectedDay);
        ASSERT_EQ(host->dayTimeNotifications.size(), 1u);
        EXPECT_FLOAT_EQ(host->dayTimeNotifications[0], c.expectedTime);
    }
}

TEST_F(DayTimeSimulationGL, UpdateAdvancesOnlyWhileRunning) {
    DayTimeSimulation simulation;
    simulation.setSpeed(240.0f);
    simulation.update(1.0f);
    EXPECT_FLOAT_EQ(simulation.timeOfDay.get(), 43440.0f);
    simulation.setPaused(true);
    simulation.update(1.0f);
    EXPECT_FLOAT_EQ(simulation.timeOfDay.get(), 43440.0f);
    EXPECT_EQ(host->dayTimeNotifications.size(), 1u);
}

// f × 365.25 rounded half up; a factor from a damaged project lands within the year.
TEST_F(DayTimeSimulationGL, TheYearFactorPicksADayRoundedHalfUp) {
    struct Case {
        float factor;
        int day;
    };
    const Case cases[] = {{0.5f, 183}, {0.25f, 91}, {0.2478f, 91}, {0.0f, 0}, {1.0f, 365},
                          {2.0f, 365}, {-1.0f, 0},  {1e30f, 365},  {NAN, 0}};
    DayTimeSimulation simulation;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        simulation.setYearFactor(c.factor);
        EXPECT_EQ(simulation.dayOfYear.get(), c.day);
    }
}

TEST_F(DayTimeSimulationGL, TheApplicationsNoonStateHoldsTheSunAtNoon) {
    DayTimeSimulation simulation;
    placeInParis(simulation, 172, 12.0f);
    const engine3D::solar::SunAngles noon = simulation.sunPosition();
    simulation.setTimeOfDayFactor(3.0f / 24.0f);
    EXPECT_LT(simulation.sunPosition().altitude, 0.0f);

    host->editionModeState = 2;
    EXPECT_FLOAT_EQ(simulation.getTimeOfDay(), 43200.0f);
    EXPECT_FLOAT_EQ(simulation.timeOfDay.get(), 3.0f * 3600.0f);
    EXPECT_EQ(simulation.sunPosition().azimuth, noon.azimuth);
    EXPECT_EQ(simulation.sunPosition().altitude, noon.altitude);
}

// The sky shaders get the sun's depth; the sun dome and the disk turn to the sun, the disk
// ten units away and grown near the horizon; the light stands `sunDistance` away from the
// centre on the same line, looks at the centre, and is as strong as the sun is high.
TEST_F(DayTimeSimulationGL, TheDomeAndTheSunLightPointAtTheSun) {
    DayTimeSimulation simulation;
    simulation.setScene(scene.get());
    const Vector3f center{5.0f, 6.0f, 0.0f};
    simulation.setCenter(center);
    engine3D::Light* light = scene->getSunLight();
    struct Case {
        const char* name;
        int day;
        float hours;
    };
    for (const Case& c : {Case{"midsummer noon", 172, 12.0f}, Case{"spring evening", 91, 18.5f},
                          Case{"winter midnight", 355, 0.0f}}) {
        SCOPED_TRACE(c.name);
        placeInParis(simulation, c.day, c.hours);
        const engine3D::solar::SunAngles sun = simulation.sunPosition();
        const Vector3f direction = towards(sun);
        const float depth = DayTimeSimulation::sunDepth(sun.altitude);
        for (SkyDome::Part part : {SkyDome::eSky, SkyDome::eSunDome, SkyDome::eSunDisk, SkyDome::eStars})
            EXPECT_FLOAT_EQ(customValue(simulation, part), depth) << part;

        expectVector(partTransform(simulation, SkyDome::eSunDome).orientation.rotate({0.0f, 0.0f, 1.0f}),
                     direction, 1e-4f);
        const math::Transform3<float> disk = partTransform(simulation, SkyDome::eSunDisk);
        expectVector(disk.position, direction * 10.0f, 1e-3f);
        const float scale = DayTimeSimulation::sunDiskScale(depth);
        expectVector(disk.scale, {scale, scale, scale}, 1e-6f);

        expectVector(light->worldTransform.get().position, center + direction * 1000.0f, 0.05f);
        expectVector(light->getDirection(), -direction, 1e-4f);
        const float k = std::sin(sun.altitude);
        EXPECT_NEAR(light->intensity, std::clamp(k, 0.0f, 1.0f), 1e-4f);
        const DayTimeSimulation::SunLighting expected =
            DayTimeSimulation::sunLighting(k, DayTimeSimulation::seasonFactor(c.day));
        EXPECT_NEAR(light->color.x, expected.colour, 1e-4f);
        EXPECT_NEAR(light->getShadowIntensity(), expected.shadowIntensity, 1e-4f);
    }
}

TEST_F(DayTimeSimulationGL, TurningThePlanTurnsTheSunTheOtherWay) {
    DayTimeSimulation simulation;
    simulation.setScene(scene.get());
    placeInParis(simulation, 91, 10.0f);
    const Vector3f unturned = partTransform(simulation, SkyDome::eSunDisk).position;
    simulation.setPlanOrientation(90.0f);
    EXPECT_FLOAT_EQ(simulation.getPlanOrientation(), 90.0f);
    // A quarter turn clockwise seen from above: (x, y) becomes (y, −x).
    expectVector(partTransform(simulation, SkyDome::eSunDisk).position, {unturned.y, -unturned.x, unturned.z},
                 1e-3f);
    expectVector(scene->getSunLight()->getDirection(), -Vector3f{unturned.y, -unturned.x, unturned.z} * 0.1f,
                 1e-4f);
}

// The stars turn with the time about one axis, which stands as high above the horizon as
// the place's latitude.
TEST_F(DayTimeSimulationGL, TheStarsTurnAboutAPoleRaisedByTheLatitude) {
    DayTimeSimulation simulation;
    simulation.setScene(scene.get());
    placeInParis(simulation, 200, 0.0f);
    const math::Quaternion<float> midnight = partTransform(simulation, SkyDome::eStars).orientation;
    const Vector3f pole = midnight.rotate({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(pole.z, std::sin(kParisLatitude * kPi / 180.0f), 1e-5f);
    for (float hours : {3.0f, 9.0f}) {
        SCOPED_TRACE(hours);
        simulation.setTimeOfDayFactor(hours / 24.0f);
        const math::Quaternion<float> later = partTransform(simulation, SkyDome::eStars).orientation;
        expectVector(later.rotate({0.0f, 0.0f, 1.0f}), pole, 1e-5f);
        EXPECT_LT(later.rotate({1.0f, 0.0f, 0.0f}).dot(midnight.rotate({1.0f, 0.0f, 0.0f})), 0.99f);
    }
}

// A two-colour ground strip (black to white) beside a three-colour ambient strip: each is
// read over its own length, day and night alike (at night the sun's depth passes 0.5,
// where reading the ground by the ambient strip's length would run past its end).
TEST_F(DayTimeSimulationGL, StripsOfDifferentLengthsAreEachReadWithinTheirOwnLength) {
    writeStrip("3D/clear_sky_base.webp", {0, 255});
    writeStrip("3D/sun_ambient_colors.webp", {255, 255, 255});
    DayTimeSimulation simulation;
    ASSERT_EQ(simulation.getGroundColours().size(), 2u);
    ASSERT_EQ(simulation.getAmbientColours().size(), 3u);
    simulation.setScene(scene.get());
    for (float hours : {12.0f, 0.0f}) {
        SCOPED_TRACE(hours);
        placeInParis(simulation, 183, hours);
        const float depth = customValue(simulation, SkyDome::eSky);
        if (hours == 0.0f) {
            EXPECT_GT(depth, 0.5f);
        }
        const math::Vector4<float>& ground =
            simulation.getSkyDome()->getPart(SkyDome::eGround)->getMaterial()->getDiffuseColor();
        expectVector({ground.x, ground.y, ground.z}, {depth, depth, depth}, 0.02f);
        const float ambient = 1.5f * DayTimeSimulation::seasonFactor(183);
        expectVector(scene->getAmbientColor(), {ambient, ambient, ambient}, 0.02f);
    }
}

TEST_F(DayTimeSimulationGL, AMissingStripGivesMidGrey) {
    writeStrip("3D/clear_sky_base.webp", {255, 255, 255, 255});
    DayTimeSimulation simulation;
    EXPECT_TRUE(simulation.getAmbientColours().empty());
    simulation.setScene(scene.get());
    placeInParis(simulation, 183, 12.0f);
    const float ambient = 0.5f * 1.5f * DayTimeSimulation::seasonFactor(183);
    expectVector(scene->getAmbientColor(), {ambient, ambient, ambient}, 1e-5f);
}

// In the scene: the dome's five parts in the sky layer in drawing order, the dome node
// under the root node, the sun node under it carrying the scene's sun light. Leaving the
// scene, moving to another one or being destroyed in it leaves nothing behind.
TEST_F(DayTimeSimulationGL, JoinsAndLeavesTheSceneCleanly) {
    engine3D::SceneNode* root = scene->getRootNode();
    const std::size_t rootChildren = root->children.mutableValue().size();
    engine3D::Light* light = scene->getSunLight();
    const auto expectInScene = [&](DayTimeSimulation& simulation) {
        const engine3D::PointerArray<engine3D::Renderable>& sky = scene->getRenderQueue(0);
        ASSERT_EQ(sky.count(), 5u);
        for (int part = 0; part < SkyDome::ePartCount; ++part)
            EXPECT_EQ(sky[std::size_t(part)], simulation.getSkyDome()->getPart(SkyDome::Part(part))) << part;
        EXPECT_EQ(simulation.getDomeNode()->parent.mutableValue(), root);
        EXPECT_EQ(simulation.getSunNode()->parent.mutableValue(), simulation.getDomeNode());
        EXPECT_EQ(simulation.getSkyDome()->sceneNode.mutableValue(), simulation.getDomeNode());
        EXPECT_EQ(light->sceneNode.mutableValue(), simulation.getSunNode());
    };
    const auto expectClean = [&] {
        EXPECT_EQ(scene->getRenderQueue(0).count(), 0u);
        EXPECT_EQ(root->children.mutableValue().size(), rootChildren);
        EXPECT_EQ(light->sceneNode.mutableValue(), nullptr);
    };

    auto simulation = std::make_unique<DayTimeSimulation>();
    simulation->setScene(scene.get());
    expectInScene(*simulation);
    simulation->setScene(nullptr);
    expectClean();
    EXPECT_EQ(simulation->getDomeNode()->parent.mutableValue(), nullptr);

    ArchitectureScene other;
    simulation->setScene(&other);
    simulation->setScene(scene.get());
    EXPECT_EQ(other.getRenderQueue(0).count(), 0u);
    EXPECT_EQ(other.getSunLight()->sceneNode.mutableValue(), nullptr);
    expectInScene(*simulation);

    simulation.reset();
    expectClean();
}

// In impostor mode the scene is lit by its own fixed light and ambient colour; the
// simulation leaves both alone.
TEST_F(DayTimeSimulationGL, ImpostorModeLeavesTheSceneAlone) {
    DayTimeSimulation simulation;
    simulation.setScene(scene.get());
    placeInParis(simulation, 183, 12.0f);
    const float noonDepth = customValue(simulation, SkyDome::eSky);
    scene->setImpostorMode(true);
    const Vector3f impostorAmbient = scene->getAmbientColor();
    simulation.setTimeOfDayFactor(0.0f);
    EXPECT_FLOAT_EQ(customValue(simulation, SkyDome::eSky), noonDepth);
    expectVector(scene->getAmbientColor(), impostorAmbient, 0.0f);
}

// ---- With the shipped pictures ----

class DayTimeSimulationSkyGL : public engine3D::testing::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        resources = std::make_unique<engine3D::testing::ResourceEnvironment>(VELMORA_DATA_DIR);
        engine = std::make_unique<engine3D::RenderEngine>();
        engine->initialize();
        host = std::make_unique<engine3D::testing::FakeEngineHost>();
        host->editionModeState = 1;
        scene = std::make_unique<ArchitectureScene>();
        // At the dome's centre, looking 20 degrees above the horizon.
        cameraNode.transform.set(math::Transform3<float>(
            {0.0f, 0.0f, 0.0f},
            math::Quaternion<float>::fromAxisAngle({1.0f, 0.0f, 0.0f}, 110.0f * kPi / 180.0f)));
        camera.setSceneNode(&cameraNode);
        camera.setAspect(1.0f);
        scene->setCamera(&camera);
    }
    void TearDown() override {
        scene.reset();
        host.reset();
        engine.reset();
        resources.reset();
        GLTest::TearDown();
    }

    // A whole frame drawn and blitted into the host framebuffer and read back: the mean
    // colour of the upper half of the view.
    Vector3f meanSkyColour() {
        const int width = context->width();
        const int height = context->height();
        engine3D::RenderDriver::bindFramebuffer(context->framebuffer());
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->render({0, 0, width, height});
        scene->blit({0, 0, width, height});
        std::vector<std::uint8_t> pixels;
        engine3D::RenderDriver::readPixels(0, 0, width, height, pixels);
        double sum[3] = {0.0, 0.0, 0.0};
        // Rows come top row first: the upper half is the first half.
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k) sum[k] += pixels[(std::size_t(y) * width + x) * 4 + k] / 255.0;
        const double count = double(width) * (height / 2);
        return {float(sum[0] / count), float(sum[1] / count), float(sum[2] / count)};
    }

    std::unique_ptr<engine3D::testing::ResourceEnvironment> resources;
    std::unique_ptr<engine3D::RenderEngine> engine;
    std::unique_ptr<engine3D::testing::FakeEngineHost> host;
    engine3D::SceneNode cameraNode;
    engine3D::Camera camera;
    std::unique_ptr<ArchitectureScene> scene;
};

// The strips the build ships are read on the clear sky's axis: one colour per column.
TEST_F(DayTimeSimulationSkyGL, TheShippedStripsHaveOneColourPerSkyColumn) {
    int width = 0;
    int height = 0;
    int hasAlpha = 0;
    ASSERT_NE(platform::ImageFile::loadImage(std::string(VELMORA_DATA_DIR) + "/3D/clear_sky.webp", {}, width,
                                             height, hasAlpha, false),
              nullptr);
    DayTimeSimulation simulation;
    EXPECT_EQ(simulation.getGroundColours().size(), std::size_t(width));
    EXPECT_EQ(simulation.getAmbientColours().size(), std::size_t(width));
    // Light by day, dark at night.
    const Vector3f day = simulation.getAmbientColours().sample(0.1f);
    const Vector3f night = simulation.getAmbientColours().sample(0.9f);
    EXPECT_GT(day.x + day.y + day.z, 4.0f * (night.x + night.y + night.z));
}

// Paris on day 183: blue at noon, orange-red when the simulation puts the sun on the
// horizon in the evening, dark at midnight.
TEST_F(DayTimeSimulationSkyGL, TheSkyIsBlueAtNoonOrangeRedAtSunsetAndDarkAtMidnight) {
    DayTimeSimulation simulation;
    simulation.setLatitude(kParisLatitude);
    simulation.setLongitude(kParisLongitude);
    simulation.setYearFactor(0.5f);
    ASSERT_EQ(simulation.dayOfYear.get(), 183);
    simulation.setScene(scene.get());

    float sunset = 0.0f;
    float lowest = kPi;
    for (int minute = 12 * 60; minute < 24 * 60; ++minute) {
        simulation.timeOfDay.set(float(minute) * 60.0f);
        const float altitude = std::fabs(simulation.sunPosition().altitude);
        if (altitude < lowest) {
            lowest = altitude;
            sunset = float(minute) * 60.0f;
        }
    }
    ASSERT_LT(lowest * 180.0f / kPi, 1.0f);

    struct Case {
        const char* name;
        float time;
    };
    for (const Case& c : {Case{"noon", 43200.0f}, Case{"sunset", sunset}, Case{"midnight", 0.0f}}) {
        SCOPED_TRACE(c.name);
        simulation.setTimeOfDayFactor(c.time / 86400.0f);
        const Vector3f mean = meanSkyColour();
        SCOPED_TRACE(::testing::Message() << "mean " << mean.x << " " << mean.y << " " << mean.z);
        if (c.time == 43200.0f) {
            EXPECT_GT(mean.z, mean.x + 0.2f);
        } else if (c.time == sunset) {
            EXPECT_GT(mean.x, mean.y + 0.1f);
            EXPECT_GT(mean.y, mean.z);
        } else {
            EXPECT_LT(mean.x, 0.15f);
            EXPECT_LT(mean.y, 0.15f);
            EXPECT_LT(mean.z, 0.15f);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
