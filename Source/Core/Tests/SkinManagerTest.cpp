// The skin manager: what the script sees, reading its values in order (and stopping at
// the first bad one), reloading on a skin change, and finding skin images.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Platform/LogCapture.h"
#include "Platform/ResourceLocator.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Utilities/Property.h"

namespace {

using core::SkinManager;
using core::SkinScriptRunner;
using Color = SkinManager::Color;
// A skin value as read back from its property.
using Value = std::variant<Color, float, bool, std::string>;

// The settings as the skin manager sees them: a new skin name empties the manager's
// image cache and tells every listener, like the application's settings do.
class FakeSettings : public core::SettingsSource {
public:
    bool getInMeters() override { return true; }
    std::string getSkin() override { return skin; }
    void addListener(core::SettingsListener* listener) override { listeners.push_back(listener); }
    // Compares pointers and drops each matching entry, so a listener that was added twice is gone
    // after one call.
    void removeListener(core::SettingsListener* listener) override { std::erase(listeners, listener); }

    // Setting the current name again returns early: no cache is emptied and no listener hears of
    // it. Tests that want a skin in place before a manager exists assign `skin` directly, which
    // reaches nobody.
    void setSkin(const std::string& name) {
        if (name == skin) return;
        skin = name;
        // The cache goes first, so a listener that looks up an image during skinChanged can't be
        // given a path of the old skin. The instance is null while no manager is alive, hence the
        // check.
        if (SkinManager* manager = SkinManager::getInstance()) manager->clearImagePathCache();
        // The loop walks the live vector, so a listener must not add or remove listeners from
        // within skinChanged; that would invalidate the iteration.
        for (core::SettingsListener* listener : listeners) listener->skinChanged(this, skin);
    }

