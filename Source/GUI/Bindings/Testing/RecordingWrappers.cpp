/*
 * Holds the parts of the application double that don't fit in its header: number formatting,
 * construction on one shared log, and the queue of events that update() sends.
 */
#include "GUI/Bindings/Testing/RecordingWrappers.h"

#include <sstream>

namespace bindings::testing {

std::string RecordingCameraManager::text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Each double gets the `log` parameter, not mLog, because mLog is declared after them and so is
// bound later.
RecordingApplication::RecordingApplication(CallLog& log)
    : Application(NoCore{}), settings(log), cameraManager(log), dayTimeManager(log), architecture(log),
      onlineDatabase(log), projectManager(log), trophies(log), architectureScene(log), guiLayer(log),
      contextualMenu(log), databaseManager(log), mLog(log) {}

void RecordingApplication::raise(const std::function<void(ApplicationDelegate&)>& event) {
    if (ApplicationDelegate* current = delegate()) event(*current);
}

void RecordingApplication::raiseDuringUpdate(std::function<void(ApplicationDelegate&)> event) {
    mDuringUpdate.push_back(std::move(event));
}

void RecordingApplication::setRenderWindowSize(std::int32_t width, std::int32_t height) {
    note("setRenderWindowSize " + std::to_string(width) + " " + std::to_string(height));
}

void RecordingApplication::update(float elapsed) {
    note("update " + RecordingCameraManager::text(elapsed));
    // The events are taken first: a handler that calls update again starts a fresh list.
    std::vector<std::function<void(ApplicationDelegate&)>> events = std::move(mDuringUpdate);
    // A moved-from vector is valid but its content is unspecified; clearing makes it surely empty
    // before handlers queue new events.
    mDuringUpdate.clear();
    // An event queued by a handler lands in the new list and waits for another update.
    for (const auto& event : events) raise(event);
}

void RecordingApplication::directionalPadMovedTo(PointF point) {
    // text() takes a float, hence the explicit casts.
    note("directionalPadMovedTo " + RecordingCameraManager::text(static_cast<float>(point.x)) + " " +
         RecordingCameraManager::text(static_cast<float>(point.y)));
}

} // namespace bindings::testing
