/*
 * Plays the project-sharing part of the community service in memory: creating and editing
 * projects, uploading packages, and adding, ordering, deleting and downloading their content. The
 * constructor registers one State method per route with the server, and the server's threads then
 * call these while the test reads the results through the accessors. Both sides meet in a single
 * State, guarded by its mutex, which the registered responders share ownership of. Handlers for a
 * member's own content find the member from the Bearer token, refuse with 401, 404 or 403 as
 * needed, and only then change anything. Tokens must come from tokenFor, since others name no
 * member.
 */
#include "GUI/CommunityClient/Tests/Support/FakeCommunitySharing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>

namespace community::testing {

namespace {

using Json = nlohmann::json;
using Answer = FakeCommunityServer::Answer;
using Request = FakeCommunityServer::Request;

Answer sharingExpired() {
    return Answer::json(401, R"({"code":401,"message":"Expired JWT Token"})");
}

Answer sharingStatus(int status, const std::string& message) {
    return Answer::json(status, Json{{"code", status}, {"message", message}}.dump());
}

// The decimal number that `text` is, or -1.
int64_t sharingNumber(const std::string& text) {
    // The limit of 15 digits keeps stoll from overflowing. Signs and spaces are refused, so a
    // negative result can only mean that the text was no number.
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(text);
}

// The path's segments after the leading "/".
std::vector<std::string> sharingSegments(const std::string& path) {
    std::vector<std::string> out;
    size_t at = 1;
    // The comparison includes the size itself so that a trailing slash yields an empty last
    // segment. "/api/user/project/1000" gives four segments ending in "1000"; "/api/user/project/"
    // also gives four, the last one empty, which sharingNumber then turns into -1.
    while (at <= path.size()) {
        const size_t next = path.find('/', at);
        out.push_back(path.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return out;
}

} // namespace

// Everything the handlers and accessors share. Methods that answer a route take the mutex
// themselves, while the helpers expect it to be held already; the mutex is not recursive, so a
// helper must not lock it again.
struct FakeCommunitySharing::State {
    struct Project {
        int64_t owner = 0;
        // The fields as created, patched or set by an upload. Screenshots are kept apart and are
        // put in by shown().
        Json json;
        // Empty until a package is uploaded, which differs from an uploaded package of zero bytes.
        std::optional<std::string> package;
        std::optional<std::string> packageName;
        // Image ids in display order: new ones go to the end and moveImage rearranges them.
        std::vector<int64_t> screenshots;
    };

    mutable std::mutex mutex;
    std::string baseAddress;
    std::map<std::string, int64_t> tokens;
    std::map<int64_t, Project> projects;
    // Holds the same keys as images; addImage and deleteImage change both together with the owning
    // project's list.
    std::map<int64_t, int64_t> imageProject; // image id to project id
    std::map<int64_t, std::string> images;   // image id to bytes
    int64_t nextToken = 1;
    // Project and image ids count up from different starts and are not reused after a deletion, so
    // an old id cannot come to mean something new.
    int64_t nextProject = 1000;
    int64_t nextImage = 5000;

    // Under the lock: the member that the Bearer token names, or -1.
    int64_t bearer(const Request& request) const {
        const auto found = request.headers.find("authorization");
        // The header is looked up in lower case because the server supplies names that way. The
        // scheme must match exactly, and its seven characters are cut off before the token is
        // looked up.
        if (found == request.headers.end() || found->second.rfind("Bearer ", 0) != 0) return -1;
        const auto token = tokens.find(found->second.substr(7));
        return token == tokens.end() ? -1 : token->second;
    }

    Json imageJson(int64_t id) const {
        return Json{{"id", id},
                    {"urls", {{"original", baseAddress + "stub/images/" + std::to_string(id) + ".jpg"}}}};
    }

    // Under the lock: the project's JSON with its screenshots as they are now.
    Json shown(int64_t id) const {
        // Throws for an unknown id, so callers check first that the project exists.
        const Project& project = projects.at(id);
        Json json = project.json;
        // Replaces whatever the stored fields hold under this key, so the list always reflects the
        // current order.
        json["screenshots"] = Json::array();
        for (const int64_t image : project.screenshots) json["screenshots"].push_back(imageJson(image));
        return json;
    }

    // Under the lock: the member's project `id`, or the answer that refuses it.
    std::optional<Answer> refuseProject(int64_t member, int64_t id) const {
        // The order decides which refusal a request gets: no valid token is 401 even for an
        // unknown project, and only an existing project of someone else is 403. An id of -1 from a
        // bad path matches no project and so ends as 404.
        if (member < 0) return sharingExpired();
        const auto found = projects.find(id);
        if (found == projects.end()) return sharingStatus(404, "Project not found");
        if (found->second.owner != member) return sharingStatus(403, "Access denied.");
        return std::nullopt;
    }

    // Needs the lock held and a JSON object. An "id" in the given fields is overwritten with the
    // next number, and missing tags become an empty array.
    int64_t add(int64_t owner, Json json) {
        const int64_t id = nextProject++;
        json["id"] = id;
        if (!json.contains("tags")) json["tags"] = Json::array();
        projects[id] = Project{owner, std::move(json), std::nullopt, std::nullopt, {}};
        return id;
    }

    // GET api/user/project/pid and api/user/project/{id}.
    Answer read(const Request& request) {
        const std::vector<std::string> segments = sharingSegments(request.path);
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t member = bearer(request);
        if (segments.size() != 4) return sharingStatus(404, "No route");
        // This GET changes state: each call makes a new empty project for the member. The first
        // one, if no project was added before, answers with id 1000 and empty tags and
        // screenshots.
        if (segments[3] == "pid") {
            if (member < 0) return sharingExpired();
            return Answer::json(200, shown(add(member, Json::object())).dump());
        }
        const int64_t id = sharingNumber(segments[3]);
        if (std::optional<Answer> refused = refuseProject(member, id)) return *refused;
        return Answer::json(200, shown(id).dump());
    }

    // PATCH api/user/project/{id}.
    Answer patch(const Request& request) {
        const std::vector<std::string> segments = sharingSegments(request.path);
        // Parsing with exceptions turned off gives a discarded value for bad JSON, which is no
        // object and so gets the 400 below. It needs no shared state and is done before the lock.
        const Json body = Json::parse(request.body, nullptr, false);
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t id = segments.size() == 4 ? sharingNumber(segments[3]) : -1;
        if (std::optional<Answer> refused = refuseProject(bearer(request), id)) return *refused;
        // Checked after ownership, so a bad body on someone else's project still answers 403.
        if (!body.is_object()) return sharingStatus(400, "Invalid JSON.");
        Json& json = projects.at(id).json;
        for (const auto& [key, value] : body.items()) {
            // A string here is a comma-separated list that replaces the whole "tags" array and is
            // not stored under its own key.
            if (key == "tags0" && value.is_string()) {
                Json tags = Json::array();
                const std::string text = value.get<std::string>();
                // For "a,b" the first comma is at 1, giving "a" and moving to 2; then no comma is
                // found, min gives the size 3, "b" is added and 4 ends the loop. Empty text gives
                // an empty array, and a trailing comma gives an empty last tag.
                for (size_t at = 0; !text.empty() && at <= text.size();) {
                    const size_t comma = std::min(text.find(',', at), text.size());
                    tags.push_back(text.substr(at, comma - at));
                    at = comma + 1;
                }
                json["tags"] = tags;
            } else if (value.is_null()) {
                // Null removes the field, so it is absent from later answers rather than shown as
                // null.
                json.erase(key);
            } else {
                json[key] = value;
            }
        }
        return Answer::json(200, shown(id).dump());
    }

    // The form's "id" (first) and "file" (second) parts; the project id or -1.
    static int64_t formProject(const Request& request) {
        // Insists on exactly two parts in this order, so a client that sends the file first is
        // refused.
        if (request.parts.size() != 2 || request.parts[0].name != "id" || request.parts[1].name != "file")
            return -1;
        return sharingNumber(request.parts[0].data);
    }

    // POST api/user/project/{id}/upload.
    Answer upload(const Request& request) {
        const std::vector<std::string> segments = sharingSegments(request.path);
        std::lock_guard<std::mutex> lock(mutex);
        if (segments.size() != 5 || segments[4] != "upload") return sharingStatus(404, "No route");
        const int64_t id = sharingNumber(segments[3]);
        if (std::optional<Answer> refused = refuseProject(bearer(request), id)) return *refused;
        // The form repeats the id from the path and both must agree. A malformed form gives -1,
        // which cannot equal an id that has just been found among the projects.
        if (formProject(request) != id) return sharingStatus(400, "Invalid form.");
        Project& project = projects.at(id);
        const FakeCommunityServer::Part& file = request.parts[1];
        // A second upload replaces the first package and its name.
        project.package = file.data;
        const auto name = file.attributes.find("filename");
        // A part without a filename stores an empty string, so packageNameOf still tells it apart
        // from a project with no upload.
        project.packageName = name == file.attributes.end() ? std::string() : name->second;
        project.json["vmra"] = 1;
        const std::string download = baseAddress + "api/projects/" + std::to_string(id) + "/download/vmra";
        // Both entries lead to the same address, which the download route below serves. The nested
        // braces make a JSON object, since each inner pair starts with a string.
        project.json["contentUrls"] = {{"vmra", download}, {"vmravr", download}};
        return Answer::json(200, R"({"success":true})");
    }

    // POST api/images/add.
    Answer addImage(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t member = bearer(request);
        // The id comes from the form here and not from the path, so the token is checked first;
        // otherwise a bad form without a token would answer 400 instead of 401.
        if (member < 0) return sharingExpired();
        const int64_t id = formProject(request);
        if (id < 0) return sharingStatus(400, "Invalid form.");
        if (std::optional<Answer> refused = refuseProject(member, id)) return *refused;
        const int64_t image = nextImage++;
        images[image] = request.parts[1].data;
        imageProject[image] = id;
        // A new screenshot goes last, and the answer carries its id and address so the client can
        // refer to it later.
        projects.at(id).screenshots.push_back(image);
        return Answer::json(200, imageJson(image).dump());
    }

    // Under the lock: the member's screenshot `image`'s project, or the refusal.
    std::optional<Answer> refuseImage(const Request& request, int64_t image, int64_t& project) const {
        const auto found = imageProject.find(image);
        const int64_t member = bearer(request);
        if (member < 0) return sharingExpired();
        if (found == imageProject.end()) return sharingStatus(404, "Image not found");
        // Set as soon as the image is known, even if the project is then refused; callers use it
        // only when no refusal comes back.
        project = found->second;
        return refuseProject(member, project);
    }

    // GET api/images/del/{id}.
    Answer deleteImage(const Request& request) {
        const std::vector<std::string> segments = sharingSegments(request.path);
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t image = segments.size() == 4 ? sharingNumber(segments[3]) : -1;
        int64_t project = -1;
        if (std::optional<Answer> refused = refuseImage(request, image, project)) return *refused;
        // The list, the owner entry and the bytes go together under one lock, so a deleted image
        // then answers 404 and imageBytes finds nothing.
        std::erase(projects.at(project).screenshots, image);
        imageProject.erase(image);
        images.erase(image);
        return Answer::json(200, R"({"success":true})");
    }

    // PATCH api/user/image/{id}.
    Answer moveImage(const Request& request) {
        const std::vector<std::string> segments = sharingSegments(request.path);
        const Json body = Json::parse(request.body, nullptr, false);
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t image = segments.size() == 4 ? sharingNumber(segments[3]) : -1;
        int64_t project = -1;
        if (std::optional<Answer> refused = refuseImage(request, image, project)) return *refused;
        if (!body.is_object() || body.size() != 1 || !body.contains("position") ||
            !body["position"].is_number_integer())
            return sharingStatus(400, "position: This value should be an integer.");
        std::vector<int64_t>& order = projects.at(project).screenshots;
        const int64_t position = body["position"].get<int64_t>();
        // Positions count from 1 and are checked against the size before the image is taken out,
        // so the last place is allowed.
        if (position < 1 || position > static_cast<int64_t>(order.size()))
            return sharingStatus(400, "position: out of range.");
        std::erase(order, image);
        // With 5000, 5001, 5002, moving 5002 to position 1 leaves 5000, 5001 and inserts at the
        // front: 5002, 5000, 5001. Moving 5000 to position 3 inserts at index 2, which is the end
        // of the shortened list.
        order.insert(order.begin() + (position - 1), image);
        return Answer::json(200, R"({"success":true})");
    }

    // GET api/projects/{id}/download/vmra.
    Answer download(const Request& request) {
        const std::vector<std::string> segments = sharingSegments(request.path);
        std::lock_guard<std::mutex> lock(mutex);
        // Other paths under the same prefix arrive here too and get a 404. No token is asked for.
        if (segments.size() != 5 || segments[3] != "download" || segments[4] != "vmra")
            return sharingStatus(404, "No route");
        const auto found = projects.find(sharingNumber(segments[2]));
        if (found == projects.end() || !found->second.package) return sharingStatus(404, "Not found");
        const std::string& bytes = *found->second.package;
        // Built by hand because Answer::json would announce a JSON content type. The bytes are
        // copied into the answer while the lock is still held.
        return Answer::raw("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                           std::to_string(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes);
    }
};

FakeCommunitySharing::FakeCommunitySharing(FakeCommunityServer& server) : state_(std::make_shared<State>()) {
    // Taken once, so the server must already be running: its port goes into the image and download
    // addresses handed to clients.
    state_->baseAddress = server.baseAddress();
    // Binds a State method to a method and path prefix. The responder keeps its own shared pointer
    // to the state, so it stays valid on the server's threads even after this object is gone.
    const auto route = [&server, state = state_](const char* method, const char* path,
                                                 Answer (State::*answer)(const Request&)) {
        server.respond(method, path,
                       [state, answer](const Request& request) { return ((*state).*answer)(request); });
    };
    // Three handlers share this prefix and are told apart by the HTTP method; each then checks the
    // number of segments itself.
    route("GET", "/api/user/project/", &State::read);
    route("PATCH", "/api/user/project/", &State::patch);
    route("POST", "/api/user/project/", &State::upload);
    route("POST", "/api/images/add", &State::addImage);
    route("GET", "/api/images/del/", &State::deleteImage);
    route("PATCH", "/api/user/image/", &State::moveImage);
    route("GET", "/api/projects/", &State::download);
}

std::string FakeCommunitySharing::tokenFor(int64_t memberId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The running number makes each token different, even for the same member, and earlier tokens
    // go on working.
    const std::string token =
        "sharing.token." + std::to_string(memberId) + "." + std::to_string(state_->nextToken++);
    state_->tokens[token] = memberId;
    return token;
}

int64_t FakeCommunitySharing::addProject(int64_t ownerId, const std::string& json) {
    Json parsed = Json::parse(json, nullptr, false);
    // Text that is not a JSON object is treated as an empty one, so the project is still created
    // and gets an id.
    if (!parsed.is_object()) parsed = Json::object();
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->add(ownerId, std::move(parsed));
}

std::optional<std::string> FakeCommunitySharing::projectJson(int64_t projectId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->projects.count(projectId)) return std::nullopt;
    // Built by the same function as the server's answers, so a test sees what a client would be
    // sent.
    return state_->shown(projectId).dump();
}

std::vector<int64_t> FakeCommunitySharing::screenshotsOf(int64_t projectId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->projects.find(projectId);
    return found == state_->projects.end() ? std::vector<int64_t>{} : found->second.screenshots;
}

std::optional<std::string> FakeCommunitySharing::packageOf(int64_t projectId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->projects.find(projectId);
    // Empty both for an unknown project and for one without an upload.
    return found == state_->projects.end() ? std::nullopt : found->second.package;
}

std::optional<std::string> FakeCommunitySharing::packageNameOf(int64_t projectId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->projects.find(projectId);
    return found == state_->projects.end() ? std::nullopt : found->second.packageName;
}

std::optional<std::string> FakeCommunitySharing::imageBytes(int64_t imageId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->images.find(imageId);
    if (found == state_->images.end()) return std::nullopt;
    return found->second;
}

} // namespace community::testing
