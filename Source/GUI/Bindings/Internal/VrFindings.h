#pragma once
// The virtual-reality check's findings as the screens read them (Application::validateExportVR).

#include <vector>

#include "Core/Application/Application.h"
#include "GUI/Bindings/Types.h"

namespace bindings {

// One finding per entry, in order; "OBJECTS_TO_SKIP" alone lists its objects' catalogue ids
// (present even when it has none).
std::vector<VrExportFinding> vrFindingsOf(const std::vector<core::Application::ExportVRCheckEntry>& entries);

} // namespace bindings
