#pragma once
// A date of the community service, to the second. The service writes dates as RFC 3339
// internet date-times with a zone ("2024-03-01T10:00:00Z", "...T12:00:00+02:00"), without
// fractional seconds; the client writes them back in UTC with "Z". The stored copy of a
// record keeps a date as a JSON number: the seconds since 2001-01-01 00:00:00 UTC.
// A plain value; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace community {

class CommunityDate {
public:
    // The seconds from 1970-01-01 UTC to the reference date of the stored form.
    static constexpr int64_t kStoredEpochOffset = 978307200;

    CommunityDate() = default;
    static CommunityDate fromUnixSeconds(int64_t seconds) { return CommunityDate(seconds); }
    // An internet date-time to the second with "Z" or a "+hh:mm"/"-hh:mm" offset; none
    // for a fraction of a second, a missing zone, a date alone or an impossible field.
    static std::optional<CommunityDate> fromInternetText(std::string_view text);
    // A whole number of stored seconds; none for a fraction or a value out of range.
    static std::optional<CommunityDate> fromStoredSeconds(double seconds);

    int64_t unixSeconds() const { return unixSeconds_; }
    int64_t storedSeconds() const { return unixSeconds_ - kStoredEpochOffset; }
    // "YYYY-MM-DDThh:mm:ssZ" in UTC.
    std::string internetText() const;

    friend bool operator==(const CommunityDate&, const CommunityDate&) = default;

private:
    explicit CommunityDate(int64_t seconds) : unixSeconds_(seconds) {}
    int64_t unixSeconds_ = 0;
};

} // namespace community
