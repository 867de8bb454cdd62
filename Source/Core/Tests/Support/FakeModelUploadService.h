#pragma once
// A stand-in for the model-service uploader: it counts the uploads asked for, answers
// `answer`, and calls the completion function it holds once when the test ends the
// upload. Main thread only.

#include <string>
#include <utility>

#include "Core/Application/ModelUploadService.h"

namespace velmora_test {

class FakeModelUploadService : public core::ModelUploadService {
public:
    bool upload() override {
        ++uploads;
        return answer;
    }
    void setCallback(Callback next) override { callback = std::move(next); }

    // Ends the upload: the completion function is called with (uid, uri), then dropped.
    void finish(const std::string& uid, const std::string& uri) {
        Callback ending = std::move(callback);
        callback = nullptr;
        if (ending) ending(uid, uri);
    }

    bool answer = true;
    int uploads = 0;
    Callback callback;
};

} // namespace velmora_test
