#pragma once
// Where a shared project's files are on the community service, whether they exist, and
// the address of the project's public page (`shareUrl`, what the project page hands to the
// share sheet; without it the share action does nothing). The file addresses are carried
// as the service gives them. Every key is optional (absent or null: no value); a present
// "shareUrl" must be a text that forms an address, so "" fails the record. Written with
// absent fields left out: an empty record is {}. A plain value; any one thread.

#include <optional>
#include <string>

#include "GUI/CommunityClient/Address.h"
#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"
#include "GUI/CommunityClient/Records/CommunityFileTest.h"

namespace community {

struct CommunityContentUrls {
    std::optional<std::string> vmra;           // "vmra"
    std::optional<std::string> vmraVR;         // "vmravr"
    std::optional<Address> shareUrl;           // "shareUrl"
    std::optional<CommunityFileTest> fileTest; // "local_files_exists"

    void read(JsonObjectReader& reader);
    void write(JsonObjectWriter& writer) const;

    friend bool operator==(const CommunityContentUrls&, const CommunityContentUrls&) = default;
};

} // namespace community
