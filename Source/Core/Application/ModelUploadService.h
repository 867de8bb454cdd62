#pragma once
// The upload of the current project to the online 3D-model service, as the application
// core sees it: the uploader's side registers a factory with the application
// (Application::setUploaderFactory), and the application makes one service during its
// initialisation and keeps it to the end. Without a factory there is no service and an
// upload answers false. Main thread only.

#include <functional>
#include <string>

namespace core {

class ModelUploadService {
public:
    // Called once when an upload ends, with the model's identifier and address given by
    // the service; both empty when the upload failed.
    using Callback = std::function<void(const std::string& uid, const std::string& uri)>;

    virtual ~ModelUploadService() = default;

    // Starts the upload of the current project; false when it could not start.
    virtual bool upload() = 0;
    // Replaces the completion function of the next upload to end.
    virtual void setCallback(Callback callback) = 0;
};

} // namespace core
