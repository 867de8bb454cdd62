#pragma once
// The shared content of the community service's stand-in, kept in memory and served as
// responders of a FakeCommunityServer:
//   GET api/projects, api/projects/searchtag ("tags[i]": projects holding every one),
//       api/projects/searchtagofficial ("tag": the official tag), api/projects/search
//       ("term": in the title, ignoring ASCII case): public projects, "vr" = "1" keeping
//       those with a package; ordered by an "order[…]" key when one is sent ("asc" or
//       "desc"), else by id; paged by "page" (from 1, pageSize() a page; past the last
//       page an empty array)
//   GET api/user/projects          Bearer check: the member's projects, private ones too
//   GET api/projects/user/{id}     the member's public projects
//   GET api/user_favorites/list/{id}  the member's favourite projects
//   GET api/projects/tags          the tags, "content" in "Accept-Language"'s words
//                                  (English otherwise), "taxonomy" filtering
//   GET api/user/avatars           Bearer check: the avatars, each "url" under
//                                  stub/avatars/ of this server (which answers a stub)
//   GET api/slider                 the slider: metadata and the first public projects
//   POST api/user_favorites/add|del, api/user_likes/add|del  Bearer check; the
//                                  {"idProject":"<id>"} body, a JSON string, else 400
//   GET api/user_favorites/plist, api/user_likes/plist  Bearer check; the ids as texts
// Likes and favourites are sets per member. A refused Bearer check answers 401
// {"code":401,"message":"Expired JWT Token"}. Thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GUI/CommunityClient/Records/CommunityProject.h"
#include "GUI/CommunityClient/Tests/Support/FakeCommunityServer.h"

namespace community::testing {

class FakeCommunityContent {
public:
    struct Tag {
        std::string slug;
        std::string taxonomy;
        std::map<std::string, std::string> names; // by language code; "en" the default
    };

    explicit FakeCommunityContent(FakeCommunityServer& server);

    // Projects: an owner is set on each (its id the member's), "public" 1 unless set.
    void addProject(CommunityProject project, int64_t ownerId);
    // n projects with ids from `firstId` on, owned by `ownerId`, titled "Project <id>".
    void addProjects(int64_t firstId, int count, int64_t ownerId);
    void setPageSize(size_t size);
    void addTag(Tag tag);
    void addAvatar(const std::string& id);
    void addFavorite(int64_t memberId, int64_t projectId);
    void addLike(int64_t memberId, int64_t projectId);
    // A session token of the member.
    std::string tokenFor(int64_t memberId);

    std::vector<int64_t> favoritesOf(int64_t memberId) const;
    std::vector<int64_t> likesOf(int64_t memberId) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace community::testing
