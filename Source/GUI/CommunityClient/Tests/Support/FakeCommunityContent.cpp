/*
 * Serves project lists, tags, avatars, a slider and the favorite and like marks to tests, from
 * data held in one State behind a mutex. List handlers pick pointers to stored projects, and most
 * pass them to page(), which filters, sorts and cuts out the page asked for. Routes for a member's
 * own data first turn the Bearer token into a member id, so tokenFor() has to be called before
 * them. Marks made through requests and through the add methods land in the same sets, which the
 * tests can read back.
 */
#include "GUI/CommunityClient/Tests/Support/FakeCommunityContent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <set>

#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community::testing {

namespace {

using Json = nlohmann::json;
using Answer = FakeCommunityServer::Answer;
using Request = FakeCommunityServer::Request;

// Shared by the routes that need a token, whether the token is missing, malformed or unknown.
Answer contentExpired() {
    return Answer::json(401, R"({"code":401,"message":"Expired JWT Token"})");
}

// Only A to Z change; other bytes, such as those of accented UTF-8 letters, stay as they are, so
// "É" and "é" remain different in a search.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The first parameter of that name wins. The fallback stands in only for an absent key: "page="
// gives an empty string, not the fallback.
std::string contentQuery(const Request& request, const std::string& key, const std::string& otherwise = {}) {
    for (const auto& [name, value] : request.query)
        if (name == key) return value;
    return otherwise;
}

std::string contentHeader(const Request& request, const std::string& name) {
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string() : found->second;
}

// The id at the end of `path` after `prefix`, or -1.
int64_t contentIdAfter(const std::string& path, const std::string& prefix) {
    // The rest must be digits alone: with the prefix "/api/projects/user/", a path ending in
    // "user/42" gives 42, while "user/", "user/42/x" and "user/-3" give -1.
    if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) return -1;
    const std::string digits = path.substr(prefix.size());
    // At most 15 digits, which always fit in 64 bits, so stoll below cannot throw for being out of
    // range.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 15) return -1;
    return std::stoll(digits);
}

// A project with its JSON, written once when it is added.
struct StoredProject {
    CommunityProject project;
    // Sent as it stands in every list, so a change to the project after it was added would not
    // show in answers.
    std::string json;
};
using Chosen = std::vector<const StoredProject*>;

// Joins the stored texts, with a comma before each but the first; no projects give "[]". The
// pointers lead into State::projects, where an insertion may move the elements, so a Chosen must
// be built and used under one hold of the lock.
std::string projectsJson(const Chosen& projects) {
    std::string text = "[";
    for (size_t i = 0; i < projects.size(); ++i) text += (i ? "," : "") + projects[i]->json;
    return text + "]";
}

} // namespace

struct FakeCommunityContent::State {
    // Guards the fields below. It is not recursive, so the helpers bearer(), page() and
    // publicProjects() rely on their caller's lock instead of taking it.
    mutable std::mutex mutex;
    std::string baseAddress;
    // In the order of addition, which the slider shows; page() sorts by its own rules.
    std::vector<StoredProject> projects;
    size_t pageSize = 10;
    std::vector<Tag> tags;
    std::vector<std::string> avatars;
    std::map<std::string, int64_t> tokens;
    // Project ids by member id. A set drops repeated marks and keeps the ids in ascending order,
    // which is the order the id lists are sent in.
    std::map<int64_t, std::set<int64_t>> favorites;
    std::map<int64_t, std::set<int64_t>> likes;
    int64_t nextToken = 1;

    // Under the lock: the member that the Bearer token names, or -1.
    int64_t bearer(const Request& request) const {
        const std::string value = contentHeader(request, "authorization");
        if (value.rfind("Bearer ", 0) != 0) return -1;
        // 7 is the length of "Bearer " with its space.
        const auto found = tokens.find(value.substr(7));
        return found == tokens.end() ? -1 : found->second;
    }

    // -1 stands for a project without an owner.
    static int64_t ownerOf(const CommunityProject& project) { return project.owner ? project.owner->id : -1; }
    // A project with no value counts as public; any value but 1 hides it.
    static bool isPublic(const CommunityProject& project) { return project.isPublic.value_or(1) == 1; }

