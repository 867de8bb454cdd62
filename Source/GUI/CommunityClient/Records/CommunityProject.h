#pragma once
// A project shared on the community service, as the service describes it: an element of
// the project lists and of the slider, or the whole body of a single-project reply.
// "id", "tags" and "screenshots" are required (present and not null); every other key may
// be absent or null and then holds no value. Integers must be JSON numbers without a
// fraction ("12" and 3.5 fail), "surface" any number, dates the internet form to the
// second with a zone. Nested records follow their own rules, and the first failure
// anywhere fails the record. Written with "id", "tags" and "screenshots" always present
// and absent fields left out, never null; a surface that is not finite cannot be written.
// Two projects are equal when their ids are: the favourite and like lists know a project
// by its id alone. A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/CommunityUser.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/Records/CommunityConfig.h"
#include "GUI/CommunityClient/Records/CommunityContentUrls.h"
#include "GUI/CommunityClient/Records/CommunityImage.h"
#include "GUI/CommunityClient/Records/CommunityTag.h"

namespace community {

struct CommunityProject {
    int64_t id = 0;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<float> surface;
    std::optional<int64_t> roomsNumber; // "rooms"
    std::optional<int64_t> isPublic;    // "public": 1 public, 0 private
    std::optional<std::string> tagsOfficial;
    std::vector<std::string> tags;                // tag identifiers
    std::optional<CommunityDate> publicationDate; // "datepublication"
    std::optional<CommunityDate> updateDate;      // "dateupdate"
    std::optional<int64_t> hasVMRAFile;           // "vmra": the download is offered on 1 only
    std::optional<int64_t> hasObjFile;            // "hasExport3d"
    std::optional<int64_t> likesCount;            // "liked"
    std::optional<int64_t> favoritesCount;        // "favorited"
    std::optional<int64_t> downloadsCount;        // "downloads"
    std::optional<CommunityUser> owner;
    std::optional<CommunityUser> creator;
    std::optional<CommunityTag> category;
    std::optional<int64_t> isValid; // "valid"
    std::optional<CommunityImage> poster;
    std::vector<CommunityImage> screenshots;
    std::optional<CommunityContentUrls> contentUrls;
    std::optional<CommunityConfig> config;

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityProject& a, const CommunityProject& b) { return a.id == b.id; }
};

} // namespace community
