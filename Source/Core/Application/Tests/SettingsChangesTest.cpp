// The settings' setters: their notifications and writes, the maps reaching the file, the
// multi-selection flag, the file surviving a crash while it is rewritten, and a renderer
// without multisampling.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Core/Application/Tests/SettingsTestSupport.h"
#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tools/SelectionModel.h"
#include "Platform/LogCapture.h"

namespace {

using settings_test::SettingsFixture;
using Lines = std::vector<std::string>;

using Settings = SettingsFixture;

// ---- Setters ----

TEST_F(Settings, AnEqualValueSendsAndWritesNothing) {
    core::Settings& s = make();
    s.loadFile(path);
    s.setSkin("TervaneThemeMilli");
    s.setCameraControl("Arrow");
    // The setters above ran before this flag was set and wrote nothing; the one save below puts
    // their values into the file that serves as the baseline.
    host.initialized = true;
    ASSERT_TRUE(s.save());
    const std::string before = fileBytes();
    // The time shows a rewrite that leaves the same bytes, which comparing the contents alone
    // would miss.
    const auto written = std::filesystem::last_write_time(path);
    const int repaints = host.repaints;
    listener.lines.clear();

    s.setCameraControl("Arrow");
    s.setSkin("TervaneThemeMilli");
    s.setSkin("Other"); // falls back to the same default skin
    s.setInMeters(s.getInMeters());
    // The literals from here on have to be the values the settings already hold. When a default
    // changes, its line becomes a real change and the test fails.
    s.setRoomNameDisplayed(false);
    s.setWallCotationsDisplayed(true);
    s.setSnap(true);
    s.setCELShading(0, false);
    s.setLightScattering(false);
    s.setSSAO(false);
    s.setMaxShadows(2);
    s.setFov(s.getFov());
    s.setMsaaSamples(4);
    s.setGalleryUserLogged(0);
    s.setObjectsNewStatus({});
    EXPECT_TRUE(listener.lines.empty());
    EXPECT_EQ(host.repaints, repaints);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

// Runs a table of setters, each expected to send its own lines, repaint once and write the file
// without a call to save.
TEST_F(Settings, EachChangeTellsItsSlotAndRewritesTheFile) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    struct Case {
        const char* name;
        std::function<void()> change;
        // The expected notifications, slot number first and then the new value. An empty list
        // means that nobody is told, though the change is still written and repainted, as for the
        // project index.
        Lines lines;
        std::function<bool(const proto::core::Settings&)> written;
    };
    // The cases share one settings object and run in order, so their effects add up: shadows are
    // at 0 and both light scattering and SSAO are on when the loop ends, which the checks after it
    // rely on. The field of view is told as 75.9 but stored as 75, because the file keeps only the
    // whole part.
    const Case cases[] = {
        {"skin",
         [&] { s.setSkin("TervaneThemeBluePrint"); },
         {"1 TervaneThemeBluePrint"},
         [](const auto& m) { return m.skin() == "TervaneThemeBluePrint"; }},
        {"metres", [&] { s.setInMeters(false); }, {"2 false"}, [](const auto& m) { return !m.in_meters(); }},
        {"room names",
         [&] { s.setRoomNameDisplayed(true); },
         {"3 true"},
         [](const auto& m) { return m.room_name_displayed(); }},
        {"wall dimensions",
         [&] { s.setWallCotationsDisplayed(false); },
         {"4 false"},
         [](const auto& m) { return !m.wall_cotations_displayed(); }},
        {"snap", [&] { s.setSnap(false); }, {"5 false"}, [](const auto& m) { return !m.snap(); }},
        {"cel shading",
         [&] { s.setCELShading(1, false); },
         {"8 1"},
         [](const auto& m) { return m.celshading() == 1; }},
        {"light scattering",
         [&] { s.setLightScattering(true); },
         {"9 true"},
         [](const auto& m) { return m.light_scattering(); }},
        {"ssao", [&] { s.setSSAO(true); }, {"10 true"}, [](const auto& m) { return m.ssao(); }},
        {"no shadow",
         [&] { s.setMaxShadows(0); },
         {"11 0"},
         [](const auto& m) { return m.max_shadows() == 0; }},
        {"fov", [&] { s.setFov(75.9f); }, {"12 75.9"}, [](const auto& m) { return m.fov() == 75; }},
        {"samples",
         [&] { s.setMsaaSamples(8); },
         {"13 8"},
         [](const auto& m) { return m.nb_msaa_samples() == 8; }},
        {"gallery",
         [&] { s.setGalleryUserLogged(1); },
         {"14 1"},
         [](const auto& m) { return m.gallery_user_logged(); }},
        {"project index",
         [&] { s.setProjectIndexToLoadAtStart(4); },
         {},
         [](const auto& m) { return m.project_index_to_load_at_start() == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener.lines.clear();
        // Read again for each case, so that the check below means exactly one repaint per change.
        const int repaints = host.repaints;
        c.change();
        EXPECT_EQ(listener.lines, c.lines);
        EXPECT_EQ(host.repaints, repaints + 1);
        EXPECT_TRUE(c.written(stored()));
    }
    // The quality followed the options: still 1 while light scattering or SSAO is on.
    EXPECT_EQ(s.getGraphicalQuality(), 1);
    listener.lines.clear();
    s.setLightScattering(false);
    s.setSSAO(false);
    // Without light scattering the quality stays at 1, since SSAO is still on. Switching that off
    // too lets it drop to 0, told once and after the option's own line.
    EXPECT_EQ(listener.lines, (Lines{"9 false", "10 false", "7 0"}));
}

TEST_F(Settings, TheCameraControlReachesTheFileWithTheNextWrite) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    ASSERT_TRUE(s.save());
    const std::string before = fileBytes();
    listener.lines.clear();
    s.setCameraControl(core::SettingsSource::kCameraControlStick);
    EXPECT_EQ(listener.lines, (Lines{"0 Stick"}));
    EXPECT_EQ(fileBytes(), before);
    // Any setter that writes will do: it writes the whole settings, not just its own value, and so
    // carries the camera control along.
    s.setSnap(false);
    EXPECT_EQ(stored().camera_control(), "Stick");
}

TEST_F(Settings, APresetAlwaysTellsTheQualityAndCountsItsTrophyEachTime) {
    core::Settings& s = make();
    listener.lines.clear();
    // The start-up flag is not set in this test: listeners and trophies do not wait for it, unlike
    // the file.
    s.applyGraphicalPreset(1, true);
    s.applyGraphicalPreset(1, true);
    // The second call finds every option as the preset wants it, so only the quality, which a
    // preset sends regardless, is told again.
    EXPECT_EQ(listener.lines, (Lines{"7 1", "7 1"}));
    EXPECT_EQ(host.trophies, (Lines{"perfectionniste=1", "perfectionniste=1"}));

    listener.lines.clear();
    s.setLightScattering(true);
    // Line by line: "9 true" comes from the setter above; the preset then switches scattering off,
    // takes the shadows to 0, which moves the quality to 0, sets 2 samples, and ends with its own
    // "7 0". Passing false leaves the trophies at two.
    s.applyGraphicalPreset(0, false);
    // Never switches an option on; the quality follows the shadows.
    EXPECT_EQ(listener.lines, (Lines{"9 true", "9 false", "11 0", "7 0", "13 2", "7 0"}));
    EXPECT_EQ(host.trophies.size(), 2u);
}

TEST_F(Settings, CelShadingCountsItsTrophyAfterEachChangeAlsoBackToZero) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    s.setCELShading(1, true);
    EXPECT_EQ(host.trophies, (Lines{"innovateur+1"}));
    EXPECT_EQ(stored().celshading(), 1);
    s.setCELShading(0, true);
    EXPECT_EQ(host.trophies, (Lines{"innovateur+1", "innovateur+1"}));
    EXPECT_EQ(stored().celshading(), 0);
    // The level it already has is no change: not counted, not told, not written.
    const std::string before = fileBytes();
    s.setCELShading(0, true);
    EXPECT_EQ(host.trophies.size(), 2u);
    EXPECT_EQ(fileBytes(), before);
    // Takes the change to 5 without counting it, so the next call, although it asks for the
    // trophy, finds an equal level and counts nothing.
    s.setCELShading(5, false);
    EXPECT_EQ(host.trophies.size(), 2u);
    s.setCELShading(5, true);
    EXPECT_EQ(host.trophies.size(), 2u);
    // Five calls, three changes. Level 5 is passed on as given, not brought into a smaller range.
    EXPECT_EQ(listener.lines, (Lines{"8 1", "8 0", "8 5"}));
}

TEST_F(Settings, TheMapsChangeWithoutASlotOrAWriteAndReachTheFileWithTheNextOne) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    ASSERT_TRUE(s.save());
    const std::string before = fileBytes();
    listener.lines.clear();
    // This call takes no settings object, yet its change must turn up in the file `s` writes.
    // "sofa" had no entry before and gets one with status false.
    core::CatalogueSettings::setIsOld(core::CatalogueSettings::NewStatusMap::kObjects, "sofa");
    s.setCategoriesNewStatus({{"kitchen", true}, {"bath", false}});
    EXPECT_TRUE(listener.lines.empty());
    EXPECT_EQ(fileBytes(), before);
    s.setSnap(false);
    const proto::core::Settings message = stored();
    ASSERT_EQ(message.objects_new_status_size(), 1);
    EXPECT_EQ(message.objects_new_status(0).id(), "sofa");
    EXPECT_FALSE(message.objects_new_status(0).status());
    ASSERT_EQ(message.categories_new_status_size(), 2);
    // Handed over as kitchen, bath but stored as bath, kitchen: the entries are written in the
    // order of their ids.
    EXPECT_EQ(message.categories_new_status(0).id(), "bath");
    EXPECT_EQ(message.categories_new_status(1).id(), "kitchen");
}

