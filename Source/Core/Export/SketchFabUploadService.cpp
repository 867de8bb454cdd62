/*
 * Forwards the application core's upload calls to one owned uploader, which does the exporting,
 * packing and sending.
 */
#include "Core/Export/SketchFabUploadService.h"

#include <utility>

#include "Core/Application/Application.h"

namespace utilities {

// Leaves `uploader_` non-null whatever is passed, so the methods below use it unchecked.
SketchFabUploadService::SketchFabUploadService(std::unique_ptr<SketchFabUploader> uploader)
    : uploader_(uploader ? std::move(uploader) : std::make_unique<SketchFabUploader>()) {}

SketchFabUploadService::~SketchFabUploadService() = default;

bool SketchFabUploadService::upload() {
    return uploader_->uploadCurrentProjectToSketchfab();
}

void SketchFabUploadService::setCallback(Callback callback) {
    uploader_->setUploadCallback(std::move(callback));
}

// Must run before the start-up creates its uploader; each factory call builds a separate service.
void SketchFabUploadService::registerFactory() {
    core::Application::setUploaderFactory([]() -> std::unique_ptr<core::ModelUploadService> {
        return std::make_unique<SketchFabUploadService>();
    });
}

} // namespace utilities
