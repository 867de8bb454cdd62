/*
 * Exercises sharing, the image and document pickers, contacts, screen recording, safe margins and
 * device events. A fixture test calls the services or the facade, then inspects what was recorded:
 * requests made to the user interface, calls that reached the core through the hooks, and captured
 * log lines. Names of picked images come from the wall clock and the time zone, which the fixture
 * fixes. Requests and hook calls pile up during a test, so loops over cases call clear() first;
 * that does not empty the recorded contacts.
 */
#include "Platform/Linux/DeviceServices.h"

#include "DeviceServicesTestSupport.h"

namespace {

using namespace device_services_test;

// ---- Sharing ----

TEST(ShareUrls, FilePathsBecomeEncodedFileUrlsAndLinksStay) {
    struct Case {
        std::string entry;
        int kind;
        std::string url;
    };
    // In a path, the space becomes %20 and é its two UTF-8 bytes, %C3%A9. The characters # and ?
    // would otherwise start a fragment or a query, and a bare % would read as an escape. Links
    // come back as given, even with a space in them. The relative path is made absolute from the
    // current folder, which varies, so its expected URL is computed.
    const Case cases[] = {
        {"/tmp/a b.vmra", 1, "file:///tmp/a%20b.vmra"},
        {"/tmp/é#?%&.png", 3, "file:///tmp/%C3%A9%23%3F%25%26.png"},
        {"https://x/y", 0, "https://x/y"},
        {"https://x/a b?q=1", 0, "https://x/a b?q=1"},
        {"relative.pdf", 2, platform::fileUrl((fs::current_path() / "relative.pdf").string())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::shareUrls({c.entry}, c.kind), std::vector<std::string>{c.url}) << c.entry;
    // Several entries give one URL each, in the order they were passed.
    EXPECT_EQ(platform::shareUrls({"/a", "/b"}, 1), (std::vector<std::string>{"file:///a", "file:///b"}));
}

TEST_F(DeviceServicesOnFacade, ScreenshotsShareTheImagesOfAFolderOrOneFile) {
    const std::string folder = root() + "/captures";
    writeFile(folder + "/b.jpg", "jpeg");
    writeFile(folder + "/a.png", "png");
    writeFile(folder + "/c.txt", "text");
    writeFile(root() + "/one.png", "png");
    writeFile(root() + "/notes.txt", "text");
    const std::string exportLine = "Export VMRA capture with iOS Sharing";

    struct Case {
        std::string path;
        std::vector<std::string> shared; // empty: nothing shared, nothing logged
    };
    // b.jpg is written before a.png but shared after it, so the order is by name and not by
    // creation. c.txt is left out, and the "1" is the last recorded argument, after the paths. A
    // single file is subject to the same image check as the contents of a folder.
    const Case cases[] = {
        {folder, {folder + "/a.png", folder + "/b.jpg", "1"}},
        {root() + "/one.png", {root() + "/one.png", "1"}},
        {root() + "/notes.txt", {}},
        {root() + "/missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        clear();
        // The capture is made anew for each case, so the export lines counted below belong to that
        // case alone.
        platform::ScopedLogCapture capture;
        services().sendScreenshots(c.path);
        const auto shares = ui.named("shareFiles");
        // This must stop the test on failure, because shares[0] is read below.
        ASSERT_EQ(shares.size(), c.shared.empty() ? 0u : 1u);
        size_t exportLines = 0;
        for (const platform::LogEntry& entry : capture.entries) exportLines += entry.text == exportLine;
        EXPECT_EQ(exportLines, c.shared.empty() ? 0u : 1u);
        if (!c.shared.empty()) {
            EXPECT_EQ(shares[0].arguments, c.shared);
        }
    }
}

// ---- Pickers ----

TEST(DeviceServices, PickedImageNameFromLocalTime) {
    velmora_test::ScopedEnvironment env;
    TimeZoneReset reset;
    struct Case {
        const char* zone;
        std::time_t time;
        const char* name;
    };
    // The date is padded, but hour, minute and second are written as plain numbers: 9, 5 and 7
    // give 957, and midnight gives 000. In a POSIX zone the sign is reversed, so CET-1 is one hour
    // ahead of UTC and the same instant becomes 10, 5 and 7, hence 1057.
    const Case cases[] = {
        {"UTC", 1709629507, "20240305-957-UTC.png"},    // 09:05:07, nothing padded
        {"UTC", 1709683199, "20240305-235959-UTC.png"}, // 23:59:59
        {"UTC", 1709596800, "20240305-000-UTC.png"},    // midnight
        {"CET-1", 1709629507, "20240305-1057-CET.png"},
    };
    for (const Case& c : cases) {
        // The C library keeps the zone it last loaded; tzset makes it take up the changed TZ
        // before the name is built.
        env.set("TZ", c.zone);
        ::tzset();
        EXPECT_EQ(DeviceServices::pickedImageName(std::chrono::system_clock::from_time_t(c.time)), c.name);
    }
}

TEST_F(DeviceServicesOnFacade, PickedImageIsWrittenToTheCachesAndReachesTheCore) {
    // Width and height differ, so an image written with the two swapped would fail the size checks
    // below.
    platform::Image image(3, 2, platform::ImageLayout::kRGBA, platform::Image::kZeroed);
    for (size_t i = 0; i < image.byteSize(); ++i) image.data()[i] = 255;
    services().imagePicked(image);

    // The fixture's clock stands at 09:05:07 UTC, which gives 957 in the name.
    const std::string path = facade.getCachesPath() + "/20240305-957-UTC.png";
    ASSERT_EQ(hooks.calls.size(), 1u);
    EXPECT_EQ(hooks.calls[0].operation, "filePicked");
    EXPECT_EQ(hooks.calls[0].arguments, std::vector<std::string>{path});
    const std::string bytes = velmora_test::readFile(path);
    // Decoding the file shows that it holds a real image of the right size, not just that
    // something was written. The pixel values are not compared.
    const platform::Image decoded =
        platform::ImageDecoder::decodeRGBA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.width(), 3);
    EXPECT_EQ(decoded.height(), 2);
}

// A picked image that cannot be saved must not reach the core as a path to nothing.
TEST_F(DeviceServicesOnFacade, PickedImageThatCannotBeWrittenReachesTheCoreAsACancel) {
    platform::Image image(2, 2, platform::ImageLayout::kRGB, platform::Image::kZeroed);
    const std::string blocker = root() + "/not-a-folder";
    writeFile(blocker, "a file where the caches folder should be");
    struct Case {
        const char* name;
        std::string caches;
        const platform::Image* image;
    };
    const platform::Image empty;
    // The first case has pixels but nowhere to put them, since a file stands where the folder is
    // needed. The second has a path but no pixels to encode.
    const Case cases[] = {
        {"caches folder is a file", blocker, &image},
        {"no pixels", root() + "/cache", &empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // The facade already exists at this point, so the caches path has to be looked up when the
        // image is picked for this change to count.
        isolated.env.set("VELMORA_CACHES_PATH", c.caches);
        platform::ScopedLogCapture capture;
        services().imagePicked(*c.image);
        ASSERT_EQ(hooks.calls.size(), 1u);
        // The core still gets exactly one call, with the empty path that a cancelled pick also
        // sends, so it is not left waiting for an answer.
        EXPECT_EQ(hooks.calls[0].arguments, std::vector<std::string>{""});
        const std::string path = c.caches + "/20240305-957-UTC.png";
        EXPECT_TRUE(capture.contains(platform::kLogError, "the picked image could not be written: " + path));
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(DeviceServicesOnFacade, CancelAndPickedDocumentsReachTheCoreInOrder) {
    const std::vector<std::string> documents = {root() + "/first.vmra", root() + "/second.vmra"};
    services().imagePickCancelled();
    // The test picker answers at once here, so both imports have been made by the time
    // showImportView returns.
    ui.documents = documents;
    services().showImportView();
    ui.documents.clear();
    services().showImportView(); // cancelled: nothing

    // One call for the cancelled image and one for each document. Cancelling the document picker
    // adds none, unlike cancelling the image picker, which reports an empty path.
    ASSERT_EQ(hooks.calls.size(), 3u);
    EXPECT_EQ(hooks.calls[0].operation, "filePicked");
    EXPECT_EQ(hooks.calls[0].arguments, std::vector<std::string>{""});
    // Call 0 is the cancelled image, so document i is found at i + 1.
    for (size_t i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(hooks.calls[i + 1].operation, "importPickedProject");
        EXPECT_EQ(hooks.calls[i + 1].arguments, std::vector<std::string>{documents[i]});
    }
    // Both openings asked the user interface, including the one that was cancelled.
    EXPECT_EQ(ui.named("pickDocuments").size(), 2u);
}

// A picker on screen answers after showImportView has returned: the imports wait for it.
TEST_F(DeviceServicesOnFacade, PickedDocumentsAreImportedWhenThePickerAnswers) {
    ui.answerLater = true;
    services().showImportView();
    // The picker has been asked but has not answered, so no import may have started.
    EXPECT_TRUE(hooks.calls.empty());
    ASSERT_TRUE(ui.pending);
    // Plays the user's later choice by running the callback that the test picker kept.
    ui.pending({root() + "/late.vmra"});
    ASSERT_EQ(hooks.calls.size(), 1u);
    EXPECT_EQ(hooks.calls[0].operation, "importPickedProject");
    EXPECT_EQ(hooks.calls[0].arguments, std::vector<std::string>{root() + "/late.vmra"});
}

// ---- Contacts ----

TEST(DeviceServices, ContactMapHasOneGroupPerOfferedField) {
    // The fields are street, city, state, postal code, country, country code and district, as the
    // expected map below shows. The second address differs in each of them, so a value taken from
    // the wrong entry would be noticed.
    platform::PostalAddress home{"1 rue Haute", "Lyon", "ARA", "69001", "France", "fr", "Vieux Lyon"};
    platform::PostalAddress other{"2 Main St", "Boston", "MA", "02101", "USA", "us", ""};
    ContactRecord full;
    full.familyName = "Martin";
    full.givenName = "Léa";
    full.emailAddresses = std::vector<std::string>{"lea@example.com", "other@example.com"};
    full.postalAddresses = std::vector<platform::PostalAddress>{home, other};
    full.phoneNumbers = std::vector<std::string>{"+33 6 00 00 00 00", "+33 4"};

    // These fields are set but hold nothing, which is not the same as being unset. givenName is
    // left unset, so no Firstname key is expected for this record.
    ContactRecord emptyFields;
    emptyFields.familyName = "";
    emptyFields.emailAddresses = std::vector<std::string>{};
    emptyFields.postalAddresses = std::vector<platform::PostalAddress>{};
    emptyFields.phoneNumbers = std::vector<std::string>{};

    ContactRecord nameOnly;
    nameOnly.givenName = "Léa";

    struct Case {
        const char* name;
        ContactRecord record;
        ContactMap map;
    };
    // Only the first email, address and phone number are used, and the country code is put in
    // upper case, fr becoming FR. A field that is set but empty keeps its keys with empty values;
    // an empty address list still gives all seven address keys. An unset field gives no key at
    // all.
    const Case cases[] = {
        {"full",
         full,
         {{"Lastname", "Martin"},
          {"Firstname", "Léa"},
          {"Email", "lea@example.com"},
          {"Street", "1 rue Haute"},
          {"City", "Lyon"},
          {"State", "ARA"},
          {"PostalCode", "69001"},
          {"Country", "France"},
          {"ISOCountry", "FR"},
          {"SubLocality", "Vieux Lyon"},
          {"Phone", "+33 6 00 00 00 00"}}},
        {"offered but empty",
         emptyFields,
         {{"Lastname", ""},
          {"Email", ""},
          {"Street", ""},
          {"City", ""},
          {"State", ""},
          {"PostalCode", ""},
          {"Country", ""},
          {"ISOCountry", ""},
          {"SubLocality", ""},
          {"Phone", ""}}},
        {"fields not offered", nameOnly, {{"Firstname", "Léa"}}},
        {"nothing offered", ContactRecord{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceServices::contactMap(c.record), c.map) << c.name;
}

TEST_F(DeviceServicesOnFacade, ContactsAreAskedOfTheUserInterfaceAndReachTheCore) {
    // The device reports no contacts of its own, yet asking for them still opens the picker of the
    // user interface.
    EXPECT_FALSE(services().isDeviceContactsAvailable());
    services().accessDeviceContacts();
    EXPECT_EQ(ui.named("pickContact").size(), 1u);

    ContactRecord contact;
    contact.familyName = "Martin";
    // Stands in for the picker's answer; the record reaches the hooks as the map that contactMap
    // builds from it.
    services().contactPicked(contact);
    ASSERT_EQ(hooks.contacts.size(), 1u);
    EXPECT_EQ(hooks.contacts[0], (ContactMap{{"Lastname", "Martin"}}));
}

// ---- Screen recording and device events ----

TEST_F(DeviceServicesOnFacade, RecordingIsUnavailableAndStopTellsTheCore) {
    EXPECT_FALSE(facade.isVideoRecordingAvailable());
    {
        platform::ScopedLogCapture capture;
        facade.startScreenRecording();
        ASSERT_EQ(capture.entries.size(), 2u);
        EXPECT_EQ(capture.entries[0].text, "Start Recording");
        EXPECT_EQ(capture.entries[1].text, "Replay Kit not available");
        // Starting only logs. The core is not told, because no recording began.
        EXPECT_TRUE(hooks.calls.empty());
    }
    {
        // A new capture in its own block, so that the lines logged by the start are not counted
        // again.
        platform::ScopedLogCapture capture;
        facade.stopScreenRecording();
        ASSERT_EQ(capture.entries.size(), 1u);
        EXPECT_EQ(capture.entries[0].text, "Stop Recording");
        ASSERT_EQ(hooks.calls.size(), 1u);
        EXPECT_EQ(hooks.calls[0].operation, "screenRecordingChanged");
        // Stopping reports that recording is off even though none was running.
        EXPECT_EQ(hooks.calls[0].arguments, std::vector<std::string>{"false"});
    }
    // Without registered hooks the calls go to the headless recorder.
    services().setApplicationHooks(nullptr);
    facade.stopScreenRecording();
    // The count stays at the one call from the earlier stop, so the removed hooks were not used
    // again.
    EXPECT_EQ(hooks.calls.size(), 1u);
    // A cast to a reference throws if the hooks are of another type, so reaching the next line
    // also proves which recorder took over.
    auto& headless = dynamic_cast<HeadlessApplicationHooks&>(services().getApplicationHooks());
    EXPECT_EQ(headless.calls.size(), 1u);
}

// Reads the four margins through computed properties and counts their notifications.
class MarginWatcher {
public:
    explicit MarginWatcher(DeviceServices& services) : services_(services) {}

    // Goes through the computed properties, not straight to the services. The test below calls it
    // before each change that it expects to be notified of.
    std::array<float, 4> read() { return {w1.get(), w2.get(), w3.get(), w4.get()}; }

    float margin1() { return services_.safeMargin1.get(); }
    float margin2() { return services_.safeMargin2.get(); }
    float margin3() { return services_.safeMargin3.get(); }
    float margin4() { return services_.safeMargin4.get(); }
    // Fills the slot argument that the four properties require; the counting is done by dirty1 to
    // dirty4.
    void emptySlot() {}
    void dirty1() { ++notified[0]; }
    void dirty2() { ++notified[1]; }
    void dirty3() { ++notified[2]; }
    void dirty4() { ++notified[3]; }

    // Totals since construction, one per margin; nothing resets them between updates.
    std::array<int, 4> notified{};

private:
    // Held by reference, so the services must outlive the watcher.
    DeviceServices& services_;

public:
    // The properties are declared after the counters and the services reference, so those are
    // ready before the properties are built and are destroyed after them. Each is given this,
    // which ties it to the watcher's address, so a watcher must not be copied or moved.
    utilities::DirtySlotProperty<float, MarginWatcher, &MarginWatcher::margin1, &MarginWatcher::emptySlot,
                                 &MarginWatcher::dirty1>
        w1{this};
    utilities::DirtySlotProperty<float, MarginWatcher, &MarginWatcher::margin2, &MarginWatcher::emptySlot,
                                 &MarginWatcher::dirty2>
        w2{this};
    utilities::DirtySlotProperty<float, MarginWatcher, &MarginWatcher::margin3, &MarginWatcher::emptySlot,
                                 &MarginWatcher::dirty3>
        w3{this};
    utilities::DirtySlotProperty<float, MarginWatcher, &MarginWatcher::margin4, &MarginWatcher::emptySlot,
                                 &MarginWatcher::dirty4>
        w4{this};
};

TEST_F(DeviceServicesOnFacade, SafeMarginsNotifyOnlyWhenTheyChange) {
    MarginWatcher watcher(services());
    EXPECT_EQ(watcher.read(), (std::array<float, 4>{0, 0, 0, 0}));

    // The first value goes to margins 1 and 3, the second to margins 2 and 4.
    services().updateSafeMargins(10, 20);
    EXPECT_EQ(watcher.notified, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(watcher.read(), (std::array<float, 4>{10, 20, 10, 20}));

    // The same values again: the counters must not move.
    services().updateSafeMargins(10, 20);
    EXPECT_EQ(watcher.notified, (std::array<int, 4>{1, 1, 1, 1}));

    // Only the second value changes, so margins 2 and 4 go from one notification to two while 1
    // and 3 stay at one.
    services().updateSafeMargins(10, 25);
    EXPECT_EQ(watcher.notified, (std::array<int, 4>{1, 2, 1, 2}));
    EXPECT_EQ(watcher.read(), (std::array<float, 4>{10, 25, 10, 25}));
}

TEST_F(DeviceServicesOnFacade, DeviceEventsAreLoggedAndPassedOn) {
    int cloudChecks = 0;
    platform::ScopedLogCapture capture;
    services().cloudAccountChanged(); // no check registered yet: logged only
    services().setCloudAccountCheck([&cloudChecks] { ++cloudChecks; });
    services().memoryWarning();
    services().pencilDoubleTap();
    services().cloudAccountChanged();

    std::vector<std::string> lines;
    for (const platform::LogEntry& entry : capture.at(platform::kLogInfo)) lines.push_back(entry.text);
    // Both account changes are logged, in the order of the calls, but only the second came after
    // the check was registered, so the check ran once.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "iCloudAccountAvailabilityChanged", "applicationDidReceiveMemoryWarning",
                         "Pencil double tap detected", "iCloudAccountAvailabilityChanged"}));
    EXPECT_EQ(cloudChecks, 1);
    // Of the events above, only the memory warning is passed to the hooks; the double tap ends in
    // the log.
    ASSERT_EQ(hooks.calls.size(), 1u);
    EXPECT_EQ(hooks.calls[0].operation, "memoryWarning");
}

} // namespace
