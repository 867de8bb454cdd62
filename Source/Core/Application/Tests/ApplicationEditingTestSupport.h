/*
 * Records application notifications as text, so a test can compare what was told, and in which
 * order, with a plain list of strings. The listener formats its arguments and appends to a vector
 * it merely refers to; the fixture owns both that vector and the listener. Setup registers the
 * listener last, so the log starts with what happens after the scene has been handed over.
 * Teardown takes the listener off before the base fixture goes down.
 */
#pragma once
// What the editing services tell the application listeners, as lines of a log: each line
// is the listener slot's number, then its arguments ("5 1", "37 4", "44 1 0", "21 bois",
// "28 null true"). Every slot that carries the application checks it is the instance.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/ApplicationListener.h"
#include "Engine3D/Scene/ArchitectureScene.h"

namespace application_test {

class EditingListener : public core::ApplicationListener {
public:
    // The log is kept by reference, so it has to outlive the listener.
    explicit EditingListener(std::vector<std::string>& log) : mLog(log) {}

    // The mode is written as its number: 0 for the plan, 1 for 3D, 3 and 4 for the switches to 3D
    // and to the plan.
    void enterEditionModeState(core::EEditionModeState mode) override { note("5", static_cast<int>(mode)); }
    void isInVisitorModeChanged(core::Application* application) override {
        check(application);
        note("13");
    }
    void compassCameraOrientationChanged(core::Application* application, float degrees) override {
        check(application);
        note("19", degrees);
    }
    void planOrientationChanged(core::Application* application, float orientation) override {
        check(application);
        note("20", orientation);
    }
    void lastPickedMaterialChanged(core::Application* application, const std::string& material) override {
        check(application);
        note("21", material);
    }
    void lastPickedOverlayColorChanged(core::Application* application,
                                       const math::Vector2<float>& pickers) override {
        check(application);
        note("22", pickers.x, pickers.y);
    }
    void lastPickedOverlayColorIOSChanged(core::Application* application,
                                          const math::Vector3<float>& colour) override {
        check(application);
        note("23", colour.x, colour.y, colour.z);
    }
    void windowFullscreenRequested(core::Application* application, bool fullScreen) override {
        // The application is not checked against the instance here, because the tests expect a
        // null one; the line records which of the two arrived.
        note("28", application == nullptr ? "null" : "application", fullScreen);
    }
    void tapped() override { note("31"); }
    void contactSelected(const std::map<std::string, std::string>& fields) override {
        std::string text = "34";
        // The map iterates in key order, so the line doesn't depend on the order in which the
        // fields were supplied.
        for (const auto& [key, value] : fields) text += " " + key + "=" + value;
        mLog.push_back(text);
    }
    void tracerMessageChanged(core::Application* application, const std::string& message) override {
        check(application);
        // An empty text would still give a line, "35 " with its trailing space, which can't be
        // mistaken for no notification at all.
        note("35", message);
    }
    void messageStateChanged(core::Application* application, bool state) override {
        check(application);
        note("36", state);
    }
    void currentToolChanged(core::Application* application, int tool) override {
        check(application);
        note("37", tool);
    }
    void currentBrowserChanged(core::Application* application, int browser) override {
        check(application);
        note("38", browser);
    }
    void dayTimeSimulationFactorChanged(core::Application* application, float factor) override {
        check(application);
        note("43", factor);
    }
    void tutorialStepFinished(int step, int result) override { note("44", step, result); }
    void roomCotationEdited(int validity) override { note("45", validity); }
    void objectMoved() override { note("46"); }
    void objectRotated() override { note("47"); }
    void objectScaled() override { note("48"); }
    void materialDroped() override { note("49"); }
    void storeyUp() override { note("50"); }
    void storeyDown() override { note("51"); }
    void roofScaled() override { note("52"); }
    void roofLowered() override { note("53"); }
    void roofLoweredFailed() override { note("54"); }

private:
    static void check(core::Application* application) {
        // A non-fatal check: a wrong application fails the test, yet the line is still recorded
        // and the order can still be read.
        EXPECT_EQ(application, core::Application::getInstance());
    }
    template <typename... Args> void note(const char* slot, const Args&... args) {
        std::ostringstream text;
        // boolalpha writes flags as true and false. Floats take the stream's default format, so
        // 30.01 gives "30.01" and -45.0 gives "-45". The fold below puts one space before every
        // argument.
        text << std::boolalpha << slot;
        ((text << ' ' << args), ...);
        mLog.push_back(text.str());
    }

    std::vector<std::string>& mLog;
};

// The application fixture with the harness's architecture scene and every slot heard.
class HeardApplication : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        // The base setup can stop early, and returning from it does not end this method, so the
        // result is tested before the application is used.
        if (IsSkipped() || HasFatalFailure()) return;
        app->setArchitectureScene(scene().architectureScene());
        editing = std::make_unique<EditingListener>(heard);
        app->addListener(editing.get());
    }
    void TearDown() override {
        // The application may be missing if the base setup stopped early; teardown still runs in
        // that case.
        if (app) app->removeListener(editing.get());
        ApplicationFixture::TearDown();
    }

    // Declared before the listener that refers to it, so it is destroyed after it.
    std::vector<std::string> heard;
    std::unique_ptr<EditingListener> editing;
};

} // namespace application_test