// The file is one message in field order, as a whole serialisation writes it, and every
// change of a map, by whatever path, reaches the next write.
TEST_F(Settings, TheFileIsTheWholeMessageInFieldOrder) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    s.setCategoriesNewStatus({{"kitchen", true}});
    s.setObjectsNewStatus({{"sofa", false}, {"bed", true}});
    s.setGalleryUserLogged(1);
    s.setMsaaSamples(8);
    // Parsing the file and serialising the result gives the same bytes only if the fields stand in
    // number order and none is repeated needlessly. EXPECT is used because ASSERT cannot leave a
    // lambda that returns a value.
    const auto canonical = [&] {
        std::string bytes = fileBytes();
        proto::core::Settings message;
        EXPECT_TRUE(message.ParseFromString(bytes));
        EXPECT_EQ(message.SerializeAsString(), bytes);
        return message;
    };
    EXPECT_EQ(canonical().objects_new_status_size(), 2);
    // An edit in place bypasses the setter, so it is announced by hand. It writes nothing itself;
    // the snap change does, and a write that reused the earlier map would show 2 entries instead
    // of 3.
    s.objectsNewStatus.mutableValue()["lamp"] = true;
    s.objectsNewStatus.notifyChanged();
    s.setSnap(false);
    EXPECT_EQ(canonical().objects_new_status_size(), 3);
    s.categoriesNewStatus.set({});
    // Snap was set to false above, so this is a real change; an equal value would not write and
    // the emptied map would stay out of the file.
    s.setSnap(true);
    const proto::core::Settings message = canonical();
    EXPECT_EQ(message.categories_new_status_size(), 0);
    EXPECT_EQ(message.nb_msaa_samples(), 8);
    EXPECT_TRUE(message.gallery_user_logged());
}

