#pragma once
// The panels over the real core: the core adopted by the app shell's globals (where the
// panels find it), the engine's clock on the test's fake clock, a host framebuffer of
// the plan's size the core draws into, and a shown host widget for the panels.
#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ArchitectureScene.h"
#include "GUI/Bindings/Testing/ClockLink.h"
#include "GUI/Bindings/Testing/HostFramebuffer.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"

namespace editorpanels::testing {

class PanelsRealCoreTest : public bindings::testing::RealCoreTest {
protected:
    static constexpr int kPlanWidth = 640;
    static constexpr int kPlanHeight = 360;

    explicit PanelsRealCoreTest(QSize hostSize) : hostSize_(hostSize) {}

    void SetUp() override {
        RealCoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ui = std::make_unique<toolkit::testing::UiEnvironment>();
        // The engine's timers start well after their zero.
        ui->clock().advance(std::chrono::hours(1));
        link.emplace(ui->clock(), app.get());
        framebuffer = std::make_unique<bindings::testing::HostFramebuffer>(kPlanWidth, kPlanHeight);
        ASSERT_TRUE(framebuffer->isComplete());
        core = app.get();
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects objects;
        objects.platformSpecifications = std::move(facade);
        objects.app = std::move(app);
        globals.adoptCore(std::move(objects));
        host = std::make_unique<QWidget>();
        host->resize(hostSize_);
        host->show();
        host->activateWindow();
    }
    void TearDown() override {
        host.reset();
        framebuffer.reset();
        link.reset();
        shell::AppGlobals::shared().reset();
        ui.reset();
        RealCoreTest::TearDown();
    }

    // A frame as the editor draws one, a sixtieth of a second after the last.
    void frame() {
        const bindings::RectF plan{0.0, 0.0, kPlanWidth, kPlanHeight};
        ui->clock().advance(std::chrono::microseconds(16'667));
        core->update(100.0f);
        framebuffer->clear(0xD9D9D9FF);
        core->getArchitectureScene().setRect(plan);
        core->getArchitectureScene().render(plan);
        core->getArchitectureScene().blit(plan);
        core->onFrameSwapped();
    }
    // Frames until the core is in `state`, a few seconds at most.
    void framesUntil(bindings::EditionModeState state) {
        for (int i = 0; i < 240 && core->getEditionModeState() != state; ++i) frame();
        frame();
    }

    bindings::Application* core = nullptr;
    std::unique_ptr<toolkit::testing::UiEnvironment> ui;
    std::optional<bindings::testing::ClockLink> link;
    std::unique_ptr<bindings::testing::HostFramebuffer> framebuffer;
    std::unique_ptr<QWidget> host;

private:
    QSize hostSize_;
};

} // namespace editorpanels::testing