    // The page that `request` asks for out of `matching`, ordered as it asks.
    Answer page(const Request& request, Chosen matching) const {
        // Filtered before the page is cut, so that pages are still full. A project with no value
        // for the file counts as having none.
        if (contentQuery(request, "vr") == "1")
            std::erase_if(matching,
                          [](const StoredProject* p) { return p->project.hasVMRAFile.value_or(0) != 1; });
        struct Order {
            const char* key;
            int64_t (*value)(const CommunityProject&);
        };
        // The table's order sets the precedence, not the order in the query. Each sort is stable
        // and the last one applied weighs most: favorites first, then downloads, then publication
        // date, then id.
        const Order orders[] = {
            {"order[datepublication]",
             [](const CommunityProject& p) {
                 return p.publicationDate ? p.publicationDate->unixSeconds() : 0;
             }},
            {"order[downloads]", [](const CommunityProject& p) { return p.downloadsCount.value_or(0); }},
            {"order[favorited]", [](const CommunityProject& p) { return p.favoritesCount.value_or(0); }},
        };
        // Gives a fixed starting order, so results without an "order" parameter, and ties under
        // one, come by ascending id.
        std::stable_sort(
            matching.begin(), matching.end(),
            [](const StoredProject* a, const StoredProject* b) { return a->project.id < b->project.id; });
        for (const Order& order : orders) {
            const std::string direction = contentQuery(request, order.key);
            if (direction.empty()) continue;
            if (direction != "asc" && direction != "desc") return Answer::json(400, R"({"code":400})");
            const bool ascending = direction == "asc";
            // Both directions use a strict comparison, so equal projects keep their earlier order
            // in either. With downloads 5, 9, 5 for ids 1, 2, 3, "desc" gives 2, 1, 3.
            std::stable_sort(matching.begin(), matching.end(),
                             [&](const StoredProject* a, const StoredProject* b) {
                                 return ascending ? order.value(a->project) < order.value(b->project)
                                                  : order.value(a->project) > order.value(b->project);
                             });
        }
        const std::string pageValue = contentQuery(request, "page", "1");
        // Digits only, at most 9 of them, and not zero. The length is tested before stoll runs, so
        // a huge number gets 400 rather than an exception.
        if (pageValue.empty() || pageValue.find_first_not_of("0123456789") != std::string::npos ||
            pageValue.size() > 9 || std::stoll(pageValue) < 1)
            return Answer::json(400, R"({"code":400,"message":"Invalid page."})");
        // Pages count from 1: with 10 per page, page 3 starts at index 20, and of 25 matches it
        // shows the last 5. A page past the end is an empty list with status 200, not an error.
        const size_t first = static_cast<size_t>(std::stoll(pageValue) - 1) * pageSize;
        Chosen shown;
        for (size_t i = first; i < matching.size() && i < first + pageSize; ++i) shown.push_back(matching[i]);
        return Answer::json(200, projectsJson(shown));
    }

    // Points at the stored projects without copying them, so the caller must hold the lock for as
    // long as it uses the result.
    Chosen publicProjects() const {
        Chosen out;
        for (const StoredProject& stored : projects)
            if (isPublic(stored.project)) out.push_back(&stored);
        return out;
    }

    Answer projectList(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        Chosen matching = publicProjects();
        // One handler serves four paths: each search narrows the public projects in its own way,
        // and all share the sorting and paging at the end.
        if (request.path == "/api/projects/searchtag") {
            std::vector<std::string> wanted;
            // Reads tags[0], tags[1] and so on up to the first that is missing or empty; with
            // tags[0] and tags[2] only the first counts.
            for (size_t i = 0;; ++i) {
                const std::string tag = contentQuery(request, "tags[" + std::to_string(i) + "]");
                if (tag.empty()) break;
                wanted.push_back(tag);
            }
            // A project must carry all the wanted tags, matched exactly. With no tags wanted,
            // every public project stays.
            std::erase_if(matching, [&](const StoredProject* p) {
                for (const std::string& tag : wanted)
                    if (std::find(p->project.tags.begin(), p->project.tags.end(), tag) ==
                        p->project.tags.end())
                        return true;
                return false;
            });
        } else if (request.path == "/api/projects/searchtagofficial") {
            const std::string tag = contentQuery(request, "tag");
            std::erase_if(matching, [&](const StoredProject* p) {
                // A project without an official tag compares as empty, so a request without "tag"
                // finds just those.
                return p->project.tagsOfficial.value_or("") != tag;
            });
        } else if (request.path == "/api/projects/search") {
            // A substring search on titles that ignores ASCII case: "HOUSE" finds "My house". An
            // empty term is found in every title, so it keeps all.
            const std::string term = asciiLower(contentQuery(request, "term"));
            std::erase_if(matching, [&](const StoredProject* p) {
                return asciiLower(p->project.title.value_or("")).find(term) == std::string::npos;
            });
        } else if (request.path != "/api/projects") {
            return Answer::json(404, "{}");
        }
        return page(request, matching);
    }

    Answer ownProjects(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t member = bearer(request);
        if (member < 0) return contentExpired();
        Chosen mine;
        // Takes from all projects, not just the public ones, so members see their own hidden
        // projects too.
        for (const StoredProject& stored : projects)
            if (ownerOf(stored.project) == member) mine.push_back(&stored);
        return page(request, mine);
    }

