#pragma once
// One of the pictures that a community user can choose as their avatar, as the avatar
// list gives it: its name (`id`, what a user record's `avatar` holds), where its picture
// is, whether it is free, whether it is special, its series and what unlocks it (a rank,
// or a share of the trophies in percent for a special one). Read strictly: "id" must be
// a text; the six other keys may be absent or null. Written in the same key order with
// absent fields left out. A plain value; main thread for isCurrentUserAvatar().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "GUI/CommunityClient/Address.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct Avatar {
    std::string id;
    std::optional<Address> imageUrl;            // "url"
    std::optional<bool> isUnlocked;             // "available"
    std::optional<bool> isSpecial;              // "special"
    std::optional<std::string> serie;           // "serie"
    std::optional<int64_t> rankUnlockValue;     // "rank"
    std::optional<int64_t> trophyUnlockPercent; // "trophies_percent"

    // The picture of the avatar named `name`, under the avatar images' base address (a
    // setting of the client): for "robot_Blue_03", <base>Robot/blue/robot_Blue_03.png. The
    // name must have exactly three parts between underscores (empty parts count); the
    // first folder is the first part with each blank-separated word capitalised, the
    // second the second part in lower case, the file the whole name. Each of the three is
    // percent-encoded as one path segment, so a name from outside never leaves the base
    // folder. None for another number of parts, and without settings.
    static std::optional<Address> imageURL(std::string_view name);
    static std::optional<Address> imageURL(std::string_view name, const Address& base);

    // Whether the stored signed-in user has chosen this avatar: their `avatar` is present,
    // not empty, and equal to `id`. Reads the stored user at each call (not its token:
    // nothing here needs the secure store).
    bool isCurrentUserAvatar() const;

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const Avatar&, const Avatar&) = default;
};

} // namespace community