    std::string skin = SkinManager::kDefaultSkin;
    std::vector<core::SettingsListener*> listeners;
};

// The Linux facade with a chosen screen density.
class ScreenFacade : public velmora_test::RecordingFacade {
public:
    // Has to be set before the facade works out its density, so the test of points writes it ahead
    // of setScreen.
    double dpi = 163;

protected:
    void computeDpi() override { dpi_ = dpi; }
};

// Every value of a manager, in script order.
std::vector<Value> valuesOf(SkinManager& manager) {
    std::vector<Value> values;
    // Each slot holds a variant of pointers to members. The visit applies the held pointer to the
    // manager, and the type that get() returns picks the alternative of Value, so two lists
    // compare equal only if types and contents both match.
    for (const SkinManager::ValueSlot& slot : SkinManager::getValueSlots())
        std::visit([&](auto member) { values.emplace_back((manager.*member).get()); }, slot.member);
    return values;
}

// The values of a fresh manager without any script: colours opaque white, widths 1,
// booleans false, strings empty, the thumbnail ratio 4/3, the bar height and margin 0.
std::vector<Value> defaultValues() {
    std::vector<Value> values;
    for (const SkinManager::ValueSlot& slot : SkinManager::getValueSlots()) {
        const std::string name = slot.name;
        // The lambda names Value as its return type because a visitor must return the same type
        // for every alternative, while its branches give a colour, a bool, a string or a float. T
        // is the property's value type without reference or const.
        values.push_back(std::visit(
            [&](auto member) -> Value {
                using Property = std::remove_reference_t<decltype(std::declval<SkinManager&>().*member)>;
                using T = std::decay_t<decltype(std::declval<Property&>().get())>;
                if constexpr (std::is_same_v<T, Color>) {
                    return Color(1, 1, 1, 1);
                } else if constexpr (std::is_same_v<T, bool>) {
                    return false;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return std::string();
                } else {
                    // Among the floats the type alone doesn't decide the default, so the
                    // exceptions go by slot name; a new float slot with another default than 1
                    // needs a line here.
                    if (name == "thumbnailRatio") return 4.0f / 3.0f;
                    if (name == "guiBarHeight" || name == "guiMenuIconMargin") return 0.0f;
                    return 1.0f;
                }
            },
            slot.member));
    }
    return values;
}

// A test script defining every value; its values depend on the skin: k is 2 for the
// skin "Broken" and 1 for any other. `brokenOverride` replaces functions for "Broken".
std::string testScript(const std::string& brokenOverride) {
    // k is worked out once per run of the script, from the skin name at that moment. The values
    // can therefore move from k = 1 to k = 2 only if a skin change runs the whole script again.
    std::string script = "var k = (skin === \"Broken\") ? 2 : 1;\n";
    const auto slots = SkinManager::getValueSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        // The slot's index goes into the colours, numbers and strings, so that a value read into
        // the wrong slot of the same type shows up as a difference.
        const std::string index = std::to_string(i);
        const std::string value = std::visit(
            [&](auto member) -> std::string {
                using Property = std::remove_reference_t<decltype(std::declval<SkinManager&>().*member)>;
                using T = std::decay_t<decltype(std::declval<Property&>().get())>;
                // The script gives a bare file name here, but the property holds the path found
                // for it. The slot is singled out by name before the choice by type, as in
                // testScriptValues.
                if (std::string(slots[i].name) == "view2DBackgroundImage") return "\"bg\" + k + \".png\"";
                // With index 7 and k = 1, a colour is [0.1, 0.07, 0.5, 1], a float 7.25, a bool
                // true and a string "v7_1". With k = 2 the same slot gives [0.2, 0.07, 0.5, 1],
                // 7.5, false and "v7_2". Any change here needs the same change in
                // testScriptValues.
                if constexpr (std::is_same_v<T, Color>)
                    return "[k / 10, " + index + " / 100, 0.5, 1]";
                else if constexpr (std::is_same_v<T, float>)
                    return index + " + k / 4";
                else if constexpr (std::is_same_v<T, bool>)
                    return "k === 1";
                else
                    return "\"v" + index + "_\" + k";
            },
            slots[i].member);
        script += "function " + std::string(slots[i].name) + "() { return " + value + "; }\n";
    }
    // The override stands after all the functions and runs as ordinary code, so an assignment in
    // it replaces the function declared above. For other skins the block is skipped, which lets
    // one file serve both a good load and a failing reload.
    return script + "if (skin === \"Broken\") {\n" + brokenOverride + "\n}\n";
}

// What testScript gives for k; the background image is the path of "bg<k>.png".
std::vector<Value> testScriptValues(int k, const std::string& backgroundFolder) {
    std::vector<Value> values;
    const auto slots = SkinManager::getValueSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        values.push_back(std::visit(
            [&](auto member) -> Value {
                using Property = std::remove_reference_t<decltype(std::declval<SkinManager&>().*member)>;
                using T = std::decay_t<decltype(std::declval<Property&>().get())>;
                if (std::string(slots[i].name) == "view2DBackgroundImage")
                    return backgroundFolder + "/bg" + std::to_string(k) + ".png";
                // The division is done in double and narrowed to float at the end, because script
                // numbers are doubles. Dividing floats could round differently, and the lists are
                // compared for exact equality.
                if constexpr (std::is_same_v<T, Color>)
                    return Color(float(k / 10.0), float(i / 100.0), 0.5f, 1.0f);
                else if constexpr (std::is_same_v<T, float>)
                    return float(i + k / 4.0);
                else if constexpr (std::is_same_v<T, bool>)
                    return k == 1;
                else
                    return "v" + std::to_string(i) + "_" + std::to_string(k);
            },
            slots[i].member));
    }
    return values;
}

// An unknown name records a failure without ending the test, and returns the number of slots, one
// past the last valid index.
size_t slotIndex(const std::string& name) {
    const auto slots = SkinManager::getValueSlots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return i;
    ADD_FAILURE() << "no skin value " << name;
    return slots.size();
}