    Answer memberProjects(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        // Needs no token and shows public projects only. An unreadable id becomes -1.
        const int64_t member = contentIdAfter(request.path, "/api/projects/user/");
        Chosen theirs;
        for (const StoredProject* stored : publicProjects())
            if (ownerOf(stored->project) == member) theirs.push_back(stored);
        return page(request, theirs);
    }

    Answer favoriteProjects(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t member = contentIdAfter(request.path, "/api/user_favorites/list/");
        // The lookup creates an empty set for a member without favorites, which then gives an
        // empty page.
        const std::set<int64_t>& ids = favorites[member];
        Chosen chosen;
        // Walks the projects rather than the ids, so a favorite whose project was never added is
        // left out. Hidden projects are not filtered here.
        for (const StoredProject& stored : projects)
            if (ids.count(stored.project.id)) chosen.push_back(&stored);
        return page(request, chosen);
    }

    Answer tagList(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        const std::string language = contentHeader(request, "accept-language");
        const std::string taxonomy = contentQuery(request, "taxonomy");
        Json list = Json::array();
        for (const Tag& tag : tags) {
            // Without a "taxonomy" parameter, tags of every taxonomy are listed.
            if (!taxonomy.empty() && tag.taxonomy != taxonomy) continue;
            const auto name = tag.names.find(language);
            // Falls back to English when the tag has no name in the exact language of the header.
            // at() throws if "en" is missing too, so a tag should be added with an English name.
            const std::string content = name != tag.names.end() ? name->second : tag.names.at("en");
            list.push_back({{"tag_slug", tag.slug}, {"tag_taxonomy", tag.taxonomy}, {"content", content}});
        }
        return Answer::json(200, list.dump());
    }

    Answer avatarList(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        if (bearer(request) < 0) return contentExpired();
        Json list = Json::array();
        for (const std::string& id : avatars)
            list.push_back(
                {{"id", id}, {"url", baseAddress + "stub/avatars/" + id + ".png"}, {"available", true}});
        return Answer::json(200, list.dump());
    }

    Answer slider(const Request&) {
        std::lock_guard<std::mutex> lock(mutex);
        Chosen shown = publicProjects();
        // At most three projects, the first public ones added; a shorter list is sent whole.
        // Sorting and paging parameters have no effect here.
        if (shown.size() > 3) shown.resize(3);
        return Answer::json(200,
                            R"({"metadata":{"title":"Featured","isActive":true,"tags":[],"projects":[]},)"
                            R"("projects":)" +
                                projectsJson(shown) + "}");
    }

    // The add and delete routes of both marks.
    Answer mark(const Request& request) {
        // The path alone selects the work: its start chooses favorites or likes, and its ending
        // chooses adding or removing.
        const bool favorite = request.path.rfind("/api/user_favorites/", 0) == 0;
        // The length is tested first, since size() - 4 on a shorter path would wrap around to a
        // huge position.
        const bool add =
            request.path.size() >= 4 && request.path.compare(request.path.size() - 4, 4, "/add") == 0;
        const Json body = Json::parse(request.body, nullptr, false);
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t member = bearer(request);
        if (member < 0) return contentExpired();
        // The id must arrive as a JSON string: "42" is taken, the number 42 gets 400.
        if (!body.is_object() || !body.contains("idProject") || !body["idProject"].is_string())
            return Answer::json(400, R"({"code":400,"message":"idProject: This value should be a string."})");
        // A slash is put in front so that contentIdAfter() can do the digit check: "42" becomes
        // "/42" and gives 42.
        const int64_t id = contentIdAfter("/" + body["idProject"].get<std::string>(), "/");
        std::set<int64_t>& set = (favorite ? favorites : likes)[member];
        // Adding twice or removing an absent mark changes nothing and still succeeds. Whether the
        // project exists is not checked.
        if (add)
            set.insert(id);
        else
            set.erase(id);
        return Answer::json(200, R"({"success":true})");
    }

    Answer plist(const Request& request) {
        const bool favorite = request.path == "/api/user_favorites/plist";
        std::lock_guard<std::mutex> lock(mutex);
        const int64_t member = bearer(request);
        if (member < 0) return contentExpired();
        Json list = Json::array();
        // Ids go out as strings but in numeric order: marks on 12 and 5 give ["5","12"].
        for (const int64_t id : (favorite ? favorites : likes)[member]) list.push_back(std::to_string(id));
        return Answer::json(200, list.dump());
    }
};

