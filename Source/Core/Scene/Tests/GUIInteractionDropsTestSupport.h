/*
 * Plays a complete catalogue drag against the interaction component of a running editor and gives
 * a test several ways to see what came of it. The record found by id travels as the raw data of
 * the drag events, through entering, three moves and the drop, with a frame after each move and
 * after the drop. The outcome can be read from the object made, the storey's serialized bytes, or
 * the analytics lines written since set-up. SetUp must have completed first, because the catalogue
 * and the starting offset in the analytics file come from it.
 */
#pragma once
// What the catalogue drop tests share: the editing harness with the shipped catalogue, the
// drop listeners' fakes and the analytics sink, and an object dragged in, moved and dropped
// through the interaction component.

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Scene/GUIInteractionComponent.h"
#include "Core/Tests/DayTimeHostFakes.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorProjects.h"
#include "Core/Tools/GUIManager.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/GUI/GUIDragAndDropEvent.h"
#include "Engine3D/GUI/GUIEvent.h"

namespace drops_test {

using Strings = std::vector<std::string>;

class GUIInteractionComponentDrops : public velmora_test::EditingHarness {
protected:
    void SetUp() override {
        EditingHarness::SetUp();
        // A skipped or failed base set-up returns without throwing, so this has to be checked
        // before the harness's members are used.
        if (IsSkipped() || HasFatalFailure()) return;
        catalogue = std::make_unique<core::DatabaseManager>();
        catalogue->init(std::string(VELMORA_DATA_DIR) + "/Database", "en");
        if (platform::Analytics* analytics = resources->facade->getAnalytics())
            analyticsPath = analytics->path();
        std::error_code error;
        // The error overload does not throw when there is no file yet; reading then starts at 0.
        // With a file of 1200 bytes it starts at 1200 and leaves out the older events.
        const auto size = std::filesystem::file_size(analyticsPath, error);
        analyticsStart = error ? 0 : static_cast<std::streamoff>(size);
        toolManager->requestTool(1);
        frame();
    }
    void TearDown() override {
        catalogue.reset();
        EditingHarness::TearDown();
    }

    core::GUIInteractionComponent& component() { return *guiManager().interactionComponent(); }
    const core::ObjectInformation& record(const std::string& id) {
        const core::ObjectInformation* found = catalogue->getObjectInformation(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    // `at` is a point of the plan, turned into a pixel here. The event kind is the same for all
    // phases of a drag; the component method called decides which phase it is.
    engine3D::GUIDragAndDropEvent event(const std::string& payload, const void* data,
                                        const math::Vector2<float>& at) {
        const math::Vector2<int> pixel = pixelOf(at);
        return engine3D::GUIDragAndDropEvent(engine3D::eEventDragMoved, payload, const_cast<void*>(data),
                                             pixel);
    }
    // An object dragged in at `from`, moved to `to` and dropped there.
    arch::Object* dragAndDrop(const std::string& id, const math::Vector2<float>& from,
                              const math::Vector2<float>& to) {
        const core::ObjectInformation& dragged = record(id);
        engine3D::GUIDragAndDropEvent in = event("Object", &dragged, from);
        component().dragEntered(&in);
        // Taken while the drag is still under way, since the component is asked for the object it
        // is dragging now. It is null if entering made none.
        arch::Object* made = draggedObject();
        for (int i = 1; i <= 3; ++i) {
            // t runs through 1/3, 2/3 and 1: from x = 0 to x = 300 the moves go to 100, 200 and
            // 300. The last one already lies on `to`, where the drop follows.
            const float t = static_cast<float>(i) / 3.0f;
            engine3D::GUIDragAndDropEvent moved =
                event("Object", &dragged, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            component().dragMoved(&moved);
            frame();
        }
        engine3D::GUIDragAndDropEvent dropped = event("Object", &dragged, to);
        component().drop(&dropped);
        frame();
        return made;
    }
    arch::Object* draggedObject() {
        core::ObjectEntity* entity = component().draggedObjectEntity;
        return entity != nullptr ? entity->object() : nullptr;
    }
    // The result is binary, meant for comparing two moments of a test and not for reading.
    std::string storeyText() {
        storey().walls();
        proto::arch::Storey message;
        storey().save(&message);
        return message.SerializeAsString();
    }
    // The analytics events sent since the set-up, each as its JSON line.
    Strings events() const {
        Strings lines;
        std::ifstream in(analyticsPath);
        in.seekg(analyticsStart);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    static std::string eventName(const std::string& line) {
        std::smatch match;
        // Takes the characters up to the next quote, so {"event":"drop","n":1} gives drop. A line
        // without that key gives an empty name.
        return std::regex_search(line, match, std::regex("\"event\":\"([^\"]*)\"")) ? std::string(match[1])
                                                                                    : "";
    }
    Strings eventNames() const {
        Strings names;
        for (const std::string& line : events()) names.push_back(eventName(line));
        return names;
    }

    std::unique_ptr<core::DatabaseManager> catalogue;
    core::testing::FakeDayTimeHost trophies;
    velmora_test::FakeEditorProjects projects;
    std::string analyticsPath;
    std::streamoff analyticsStart = 0;
};

} // namespace drops_test
