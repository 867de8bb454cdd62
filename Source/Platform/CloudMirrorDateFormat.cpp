/*
 * Formats a point in time as short local date and time text by holding one ICU formatter, built
 * once with its locale and time zone and then used by each format call.
 */
#include "Platform/CloudMirrorDateFormat.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace platform {

struct CloudMirrorDateFormat::Impl {
    std::unique_ptr<icu::DateFormat> format;
};

CloudMirrorDateFormat::CloudMirrorDateFormat(const std::string& locale, const std::string& timeZone)
    : impl_(std::make_unique<Impl>()) {
    // ICU's default locale is the one the environment names (LC_ALL, LC_MESSAGES, LANG).
    const icu::Locale where =
        locale.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(locale.c_str());
    impl_->format.reset(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kShort, where));
    // The formatter takes ownership of the new time zone.
    if (impl_->format && !timeZone.empty())
        impl_->format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
CloudMirrorDateFormat::~CloudMirrorDateFormat() = default;

std::string CloudMirrorDateFormat::format(std::chrono::system_clock::time_point date) const {
    if (!impl_->format) return {};
    // UDate counts milliseconds since 1970 as a double, so 1.5 s after the epoch becomes 1500.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch());
    icu::UnicodeString text;
    impl_->format->format(static_cast<UDate>(milliseconds.count()), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace platform