FakeCommunityContent::FakeCommunityContent(FakeCommunityServer& server) : state_(std::make_shared<State>()) {
    // Read once here, before the routes go in, so that no request can see it empty.
    state_->baseAddress = server.baseAddress();
    // Each responder holds the shared State itself, so it still works after this object is gone.
    const auto route = [&server, state = state_](const char* method, const char* path,
                                                 Answer (State::*answer)(const Request&)) {
        server.respond(method, path,
                       [state, answer](const Request& request) { return ((*state).*answer)(request); });
    };
    for (const char* path : {"/api/projects", "/api/projects/searchtag", "/api/projects/searchtagofficial",
                             "/api/projects/search"})
        route("GET", path, &State::projectList);
    route("GET", "/api/user/projects", &State::ownProjects);
    route("GET", "/api/projects/user/", &State::memberProjects);
    route("GET", "/api/user_favorites/list/", &State::favoriteProjects);
    route("GET", "/api/projects/tags", &State::tagList);
    route("GET", "/api/user/avatars", &State::avatarList);
    route("GET", "/api/slider", &State::slider);
    for (const char* path :
         {"/api/user_favorites/add", "/api/user_favorites/del", "/api/user_likes/add", "/api/user_likes/del"})
        route("POST", path, &State::mark);
    route("GET", "/api/user_favorites/plist", &State::plist);
    route("GET", "/api/user_likes/plist", &State::plist);
    // The same tiny body for whatever avatar is asked for. The response is written out by hand, so
    // Content-Length has to match the body: the escaped byte plus "PNG" makes 4. It reads no State
    // and needs no lock.
    server.respond("GET", "/stub/avatars/", [](const Request&) {
        return Answer::raw("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                           "Content-Length: 4\r\nConnection: close\r\n\r\n\x89PNG");
    });
}

// An owner already in the project is replaced by a record that holds only the id. Visibility
// defaults to 1, while a 0 set by the test is kept and hides the project from public lists.
void FakeCommunityContent::addProject(CommunityProject project, int64_t ownerId) {
    CommunityUser owner;
    owner.id = ownerId;
    project.owner = owner;
    if (!project.isPublic) project.isPublic = 1;
    // Encoded after the owner and visibility are set, so that both appear in the answers, and
    // before the project is moved away below.
    std::string json = encodeJson(project).value_or("{}");
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->projects.push_back({std::move(project), std::move(json)});
}

// Ids run upwards from firstId: 100 with a count of 3 adds "Project 100" to "Project 102". The
// lock is taken by addProject() for each one, so it must not be held here.
void FakeCommunityContent::addProjects(int64_t firstId, int count, int64_t ownerId) {
    for (int i = 0; i < count; ++i) {
        CommunityProject project;
        project.id = firstId + i;
        project.title = "Project " + std::to_string(project.id);
        addProject(std::move(project), ownerId);
    }
}

// Applies from the next request on. A size of 0 makes every page empty.
void FakeCommunityContent::setPageSize(size_t size) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->pageSize = size;
}

// Tags are listed in the order they were added, and repeats are kept.
void FakeCommunityContent::addTag(Tag tag) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->tags.push_back(std::move(tag));
}

void FakeCommunityContent::addAvatar(const std::string& id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->avatars.push_back(id);
}

// Puts the mark in the set that the add route uses, without a token. Neither id is checked, so
// marks may come before their project.
void FakeCommunityContent::addFavorite(int64_t memberId, int64_t projectId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->favorites[memberId].insert(projectId);
}

void FakeCommunityContent::addLike(int64_t memberId, int64_t projectId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->likes[memberId].insert(projectId);
}

// Each call gives a new token and leaves the earlier ones valid: the first two for member 7 end in
// "7.1" and "7.2". No member record is needed, as the token itself maps to the id.
std::string FakeCommunityContent::tokenFor(int64_t memberId) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const std::string token =
        "content.token." + std::to_string(memberId) + "." + std::to_string(state_->nextToken++);
    state_->tokens[token] = memberId;
    return token;
}

// Uses find() because operator[] would insert, which a const method cannot do. The result is a
// copy in ascending id order, empty for a member without marks.
std::vector<int64_t> FakeCommunityContent::favoritesOf(int64_t memberId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->favorites.find(memberId);
    return found == state_->favorites.end()
               ? std::vector<int64_t>{}
               : std::vector<int64_t>(found->second.begin(), found->second.end());
}

// Likes are kept apart from favorites, so marking one never shows up in the other.
std::vector<int64_t> FakeCommunityContent::likesOf(int64_t memberId) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->likes.find(memberId);
    return found == state_->likes.end() ? std::vector<int64_t>{}
                                        : std::vector<int64_t>(found->second.begin(), found->second.end());
}

} // namespace community::testing
