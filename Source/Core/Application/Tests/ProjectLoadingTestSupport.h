/*
 * Turns what a project load does into lists of strings that tests can compare, and gives them
 * direct access to the package the load reads. Analytics events and pop-ups go into the facade's
 * list, the load's notifications into the fixture's log, so the order between the two lists is not
 * kept. A test notes a list's size, acts, then reads the lines added since. The package helpers
 * take their path from the current project at each call, so savePackage has to run before entries
 * of its package are changed or read back.
 */
#pragma once
// What the project-loading tests share: a facade that records analytics and pop-ups, a
// listener of the load, package entries made from names and pictures, and the fixture that
// writes, opens and reads the current project's package.

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Environment.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Settings.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Core/projectV2.pb.h"
#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/Tests/GLTestSupport.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"

namespace application_test {

using platform::FileHelper;
using Lines = std::vector<std::string>;

// The facade with the analytics events and error pop-ups noted in `events`:
// "Load_project_Start Name=House", "Switch_to_3D_view timed", "popup TEXT_ERROR / ...".
class LoadingFacade : public velmora_test::RecordingFacade {
public:
    void analyticsLogEvent(const std::string& name, const platform::AnalyticsParameters& parameters,
                           bool timed) override {
        std::string line = name;
        // any_cast throws std::bad_any_cast for a parameter that is not held as a std::string; a
        // number or a string literal in the map ends the test there.
        for (const auto& [key, value] : parameters)
            line += " " + key + "=" + std::any_cast<std::string>(value);
        events.push_back(line + (timed ? " timed" : ""));
    }
    // The first two arguments are dropped, so pop-ups that differ only in them give equal lines.
    void showErrorPopup(const std::string&, int32_t, const std::string& title,
                        const std::string& message) override {
        events.push_back("popup " + title + " / " + message);
    }
    Lines events;
};

// Notes the two notifications of a load in the shared log.
class LoadListener : public core::ApplicationListener {
public:
    explicit LoadListener(Lines& log) : mLog(log) {}
    void projectLoaded() override { mLog.push_back("loaded"); }
    void projectSavingAllowedChanged(core::Application*, bool allowed) override {
        // loadLines finds this line by its "39 " prefix; the two have to change together.
        mLog.push_back(std::string("39 ") + (allowed ? "true" : "false"));
    }

private:
    // Only a reference: the log has to outlive the listener.
    Lines& mLog;
};

// Each texture gets a uniform of its own with a single slot, so textureNamesOf returns the names
// in the order given here.
inline std::string materialBytes(const std::string& name, const Lines& textures) {
    proto::engine3D::Material material;
    material.set_name(name);
    for (const std::string& texture : textures)
        material.add_uniforms()->add_texture_slots()->set_texture_name(texture);
    return material.SerializeAsString();
}

// Whether a line logged at `level` holds `part`.
inline bool loggedWith(const platform::ScopedLogCapture& capture, int level, const std::string& part) {
    for (const platform::LogEntry& entry : capture.at(level))
        if (entry.text.find(part) != std::string::npos) return true;
    return false;
}

// A small picture in "png", "jpg" or "webp".
inline std::string pictureBytes(const std::string& format) {
    // 4 × 3 pixels of 4 bytes make 48 bytes, all 200; a row is 4 * 4 = 16 bytes. The source points
    // into this vector, which must live until the encoding is done.
    const std::vector<std::uint8_t> pixels(4 * 3 * 4, 200);
    const platform::PixelSource source{pixels.data(), 4, 3, 4 * 4, platform::ImageLayout::kRGBA};
    platform::PixelRendering rendering;
    rendering.outputWidth = 4;
    rendering.outputHeight = 3;
    std::vector<std::uint8_t> bytes;
    platform::ImageFile::encodeImage(source, rendering, format, 90, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class ProjectLoading : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        // After a skip or a fatal failure in the base set-up, the objects used below may not
        // exist.
        if (IsSkipped() || HasFatalFailure()) return;
        auto recording = std::make_unique<LoadingFacade>();
        // The plain pointer is taken before the move, which leaves `recording` null; from then on
        // `resources` owns the facade.
        facade = recording.get();
        resources->facade = std::move(recording);
        loadListener = std::make_unique<LoadListener>(log);
        app->addListener(loadListener.get());
        project->name.set("House");
    }
    void TearDown() override {
        if (app) app->removeListener(loadListener.get());
        ApplicationFixture::TearDown();
    }

    std::string package() const { return project->getPath(); }
    // The current scene written as the project's package.
    void savePackage() {
        // Comparing with the count before the call demands exactly one write. A failed ASSERT in a
        // helper only leaves the helper: the calling test goes on unless it checks
        // HasFatalFailure.
        const int before = writes;
        app->saveProject(true, false);
        ASSERT_EQ(writes, before + 1);
        ASSERT_TRUE(FileHelper::exists(package()));
    }
    void writeEntry(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(FileHelper::writeFileInArchive(package(), name, bytes, true, false));
    }
    // The package's entries, sorted, but for the meta data the record writes.
    Lines packageEntries() const {
        std::vector<std::string> names;
        FileHelper::listFilesInArchive(package(), names);
        names.erase(std::remove(names.begin(), names.end(), "project.meta"), names.end());
        // Sorting frees comparisons from the order in which the archive lists its entries.
        std::sort(names.begin(), names.end());
        return names;
    }
    bool hasEntry(const std::string& name) const { return FileHelper::fileExistInArchive(package(), name); }
    Lines textureNamesOf(const std::string& entry) const {
        std::string bytes;
        proto::engine3D::Material material;
        Lines names;
        // A missing entry and bytes that do not parse both give the single line "unreadable",
        // which tells them apart from a material without textures, whose list is empty.
        if (!FileHelper::readFileFromArchive(package(), entry, bytes, false) ||
            !material.ParseFromString(bytes))
            return {"unreadable"};
        for (const auto& uniforms : material.uniforms())
            for (const auto& slot : uniforms.texture_slots()) names.push_back(slot.texture_name());
        return names;
    }
    // `from` is a size of `events` noted earlier and must not exceed the present one: noted at 3
    // with 5 events now, it gives the last two.
    Lines eventsSince(std::size_t from) const {
        return {facade->events.begin() + static_cast<std::ptrdiff_t>(from), facade->events.end()};
    }
    // Searching backwards from position 0 can match only at the start, so a prefix found later in
    // a line does not count.
    Lines linesOf(const Lines& lines, const std::string& prefix) const {
        Lines found;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    // The load's notifications ("loaded", "39 <allowed>") noted since `from`.
    Lines loadLines(std::size_t from) const {
        // The log also takes lines from elsewhere, hence the filter.
        Lines found;
        for (const std::string& line : logSince(from))
            if (line == "loaded" || line.rfind("39 ", 0) == 0) found.push_back(line);
        return found;
    }

    LoadingFacade* facade = nullptr;
    std::unique_ptr<LoadListener> loadListener;
};

} // namespace application_test
