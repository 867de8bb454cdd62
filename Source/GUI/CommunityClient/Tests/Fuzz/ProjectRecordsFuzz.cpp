// Feeds arbitrary bytes, as a reply of the community service, to the readers of the
// shared-project records: a page of the project list, the home slider, the tag list and
// the upload metadata. Each must accept or refuse without reading out of bounds; a
// refusal must say why; a project or upload body it accepts must write back to JSON that
// reads back and writes the same text again (a surface beyond a float's range, which
// reads as infinity, is the one body that cannot be written).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GUI/CommunityClient/Records/CommunityProject.h"
#include "GUI/CommunityClient/Records/CommunityProjectUploadable.h"
#include "GUI/CommunityClient/Records/CommunitySlider.h"
#include "GUI/CommunityClient/Records/CommunityTagLocalized.h"
#include "GUI/CommunityClient/Records/DecodeList.h"

namespace {

bool finiteSurface(const std::optional<float>& surface) {
    return !surface || std::isfinite(*surface);
}

template <class R> void writesBackTheSame(const R& record) {
    const std::optional<std::string> written = community::encodeJson(record);
    if (!written) {
        if (finiteSurface(record.surface)) std::abort();
        return;
    }
    const std::optional<R> again = community::decodeJson<R>(*written);
    if (!again || community::encodeJson(*again) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;

    const auto page = community::decodeList<community::CommunityProject>(text, &error);
    if (!page && error.empty()) std::abort();
    if (page)
        for (const community::CommunityProject& project : *page) writesBackTheSame(project);

    error.clear();
    const auto project = community::decodeJson<community::CommunityProject>(text, &error);
    if (!project && error.empty()) std::abort();
    if (project) writesBackTheSame(*project);

    error.clear();
    const auto slider = community::decodeJson<community::CommunitySlider>(text, &error);
    if (!slider && error.empty()) std::abort();

    error.clear();
    const auto tags = community::decodeList<community::CommunityTagLocalized>(text, &error);
    if (!tags && error.empty()) std::abort();

    error.clear();
    const auto uploadable = community::decodeJson<community::CommunityProjectUploadable>(text, &error);
    if (!uploadable && error.empty()) std::abort();
    if (uploadable) writesBackTheSame(*uploadable);
    return 0;
}