TEST_F(Settings, NothingIsWrittenBeforeTheStartUpHasFinished) {
    core::Settings& s = make();
    s.loadFile(path);
    s.setSnap(false);
    s.setProjectIndexToLoadAtStart(2);
    s.applyGraphicalPreset(0, false);
    // Before start-up has finished, save returns true without creating a file, so true is no proof
    // that one exists.
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(Settings, AFailedWriteSaysSoAndKeepsTheValues) {
    std::filesystem::create_directories(path); // a folder where the file should go
    core::Settings& s = make();
    s.loadFile(path);
    // Drops whatever loading from a folder may have raised, so that only pop-ups from the writes
    // are counted below.
    facade->popups.clear();
    host.initialized = true;
    platform::ScopedLogCapture capture;
    // The setter's own write fails first and the explicit save second, hence two equal pop-ups.
    // The new value stays in memory all the same.
    s.setSnap(false);
    EXPECT_FALSE(s.getSnap());
    EXPECT_FALSE(s.save());
    EXPECT_EQ(facade->popups,
              (Lines{"ERROR / Can't save settings, please free disk space on your storage.",
                     "ERROR / Can't save settings, please free disk space on your storage."}));
    EXPECT_TRUE(capture.contains(platform::kLogError, "Can't save settings in file : \"" + path + "\""));
    // The repaint that goes with a written change is left out when the write fails.
    EXPECT_EQ(host.repaints, 0);
}

TEST_F(Settings, ListenersAddedDuringANotificationHearOnlyTheNextChange) {
    core::Settings& s = make();
    settings_test::RecordingSettingsListener late;
    // Adds the other listener from inside the callback, while the settings are still going through
    // their listeners.
    struct Adder : core::SettingsListener {
        core::Settings* settings = nullptr;
        core::SettingsListener* late = nullptr;
        void snapChanged(core::SettingsSource*, bool) override { settings->addListener(late); }
    } adder;
    adder.settings = &s;
    adder.late = &late;
    s.addListener(&adder);
    s.setSnap(false);
    EXPECT_TRUE(late.lines.empty());
    s.setSnap(true);
    // The adder ran again during this change and added `late` a second time, yet it hears the
    // change just once.
    EXPECT_EQ(late.lines, (Lines{"5 true"}));
    // Both listeners are locals that end before the fixture's settings do, so they have to be
    // taken off here.
    s.removeListener(&adder);
    s.removeListener(&late);
    s.removeListener(&late); // not there any more: nothing changes
}

// The multi-selection flag lives in the selection tool; every request clears the
// selection and is told, also when the flag keeps its value.
class SettingsMultiSelection : public velmora_test::EditingHarness {};

TEST_F(SettingsMultiSelection, EveryRequestClearsTheSelectionAndIsToldEvenWithoutAChange) {
    settings_test::FakeSettingsHost host;
    core::Settings settings(&host);
    settings_test::RecordingSettingsListener listener;
    settings.addListener(&listener);
    arch::Object* sofa = sofaAt(1.0f, 1.0f);
    select({sofa});
    ASSERT_FALSE(selection->getSelections().empty());
    EXPECT_FALSE(settings.getMultiSelection());

    // The flag is already false, so any effect seen here comes from the request itself and not
    // from a change.
    settings.setMultiSelection(false);
    EXPECT_TRUE(selection->getSelections().empty());
    EXPECT_FALSE(settings.getMultiSelection());
    EXPECT_EQ(listener.lines, (Lines{"6 false"}));

    // The request above emptied the selection; without selecting again, the next check would pass
    // on its own.
    select({sofa});
    settings.setMultiSelection(true);
    EXPECT_TRUE(selection->getSelections().empty());
    EXPECT_TRUE(settings.getMultiSelection());
    EXPECT_EQ(listener.lines, (Lines{"6 false", "6 true"}));
    // The listener is declared after the settings and so destroyed before them; it must not stay
    // registered.
    settings.removeListener(&listener);
}

// A child rewrites the settings without pause and is killed at a random moment: the file
// left is always a whole message, the old one or the new one.
TEST_F(Settings, AKillWhileRewritingAlwaysLeavesAFileThatParses) {
    core::Settings& s = make();
    s.loadFile(path);
    host.initialized = true;
    core::Settings::StatusMap statuses;
    // Three thousand entries make every write long enough for a kill to have a good chance of
    // landing inside one.
    for (int i = 0; i < 3000; ++i) statuses["object_" + std::to_string(i)] = i % 2 == 0;
    s.setObjectsNewStatus(statuses);
    ASSERT_TRUE(s.save());
    // The delay follows from the round, between 200 and 3199 microseconds: round 0 waits 200,
    // round 7 waits 2979, and round 8 wraps round to 376. The kills thus spread over different
    // points of the rewriting.
    for (int round = 0; round < 50; ++round) {
        // The child works on its own copy of the settings; the parent's object keeps its values,
        // and only the file is shared.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The values run from 30 to 89 and start over, so neighbouring ones always differ and
            // each call writes; an equal value would not. The loop has no end, which keeps the
            // child from returning into the test runner.
            for (int i = 0;; ++i) s.setFov(static_cast<float>(30 + i % 60));
        }
        ::usleep(static_cast<useconds_t>(200 + (round * 397) % 3000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read, and leaves no
        // zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        std::string bytes;
        ASSERT_TRUE(platform::FileHelper::loadFile(path, bytes)) << round;
        proto::core::Settings message;
        ASSERT_TRUE(message.ParseFromString(bytes)) << round;
        // A message cut off exactly between two fields still parses, so the count is needed to
        // show that the file is whole.
        EXPECT_EQ(message.objects_new_status_size(), 3000);
    }
}

} // namespace

namespace {

using SettingsWithoutMultisampling = SettingsFixture;

// A renderer without multisampling: whatever count the preset, the file or a caller asks
// for, one sample per pixel is what is stored, told and written.
TEST_F(SettingsWithoutMultisampling, EveryRequestedSampleCountIsStoredAsOne) {
    // Set before make, which already applies a preset and has to find the renderer's limit in
    // place.
    host.multisampling = false;
    proto::core::Settings message = storedDefaults();
    message.set_nb_msaa_samples(4);
    store(message);
    core::Settings& s = make("iPad8,1");
    EXPECT_EQ(s.getMsaaSamples(), 1) << "the High preset's 4";
    // Cleared after make, so that lines sent while the preset was applied are not counted. Loading
    // the stored 4 gives 1 again, which is no change and adds no line for slot 13.
    listener.lines.clear();
    ASSERT_TRUE(s.loadFile(path));
    EXPECT_EQ(s.getMsaaSamples(), 1) << "the stored 4";
    host.initialized = true;
    // Only counts above one are lowered: 4, 2 and 1 all end as 1, while 0 is kept as 0.
    for (int asked : {4, 2, 1, 0}) {
        s.setMsaaSamples(asked);
        EXPECT_EQ(s.getMsaaSamples(), asked > 1 ? 1 : asked) << asked;
    }
    s.applyGraphicalPreset(1, false);
    EXPECT_EQ(s.getMsaaSamples(), 1);
    EXPECT_EQ(stored().nb_msaa_samples(), 1);
    Lines told;
    // The preset tells other slots too, so only the lines for slot 13 are compared.
    for (const std::string& line : listener.lines)
        if (line.rfind("13 ", 0) == 0) told.push_back(line);
    EXPECT_EQ(told, (Lines{"13 0", "13 1"})) << "only the asked 0 and the preset's way back change it";
}

} // namespace
