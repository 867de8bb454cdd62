#pragma once
// The exports of the current project without a scene: the application with its own
// resource folder (so that a test may ship textures of its own), the facade's temporary
// folder in a test folder, the scene-exporter stand-in registered, and a recording
// listener whose updates note the export mode as a structure reading it sees it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tests/Support/FakeSceneExportService.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace application_test {

// A dependant of the export mode, as the structure entities are.
class ExportModeReader : public utilities::PropertyOwner {
public:
    explicit ExportModeReader(core::Application& application) : mApplication(application) {}
    bool exportingBinding() { return mApplication.exportMode.get(); }

private:
    core::Application& mApplication;

public:
    utilities::Property<bool, ExportModeReader, &ExportModeReader::exportingBinding,
                        &ExportModeReader::emptySlot>
        exporting{this};
};

class ExportsFixture : public ::testing::Test {
protected:
    ExportsFixture() {
        isolated.env.set("VELMORA_DATA_PATH", data);
        std::filesystem::create_directories(data + "/Database/Textures");
        facade = std::make_unique<velmora_test::RecordingFacade>();
        app = std::make_unique<core::Application>();
        core::EditorHost::setInstance(app.get());
        reader = std::make_unique<ExportModeReader>(*app);
        listener = std::make_unique<RecordingListener>("listener", log);
        listener->onUpdate = [this] {
            log.push_back(reader->exporting.get() ? "exporting" : "not exporting");
        };
        app->addListener(listener.get());
    }
    ~ExportsFixture() override {
        if (core::EditorHost::getInstance() == app.get()) core::EditorHost::setInstance(nullptr);
        app.reset();
    }

    std::string temp() const { return facade->getTempPath(); }
    std::vector<platform::HeadlessUiServices::Request>& uiRequests() {
        return dynamic_cast<platform::HeadlessUiServices&>(facade->getUiServices()).requests;
    }
    void clearUi() { uiRequests().clear(); }
    // The operations asked of the user interface, each with its arguments joined by "|".
    std::vector<std::string> uiCalls() {
        std::vector<std::string> calls;
        for (const platform::HeadlessUiServices::Request& request : uiRequests()) {
            std::string call = request.operation;
            for (const std::string& argument : request.arguments) call += "|" + argument;
            calls.push_back(call);
        }
        return calls;
    }

    velmora_test::IsolatedEnvironment isolated;
    std::string data = isolated.root / "Data";
    std::unique_ptr<velmora_test::RecordingFacade> facade;
    std::unique_ptr<core::Application> app;
    std::unique_ptr<ExportModeReader> reader;
    std::vector<std::string> log;
    std::unique_ptr<RecordingListener> listener;
    velmora_test::FakeSceneExportService exporter;
};

} // namespace application_test