// The first `count` values of `head`, then the rest of `tail`.
std::vector<Value> splice(const std::vector<Value>& head, size_t count, const std::vector<Value>& tail) {
    // Starts from a copy of `tail` and overwrites its beginning, so `count` may not exceed the
    // size of either list. With count 2 and five values, indexes 0 and 1 come from `head` and 2 to
    // 4 from `tail`.
    std::vector<Value> values(tail);
    std::copy_n(head.begin(), count, values.begin());
    return values;
}

// An isolated resource folder, the facade, the resource locator and the settings.
class SkinManagerTest : public ::testing::Test {
protected:
    SkinManagerTest() {
        // Both paths are in the environment before the facade and the locator are built. Tests
        // that switch to the shipped data change the path and then build both anew.
        isolated_.env.set("VELMORA_DATA_PATH", data_);
        isolated_.env.set("VELMORA_BACKUP_PATH", isolated_.root / "backup");
        facade_ = std::make_unique<ScreenFacade>();
        locator_ = std::make_unique<platform::ResourceLocator>();
        core::SettingsSource::setInstance(&settings_);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while settings_
    // still exists. The managers are locals of the test bodies and are gone by then.
    ~SkinManagerTest() override { core::SettingsSource::setInstance(nullptr); }

    // A leading slash in `relative` does no harm: the doubled slash means the same folder to the
    // file system.
    void writeData(const std::string& relative, const std::string& content = "x") {
        velmora_test::writeFile(data_ + "/" + relative, content);
    }
    // Expected paths go through the locator too, so they are spelled the way the manager's own
    // results are and can be compared as strings.
    std::string resource(const std::string& relative) { return locator_->getPath(relative, true); }

    // Must stay above data_, which is initialised from its root; members are built in the order of
    // declaration.
    velmora_test::IsolatedEnvironment isolated_;
    const std::string data_ = isolated_.root / "Data";
    // Declared before locator_, so the locator is destroyed first and never outlives the facade.
    std::unique_ptr<ScreenFacade> facade_;
    std::unique_ptr<platform::ResourceLocator> locator_;
    FakeSettings settings_;
};

// ---- The script and its values ----

using SkinManagerScript = SkinManagerTest;

TEST_F(SkinManagerScript, WithoutScriptEveryValueStaysAsItWas) {
    for (const bool emptyFile : {false, true}) {
        SCOPED_TRACE(emptyFile ? "empty script" : "no script");
        if (emptyFile) writeData("GUI/skins.js", "");
        // The capture starts before the manager is built, since the constructor already loads the
        // script and logs what goes wrong.
        platform::ScopedLogCapture capture;
        SkinManager manager;
        EXPECT_EQ(valuesOf(manager), defaultValues());
        EXPECT_TRUE(capture.contains(platform::kLogError, "Can't load skins.js"));
    }

    // A reload without a script keeps the previous skin's values.
    writeData("GUI/skins.js", testScript(""));
    // The background value is a path to an image that was found, so the file has to exist for the
    // expected list to hold.
    writeData("GUI/Common/bg1.png");
    SkinManager manager;
    const std::vector<Value> first = testScriptValues(1, resource("/GUI/Common"));
    ASSERT_EQ(valuesOf(manager), first);
    std::filesystem::remove(data_ + "/GUI/skins.js");
    // Had any script run for this skin, k would be 2 and the values would differ; equality with
    // `first` shows the reload left them alone.
    settings_.setSkin("Broken");
    EXPECT_EQ(valuesOf(manager), first);
}

TEST_F(SkinManagerScript, StopsAtTheFirstValueOfTheWrongShape) {
    struct Case {
        const char* function;
        const char* body;
        std::string error;
    };
    // The script's own conversions don't apply: [1] is no number and 1 is no bool, though the
    // language would convert both. Colours need four numeric children, so [1, 0, 0] fails at index
    // 3, and a plain number or null already at index 0. A thrown error is logged with its own
    // text.
    const std::vector<Case> cases = {
        {"guiBarHeight", "return 'tall';", "TypeError: guiBarHeight() is not a number"},
        {"wallStrokeWidth", "return [1];", "TypeError: wallStrokeWidth() is not a number"},
        {"wallFillWithHatching", "return 1;", "TypeError: wallFillWithHatching() is not a bool"},
        {"guiFont", "return 12;", "TypeError: guiFont() is not a string"},
        {"dimensionFrameColor", "return [1, 0, 0];",
         "TypeError: dimensionFrameColor() has no child at index 3"},
        {"snapLineColor", "return 0.5;", "TypeError: snapLineColor() has no child at index 0"},
        {"gridDivision_2", "return null;", "TypeError: gridDivision_2() has no child at index 0"},
        {"accentuationColor", "return [1, 0, 'red', 1];",
         "TypeError: accentuationColor() child at index 2 is not a number"},
        {"roomFillColor", "throw new Error('no room');", "Error: no room"},
    };
    writeData("GUI/Common/bg1.png");
    writeData("GUI/Common/bg2.png");
    const std::vector<Value> first = testScriptValues(1, resource("/GUI/Common"));
    const std::vector<Value> broken = testScriptValues(2, resource("/GUI/Common"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // Only the skin "Broken" gets the bad function, so the same file loads cleanly as "First"
        // further down.
        writeData("GUI/skins.js", testScript(std::string(c.function) + " = function() { " + c.body + " };"));
        const size_t failing = slotIndex(c.function);

        // First load: the values after the failure keep their defaults.
        settings_.skin = "Broken";
        {
            platform::ScopedLogCapture capture;
            SkinManager manager;
            // If the failing slot has index 5, slots 0 to 4 hold the new values for k = 2 and
            // slots from 5 on hold defaults, even though their own functions are fine.
            EXPECT_EQ(valuesOf(manager), splice(broken, failing, defaultValues()));
            // The newline in the searched text pins the end of the message, so a longer message
            // that merely begins this way doesn't match.
            EXPECT_TRUE(capture.contains(platform::kLogError, c.error + "\n"));
        }

        // Reload after a skin change: they keep the previous skin's values.
        settings_.skin = "First";
        SkinManager manager;
        ASSERT_EQ(valuesOf(manager), first);
        // Opened after the first load, so that just the messages of the reload are searched.
        platform::ScopedLogCapture capture;
        settings_.setSkin("Broken");
        EXPECT_EQ(valuesOf(manager), splice(broken, failing, first));
        EXPECT_TRUE(capture.contains(platform::kLogError, c.error + "\n"));
    }
}

TEST_F(SkinManagerScript, ScriptThatDoesNotRunChangesNothing) {
    // The first function is valid, but the script as a whole doesn't parse, so none of it runs:
    // guiBarHeight stays at 0 and doesn't become 3.
    writeData("GUI/skins.js", "function guiBarHeight() { return 3; }\nfunction (");
    platform::ScopedLogCapture capture;
    SkinManager manager;
    EXPECT_EQ(valuesOf(manager), defaultValues());
    const std::vector<platform::LogEntry> errors = capture.at(platform::kLogError);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with start 0 tests for a prefix. The rest of the message is the script engine's
    // wording and is left open.
    EXPECT_EQ(errors[0].text.rfind("SyntaxError", 0), 0u) << errors[0].text;
}

// A script that never ends, or grows without end, is abandoned at its limit with an
// ERROR, and no value changes, not even those it gave before; a script that stays under
// both limits runs as usual. What it printed before is still logged.
TEST_F(SkinManagerScript, AScriptOverItsTimeOrMemoryIsAbandonedAndChangesNothing) {
    // Deadline and heap far above what the scripts under them need, on a busy machine too
    // (each runs to its end within some 50 ms here); the endless loops wait it out, twice.
    const SkinScriptRunner::Limits limits{std::chrono::milliseconds(500), std::size_t{8} << 20};
    // The limits are set on the class and not on one manager, so they hold for every load in this
    // test and are put back at its end.
    SkinManager::setScriptLimits(limits);
    const std::string overTime =
        "skins.js: still running after 500 ms, abandoned; the skin values stay as they were";
    // The number is the heap limit from above in bytes: 8 << 20 = 8 * 1048576 = 8388608. It has to
    // change along with the limit, as does the 500 in the text before it.
    const std::string overHeap =
        "skins.js: needs more than 8388608 bytes of memory, abandoned; the skin values stay as they were";
    struct Case {
        const char* name;
        std::string broken; // the script's code for the skin "Broken"
        std::string error;  // empty: runs to its end
    };
    // Code placed directly in the override runs while the script itself is run; code inside a
    // replaced function runs when that value is read. The limits must cover both. Arrays of 65536
    // bytes reach 8 MiB after 128 at most, while the single array of 1 << 20 bytes takes an eighth
    // of it.
    const std::vector<Case> cases = {
        {"endless loop", "while (true) {}", overTime},
        {"endless loop in the last value read", "guiMenuIconMargin = function() { for (;;) {} };", overTime},
        {"endless growth", "var kept = []; while (true) kept.push(new Uint8Array(65536));", overHeap},
        {"growth in a value read late",
         "guiFont = function() { var kept = []; for (;;) kept.push(new Uint8Array(65536)); };", overHeap},
        {"a short loop", "for (var i = 0; i < 100000; ++i) {}", ""},
        {"a megabyte", "var big = new Uint8Array(1 << 20);", ""},
    };
    writeData("GUI/Common/bg1.png");
    writeData("GUI/Common/bg2.png");
    const std::vector<Value> first = testScriptValues(1, resource("/GUI/Common"));
    const std::vector<Value> broken = testScriptValues(2, resource("/GUI/Common"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The print comes before the case's own code, so its line is expected in the log whether
        // the script is abandoned or not.
        writeData("GUI/skins.js", testScript("print('started');\n" + c.broken));
        settings_.skin = "First";
        SkinManager manager;
        ASSERT_EQ(valuesOf(manager), first);

        platform::ScopedLogCapture capture;
        const auto start = std::chrono::steady_clock::now();
        settings_.setSkin("Broken");
        // A wide margin over the 500 ms deadline: it shows that the load comes back at all,
        // without failing on a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(capture.contains(platform::kLogInfo, "> started\n"));
        const std::vector<platform::LogEntry> errors = capture.at(platform::kLogError);
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(valuesOf(manager), broken);
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].text, c.error);
            // Unlike a value of the wrong shape, which leaves the earlier slots updated, an
            // abandoned script changes none. The loop in a function shows this best, because
            // values read before it had already been given.
            EXPECT_EQ(valuesOf(manager), first);
        }
    }
    SkinManager::setScriptLimits({});
}

