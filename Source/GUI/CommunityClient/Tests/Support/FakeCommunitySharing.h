#pragma once
// The sharing routes of the community service's stand-in, kept in memory and served as
// responders of a FakeCommunityServer:
//   GET   api/user/project/pid        a fresh project owned by the Bearer's member
//   GET   api/user/project/{id}       the member's own project
//   PATCH api/user/project/{id}       applies the merge patch's keys ("tags0" as "tags",
//                                     split at ","; null removes a key)
//   POST  api/user/project/{id}/upload  the multipart form: "id" first, then "file"; the
//                                     bytes are kept, "vmra" set to 1, "contentUrls" set
//   POST  api/images/add              the form "id" then "file": a new screenshot, its
//                                     CommunityImage as the answer
//   GET   api/images/del/{id}         removes the member's screenshot
//   PATCH api/user/image/{id}         {"position":n}, n from 1: moves the screenshot
//   GET   api/projects/{id}/download/vmra  the kept bytes, else 404
// A refused Bearer check answers 401 {"code":401,"message":"Expired JWT Token"}, another
// member's project 403, an unknown one 404, a malformed form or body 400. Thread-safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"

namespace community::testing {

class FakeCommunitySharing {
public:
    explicit FakeCommunitySharing(FakeCommunityServer& server);

    // A session token of the member.
    std::string tokenFor(int64_t memberId);
    // A project of the member, as the JSON object `json` with its "id" set; its id.
    int64_t addProject(int64_t ownerId, const std::string& json = "{}");
    // The stored project's JSON, or none.
    std::optional<std::string> projectJson(int64_t projectId) const;
    // The ids of the project's screenshots, in order.
    std::vector<int64_t> screenshotsOf(int64_t projectId) const;
    // The uploaded package's bytes and file name, or none.
    std::optional<std::string> packageOf(int64_t projectId) const;
    std::optional<std::string> packageNameOf(int64_t projectId) const;
    // The bytes of a screenshot, or none.
    std::optional<std::string> imageBytes(int64_t imageId) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace community::testing
