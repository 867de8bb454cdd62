/*
 * Records the events it receives instead of acting on them, so a run without an application core
 * can be inspected afterwards; the two text queries answer directly and leave no record.
 */
#include "Platform/ApplicationHooks.h"

namespace platform {

void HeadlessApplicationHooks::filePicked(const std::string& path) {
    calls.push_back({"filePicked", {path}});
}

void HeadlessApplicationHooks::importPickedProject(const std::string& path) {
    calls.push_back({"importPickedProject", {path}});
}

// The map is walked in key order, so the arguments are sorted whatever the order of insertion:
// Email comes before Lastname.
void HeadlessApplicationHooks::contactSelected(const ContactMap& contact) {
    Call call{"contactSelected", {}};
    for (const auto& entry : contact) call.arguments.push_back(entry.first + "=" + entry.second);
    calls.push_back(std::move(call));
    contacts.push_back(contact);
}

void HeadlessApplicationHooks::screenRecordingChanged(bool recording) {
    calls.push_back({"screenRecordingChanged", {recording ? "true" : "false"}});
}

void HeadlessApplicationHooks::memoryWarning() {
    calls.push_back({"memoryWarning", {}});
}

std::string HeadlessApplicationHooks::productName() {
    return "Velmora";
}

std::string HeadlessApplicationHooks::localize(const std::string& key) {
    return key;
}

} // namespace platform
