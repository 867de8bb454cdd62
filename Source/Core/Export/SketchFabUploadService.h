#pragma once
// The model-service uploader as the application core sees it: upload() starts an upload
// of the current project, setCallback() replaces the completion function. The start-up
// makes one through the factory that registerFactory() hands to the application.

#include <memory>

#include "Core/Application/ModelUploadService.h"
#include "Core/Export/SketchFabUploader.h"

namespace utilities {

class SketchFabUploadService : public core::ModelUploadService {
public:
    // Over the given uploader; null makes one with the platform's network manager and the
    // settings of the environment.
    explicit SketchFabUploadService(std::unique_ptr<SketchFabUploader> uploader = nullptr);
    ~SketchFabUploadService() override;

    bool upload() override;
    void setCallback(Callback callback) override;

    SketchFabUploader& uploader() { return *uploader_; }

    // Makes the application's start-up create this service (Application::setUploaderFactory).
    static void registerFactory();

private:
    std::unique_ptr<SketchFabUploader> uploader_;
};

} // namespace utilities