TEST_F(SkinManagerScript, OffersTheSkinTheProductThePlatformAndPrint) {
    // The added lines stand outside the block for "Broken", so they run for every skin. Joining
    // the three names into guiFont lets one string check them all.
    writeData("GUI/skins.js",
              testScript("") + "print('hello ' + skin);\n"
                               "guiFont = function() { return [skin, product, platformName].join('|'); };\n");
    settings_.skin = "Night";
    platform::ScopedLogCapture capture;
    SkinManager manager;
    EXPECT_EQ(manager.guiFont.get(), "Night|Tervane|Linux");
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "> hello Night\n"));
    EXPECT_TRUE(capture.at(platform::kLogError).empty());
}

TEST_F(SkinManagerScript, PointsAreScreenPixelsRoundedUp) {
    struct Case {
        const char* screen;
        int32_t deviceType;
        double dpi;
        int32_t height;
        double points;
        float expected;
    };
    // Height divided by dpi gives the inches: 652 / 326 = 2 and 792 / 264 = 3. The result is
    // rounded up to whole pixels: 10 points at scale 0.83 are 8.3, so 9; at 0.62 they are 6.2, so
    // 7; and 0.25 becomes 1, not 0.
    const std::vector<Case> cases = {
        {"phone at 326 dpi, 4 inches", 1, 326, 1334, 10, 10},
        {"phone at 401 dpi: 12.3 points", 1, 401, 1920, 10, 13},
        {"phone 2 inches high: scale 0.83", 1, 326, 652, 10, 9},
        {"tablet at 264 dpi, 7.8 inches", 2, 264, 2048, 10, 10},
        {"tablet 3 inches high: scale 0.5", 2, 264, 792, 10, 5},
        {"desktop at 163 dpi: scale 0.62", 3, 163, 1080, 10, 7},
        {"fraction of a point", 3, 264, 2048, 0.25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Assigning the new facade directly would build it while the old one still exists;
        // emptying the pointer first keeps the two from overlapping.
        facade_ = nullptr;
        facade_ = std::make_unique<ScreenFacade>();
        facade_->dpi = c.dpi;
        facade_->setScreen(1000, c.height, 1.0);
        facade_->setDeviceType(c.deviceType);
        // std::to_string writes 0.25 as "0.250000", which the script reads as the same number. The
        // manager is built after the screen is set up, because pt() is called during its load.
        writeData("GUI/skins.js", testScript("") + "guiBarHeight = function() { return pt(" +
                                      std::to_string(c.points) + "); };\n");
        SkinManager manager;
        EXPECT_EQ(manager.guiBarHeight.get(), c.expected);
    }
}

// Readers of a skin value recompute only when a reload really changes it.
struct WidthReader : utilities::PropertyOwner {
    // The comma operator counts the call and then yields the doubled width, so a stroke width of 2
    // reads as 4. The binding goes through the current instance, so a manager must exist whenever
    // it runs.
    float widthBinding() { return ++evaluations, SkinManager::getInstance()->wallStrokeWidth.get() * 2; }
    int evaluations = 0;
    utilities::Property<float, WidthReader, &WidthReader::widthBinding, &WidthReader::emptySlot> width{this};
};

TEST_F(SkinManagerScript, ReadersRecomputeOnlyWhenAReloadChangesTheirValue) {
    writeData("GUI/skins.js", "var w = (skin === 'Wide') ? 6 : 2;\n" + testScript("") +
                                  "wallStrokeWidth = function() { return w; };\n");
    SkinManager manager;
    WidthReader reader;
    EXPECT_EQ(reader.width.get(), 4.0f);
    // Runs the script again for the same skin. The width is 2 as before, so the reader keeps its
    // cached 4 and the count stays at 1.
    manager.load();
    EXPECT_EQ(reader.width.get(), 4.0f);
    EXPECT_EQ(reader.evaluations, 1);
    settings_.setSkin("Wide");
    EXPECT_EQ(reader.width.get(), 12.0f);
    // One evaluation for the first read and one for the change from 2 to 6, which makes the
    // doubled width 12.
    EXPECT_EQ(reader.evaluations, 2);
}

TEST_F(SkinManagerScript, ShippedSkinDefinesEveryValueAndItsImages) {
    // From here on the fixture's own data folder is out of use. The facade and the locator made
    // for it are replaced so that the lookups go to the shipped data.
    isolated_.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
    facade_ = nullptr;
    facade_ = std::make_unique<ScreenFacade>();
    locator_ = std::make_unique<platform::ResourceLocator>();
    settings_.skin = SkinManager::kDefaultSkin;
    // Scale 1.0 and scale 0.5 stand for a dense and a normal screen, so that both sets of images
    // are looked for.
    for (double screenScale : {1.0, 0.5}) {
        SCOPED_TRACE(screenScale);
        facade_->setScreen(1920, 1080, screenScale);
        platform::ScopedLogCapture capture;
        SkinManager manager;
        // The text after << is evaluated only when the check fails, and then there is at least one
        // entry, so index 0 exists.
        EXPECT_TRUE(capture.at(platform::kLogError).empty()) << capture.at(platform::kLogError)[0].text;
        EXPECT_TRUE(std::filesystem::is_regular_file(manager.view2DBackgroundImage.get()))
            << manager.view2DBackgroundImage.get();
        // Ties the chosen file to the screen: the path must contain "@2x" exactly when the manager
        // uses dense images.
        EXPECT_EQ(manager.view2DBackgroundImage.get().find("@2x") != std::string::npos,
                  manager.useRetinaImages());
        EXPECT_TRUE(
            std::filesystem::is_regular_file(manager.getImagePath(manager.dimensionEditIcon.get(), false)));
        for (const Value& value : valuesOf(manager)) {
            // get_if returns null for the floats, bools and strings, so those are skipped.
            if (const Color* color = std::get_if<Color>(&value)) {
                for (float component : {color->x, color->y, color->z, color->w}) {
                    EXPECT_GE(component, 0.0f);
                    EXPECT_LE(component, 1.0f);
                }
            }
        }
    }
}

// The settings' default skin and the edition's other theme are complete skins of the
// shipped script: no value fails, the images come from the fallback folders, and each
// theme has a background of its own.
TEST_F(SkinManagerScript, ShippedThemesAreCompleteWithABackgroundOfTheirOwn) {
    isolated_.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
    facade_ = nullptr;
    facade_ = std::make_unique<ScreenFacade>();
    locator_ = std::make_unique<platform::ResourceLocator>();
    std::vector<Color> backgrounds;
    for (const char* skin : {SkinManager::kDefaultSkin, "TervaneThemeMilli", "TervaneThemeBluePrint"}) {
        SCOPED_TRACE(skin);
        // Set before the manager is built, so each theme is a first load with nothing carried over
        // from the theme before.
        settings_.skin = skin;
        platform::ScopedLogCapture capture;
        SkinManager manager;
        EXPECT_TRUE(capture.at(platform::kLogError).empty()) << capture.at(platform::kLogError)[0].text;
        EXPECT_TRUE(std::filesystem::is_regular_file(manager.view2DBackgroundImage.get()));
        EXPECT_TRUE(
            std::filesystem::is_regular_file(manager.getImagePath(manager.dimensionEditIcon.get(), false)));
        for (const Value& value : valuesOf(manager))
            if (const Color* color = std::get_if<Color>(&value))
                for (float component : {color->x, color->y, color->z, color->w}) {
                    EXPECT_GE(component, 0.0f);
                    EXPECT_LE(component, 1.0f);
                }
        const Color background = manager.view2DBackgroundColor.get();
        // Each background is compared with all the earlier ones before it joins them, so by the
        // third theme every pair has been checked.
        for (const Color& other : backgrounds) EXPECT_NE(background, other);
        backgrounds.push_back(background);
    }
}

// ---- Images ----

using SkinManagerImages = SkinManagerTest;

TEST_F(SkinManagerImages, LooksForTheDenseVariantInEveryFolderBeforeTheNameItself) {
    facade_->setScreen(1920, 1080, 1.0);
    facade_->setDeviceType(3);
    settings_.skin = "Night";
    SkinManager manager;
    // The order of folders below is that of dense variants, so going on without them would make no
    // sense.
    ASSERT_TRUE(manager.useRetinaImages());

    // Listed from the first folder searched to the last: the skin, then the default skin, then the
    // common folder, each from the deepest subfolder up, and finally the root.
    const std::vector<std::string> folders = {
        "/GUI/Night/Desktop/Desktop/",
        "/GUI/Night/Desktop/",
        "/GUI/Night/",
        "/GUI/TervaneDefault/Desktop/Desktop/",
        "/GUI/TervaneDefault/Desktop/",
        "/GUI/TervaneDefault/",
        "/GUI/Common/Desktop/Desktop/",
        "/GUI/Common/Desktop/",
        "/GUI/Common/",
        "/",
    };
    EXPECT_EQ(manager.getImagePath("icon.png", true), "");
    // The plain image in the first folder serves while no dense variant exists.
    writeData(folders[0] + "icon.png");
    // The miss just before was cached as an empty path; without emptying the cache the new file
    // would not be seen.
    manager.clearImagePathCache();
    EXPECT_EQ(manager.getImagePath("icon.png", true), resource(folders[0] + "icon.png"));
    // Each variant added to an earlier folder wins over those found so far.
    for (size_t i = folders.size(); i-- > 0;) {
        SCOPED_TRACE(folders[i]);
        writeData(folders[i] + "icon@2x.png");
        manager.clearImagePathCache();
        EXPECT_EQ(manager.getImagePath("icon.png", true), resource(folders[i] + "icon@2x.png"));
    }
}

TEST_F(SkinManagerImages, NormalScreensUseTheNameItself) {
    facade_->setScreen(1920, 1080, 0.5);
    facade_->setDeviceType(3);
    writeData("GUI/Common/icon.png");
    writeData("GUI/Common/icon@2x.png");
    SkinManager manager;
    EXPECT_FALSE(manager.useRetinaImages());
    // Both files exist side by side, so the choice is made by the screen and not by what is
    // missing.
    EXPECT_EQ(manager.getImagePath("icon.png", true), resource("/GUI/Common/icon.png"));
    EXPECT_EQ(manager.getImagePath("", true), "");
    // A name that is itself an existing path is taken as it is.
    const std::string absolute = data_ + "/GUI/Common/icon.png";
    // The path comes back unchanged, without any folder of the skin put before it.
    EXPECT_EQ(manager.getImagePath(absolute, true), absolute);
}

TEST_F(SkinManagerImages, AnswersFromTheCacheUntilItIsEmptied) {
    facade_->setScreen(1920, 1080, 1.0);
    writeData("GUI/Common/icon@2x.png");
    SkinManager manager;
    const std::string found = resource("/GUI/Common/icon@2x.png");
    EXPECT_EQ(manager.getImagePath("icon.png", true), found);
    std::filesystem::remove(data_ + "/GUI/Common/icon@2x.png");
    // The file is gone, yet the path is still returned: a cached hit isn't checked against the
    // disk again.
    EXPECT_EQ(manager.getImagePath("icon.png", true), found);
    // The flag is part of the key: the other flag looks again.
    EXPECT_EQ(manager.getImagePath("icon.png", false), "");
    // The file is back, but the empty answer for the false flag stays: misses are cached like
    // hits.
    writeData("GUI/Common/icon@2x.png");
    EXPECT_EQ(manager.getImagePath("icon.png", false), "");

    // A new skin empties the cache and looks in its own folder first.
    writeData("GUI/Night/icon@2x.png");
    // FakeSettings empties the cache of the current manager in this call. With no skins.js in the
    // folder the reload leaves the values as they are, which doesn't matter to the image lookup.
    settings_.setSkin("Night");
    EXPECT_EQ(manager.getImagePath("icon.png", false), resource("/GUI/Night/icon@2x.png"));
    std::filesystem::remove(data_ + "/GUI/Night/icon@2x.png");
    manager.clearImagePathCache();
    // Night no longer has the image, so the search goes on to the common folder, where the variant
    // was put back earlier.
    EXPECT_EQ(manager.getImagePath("icon.png", true), found);
}

TEST(SkinManager, AddsTheRetinaSuffixToNamesWithOneDot) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // The suffix goes in front of the dot. A name that contains "@2x" anywhere stays as it is, and
    // so does one with no dot or with two, as in "icon.9.png". An empty stem is allowed: ".png"
    // becomes "@2x.png".
    const std::vector<Case> cases = {
        {"icon.png", "icon@2x.png"},
        {"icon@2x.png", "icon@2x.png"},
        {"a@2xb.png", "a@2xb.png"},
        {"icon.9.png", "icon.9.png"},
        {"icon", "icon"},
        {"GUI/icon.png", "GUI/icon@2x.png"},
        {".png", "@2x.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(SkinManager::addRetinaSuffix(c.name), c.expected) << c.name;
}

} // namespace
