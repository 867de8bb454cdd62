#pragma once
// What the network manager does with a redirect, decided before the next request goes
// out: a request that started on https stays on https; only http and https are followed;
// the caller's own headers (tokens, keys) go only to the origin they were meant for, so a
// redirect to another scheme, host or port drops them for the rest of the request; and
// the method follows the status as browsers and libcurl do (303 turns anything into GET,
// 301 and 302 turn POST into GET, 307 and 308 keep method and body).
//
// Pure functions over URL texts (parsed with libcurl's URL parser); any thread.

#include <string>

namespace platform {

struct NetworkRedirect {
    enum class Verdict {
        kFollow,                     // same origin: the request goes on as it is
        kFollowWithoutCustomHeaders, // another origin: the caller's headers are dropped
        kRefuseDowngrade,            // from an https request to another scheme
        kRefuseScheme,               // neither http nor https, or not a URL
    };

    // The verdict for a redirect from `from` to `to` (absolute URLs) within a request that
    // started on https when `startedOnHttps`.
    static Verdict judge(const std::string& from, const std::string& to, bool startedOnHttps);

    // Whether the redirected request becomes a GET without a body.
    static bool becomesGet(long httpCode, bool post);

    // Whether an answer with this code and a Location is a redirect to follow (any 3xx
    // but 304, as libcurl follows them).
    static bool isRedirect(long httpCode);
};

} // namespace platform
