// Feeds arbitrary bytes, as a reply of the community service, to the strict reader (the
// failure record, the account body, a list of activities) and to the lenient reader.
// Each must accept or refuse without reading out of bounds; a refusal must say why; what
// it accepts must write back to JSON that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "GUI/CommunityClient/CommunityActivity.h"
#include "GUI/CommunityClient/CommunityDate.h"
#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/CommunityClient/LenientJson.h"
#include "GUI/CommunityClient/ProfileUser.h"

namespace {

template <class R> void roundTrip(std::string_view text) {
    std::string error;
    const std::optional<R> record = community::decodeJson<R>(text, &error);
    if (!record) {
        if (error.empty()) std::abort();
        return;
    }
    const std::optional<std::string> written = community::encodeJson(*record);
    if (!written || community::decodeJson<R>(*written) != record) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip<community::CommunityError>(text);
    roundTrip<community::ProfileUser>(text);

    std::string error;
    const auto activities = community::decodeJsonArray<community::CommunityActivity>(text, &error);
    if (!activities && error.empty()) std::abort();

    const community::LenientJson lenient(text);
    (void)lenient.boolean("error");
    (void)lenient.text("message");
    (void)lenient.integer("actif");

    if (const auto date = community::CommunityDate::fromInternetText(text)) {
        if (community::CommunityDate::fromInternetText(date->internetText()) != date) std::abort();
    }
    return 0;
}
