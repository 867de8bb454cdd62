// Feeds arbitrary bytes to the community user's reader (in the service's date form and
// in the stored one) and to the avatar's, and uses them as an avatar name. A record must
// be accepted or refused with a reason, and what is accepted must write back to JSON
// that reads back the same. An avatar's picture address must stay in its base folder:
// exactly two more "/", no segment of dots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "GUI/CommunityClient/Avatar.h"
#include "GUI/CommunityClient/CommunityUser.h"

namespace {

template <class R> void roundTrip(std::string_view text, community::DateForm dates) {
    std::string error;
    const std::optional<R> record = community::decodeJson<R>(text, &error, dates);
    if (!record) {
        if (error.empty()) std::abort();
        return;
    }
    const std::optional<std::string> written = community::encodeJson(*record, dates);
    if (!written || community::decodeJson<R>(*written, nullptr, dates) != record) std::abort();
}

void checkContained(std::string_view name) {
    static const community::Address base =
        *community::Address::fromText("https://a.example.org/VMRA_avatars/");
    const std::optional<community::Address> address = community::Avatar::imageURL(name, base);
    if (!address) return;
    const std::string& text = address->text();
    if (text.compare(0, base.text().size(), base.text()) != 0) std::abort();
    const std::string rest = text.substr(base.text().size());
    size_t slashes = 0;
    size_t start = 0;
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '/') continue;
        const std::string segment = rest.substr(start, i - start);
        if (segment == "." || segment == "..") std::abort();
        if (i < rest.size()) ++slashes;
        start = i + 1;
    }
    if (slashes != 2) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip<community::CommunityUser>(text, community::DateForm::internet);
    roundTrip<community::CommunityUser>(text, community::DateForm::stored);
    roundTrip<community::Avatar>(text, community::DateForm::internet);
    checkContained(text);
    return 0;
}
