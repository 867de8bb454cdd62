/*
 * Copies each check entry's code and figures into a finding, and for one code also turns the
 * entry's objects into type names.
 */
#include "GUI/Bindings/Internal/VrFindings.h"

#include <string>
#include <utility>

#include "Architecture/Objects/Object.h"
#include "Core/Entities/ObjectEntity.h"

namespace bindings {

std::vector<VrExportFinding> vrFindingsOf(const std::vector<core::Application::ExportVRCheckEntry>& entries) {
    std::vector<VrExportFinding> findings;
    findings.reserve(entries.size());
    for (const core::Application::ExportVRCheckEntry& entry : entries) {
        VrExportFinding finding{entry.code, entry.current, entry.allowed, std::nullopt};
        if (entry.code == "OBJECTS_TO_SKIP") {
            finding.skippedObjects.emplace();
            for (core::ObjectEntity* entity : entry.objects) {
                arch::Object* object = entity != nullptr ? entity->object() : nullptr;
                // A null entity, or one without an object, still adds an empty string, so the list
                // has as many elements as entry.objects, in the same order.
                finding.skippedObjects->push_back(object != nullptr ? object->typeName() : std::string());
            }
        }
        findings.push_back(std::move(finding));
    }
    return findings;
}

} // namespace bindings
