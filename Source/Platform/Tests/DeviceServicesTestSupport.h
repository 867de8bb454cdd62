#pragma once
// The device-services fixture: a recording facade and user interface, hooks with
// recognisable texts, a fixed clock and time zone, and an isolated environment.

#include <array>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MailTestSupport.h"
#include "Platform/HeadlessUiServices.h"
#include "Platform/Image.h"
#include "Platform/ImageDecoder.h"
#include "Platform/LogCapture.h"
#include "Platform/Sharing.h"
#include "Platform/UserDefaults.h"
#include "PlatformTestSupport.h"
#include "Utilities/DirtySlotProperty.h"

namespace device_services_test {

namespace fs = std::filesystem;
using platform::ContactMap;
using platform::ContactRecord;
using platform::DeviceServices;
using platform::HeadlessApplicationHooks;
using platform::HeadlessUiServices;
using velmora_test::Eml;
using velmora_test::readEml;
using velmora_test::writeFile;

const auto kDate = std::chrono::system_clock::from_time_t(1709629507); // Tue 05 Mar 2024 09:05:07 UTC
const std::string kSupport = "support@velmora.test";

// A user interface with a mail client and a document picker that answers `documents`.
class TestUi : public HeadlessUiServices {
public:
    bool canSendMail() override {
        HeadlessUiServices::canSendMail();
        return mailAvailable;
    }
    void pickDocuments(DocumentsPicked picked) override {
        HeadlessUiServices::pickDocuments({});
        if (answerLater)
            pending = std::move(picked);
        else
            picked(documents);
    }

    std::vector<Request> named(const std::string& operation) const {
        std::vector<Request> out;
        for (const Request& request : requests)
            if (request.operation == operation) out.push_back(request);
        return out;
    }

    bool mailAvailable = true;
    std::vector<std::string> documents;
    // The picker answers when the test calls `pending`, as a dialog would.
    bool answerLater = false;
    DocumentsPicked pending;
};

// Hooks whose texts are recognisable.
class TestHooks : public HeadlessApplicationHooks {
public:
    std::string productName() override { return "Velmora Test"; }
    std::string localize(const std::string& key) override { return "<" + key + ">"; }
};

// Puts the process's time zone back once the environment was restored.
struct TimeZoneReset {
    ~TimeZoneReset() { ::tzset(); }
};

class DeviceServicesOnFacade : public ::testing::Test {
protected:
    DeviceServicesOnFacade() {
        isolated.env.set("TZ", "UTC");
        ::tzset();
        isolated.env.set(DeviceServices::kSupportEmailVariable, kSupport);
        isolated.env.set("VELMORA_DEVICE_MODEL", "Tablet7,1");
        isolated.env.set("LANG", "fr_FR.UTF-8");
        facade.setUiServices(&ui);
        services().setApplicationHooks(&hooks);
        services().setWallClock([] { return kDate; });
    }

    DeviceServices& services() { return *facade.getDeviceServices(); }
    std::string root() const { return isolated.root.path(); }

    // The one draft handed to the mail client since the last clear(), read back.
    Eml composedMail() {
        const auto composed = ui.named("composeMail");
        EXPECT_EQ(composed.size(), 1u);
        if (composed.empty()) return {};
        return readEml(velmora_test::readFile(composed.back().arguments.at(0)));
    }
    void clear() {
        ui.requests.clear();
        hooks.calls.clear();
    }

    TimeZoneReset timeZoneReset;
    velmora_test::IsolatedEnvironment isolated;
    velmora_test::RecordingFacade facade;
    TestUi ui;
    TestHooks hooks;
};

} // namespace device_services_test
