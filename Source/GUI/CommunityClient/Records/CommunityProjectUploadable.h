#pragma once
// The metadata that the client sends to change a shared project: the body of the project
// update and unpublish calls (a merge patch). Every field but `isValid` may hold no value,
// and one that holds none is left out of the body, never written as null, so the body
// never asks the service to remove a property. Some keys differ from the project record:
// the tags travel as one text under "tags0", the VR export date under "dateexportvr", the
// creator as a number under "idcreator" and the 3D-model export's description as a text
// under "export3d". Dates go out in the internet form; a surface that is not finite
// cannot be written (encodeJson gives none, and the request is not sent). Read back, only
// "valid" is required. A plain value; any one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityProjectUploadable {
    // What a caller gives; each may hold no value.
    struct Arguments {
        std::optional<std::string> title;
        std::optional<std::string> description;
        std::optional<float> surface;
        std::optional<int64_t> roomsNumber;
        std::optional<std::vector<std::string>> tags; // tag identifiers
        std::optional<CommunityDate> updateDate;
        std::optional<CommunityDate> updateVRDate;
        std::optional<int64_t> isPublic;
        std::optional<int64_t> idCreator;
        std::optional<int64_t> hasExport3d;
        std::optional<std::string> sketchfabInfos;
    };

    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<float> surface;
    std::optional<int64_t> roomsNumber;        // "rooms"
    std::optional<std::string> tags;           // "tags0": the identifiers joined by ","
    std::optional<CommunityDate> updateDate;   // "dateupdate"
    std::optional<CommunityDate> updateVRDate; // "dateexportvr"
    std::optional<int64_t> isPublic;           // "public"
    int64_t isValid = 1;                       // "valid"
    std::optional<int64_t> idCreator;          // "idcreator"
    std::optional<int64_t> hasExport3d;
    std::optional<std::string> sketchfabInfos; // "export3d"

    CommunityProjectUploadable() = default;
    // Each argument in its field; the tag list joined into one text; `isValid` 1.
    explicit CommunityProjectUploadable(const Arguments& arguments);

    // The identifiers in order with one "," between neighbours and nothing else: "" for
    // none, the identifier alone for one.
    static std::string joinedTags(const std::vector<std::string>& tags);

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityProjectUploadable&, const CommunityProjectUploadable&) = default;
};

// The "export3d" text of a model uploaded to Sketchfab: the compact object
// {"sketchfab":{"id":<id>,"uri":<uri>}}, both as JSON strings, escaped as JSON asks.
std::string export3dText(std::string_view id, std::string_view uri);

} // namespace community
