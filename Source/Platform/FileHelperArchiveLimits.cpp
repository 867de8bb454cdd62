// FileHelper::checkArchiveLimits: the limits of an archive from elsewhere, read from its
// central directory alone. What an entry states is all that is looked at: the readers
// then refuse an entry whose bytes exceed what it stated (ArchiveReader::read), so the
// stated sizes bound what reading the archive can cost.

#include <zip.h>

#include <string>

#include "Platform/FileHelper.h"
#include "Platform/FileHelperZip.h"

namespace platform {

namespace {

using Check = FileHelper::ArchiveLimitCheck;
using Limit = FileHelper::ArchiveLimit;

Check exceeded(Limit limit, std::string description) {
    return Check{limit, std::move(description)};
}

std::string number(uint64_t value) {
    return std::to_string(value);
}

} // namespace

FileHelper::ArchiveLimitCheck FileHelper::checkArchiveLimits(const std::string& archive) {
    zipio::ZipError error;
    zipio::ZipArchive za = zipio::openArchive(archive, ZIP_RDONLY, error.get());
    if (!za) return exceeded(Limit::kUnreadable, std::string("not a readable archive: ") + error.text());

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0) return exceeded(Limit::kUnreadable, "not a readable archive");
    if (static_cast<uint64_t>(count) > kMaxArchiveEntries)
        return exceeded(Limit::kEntryCount, number(static_cast<uint64_t>(count)) +
                                                " entries, more than the " + number(kMaxArchiveEntries) +
                                                " allowed");

    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
            return exceeded(Limit::kUnreadable, "an entry of the central directory cannot be read");
        const std::string name = (stat.valid & ZIP_STAT_NAME) && stat.name ? stat.name : "?";
        if (stat.size > kMaxArchiveEntrySize)
            return exceeded(Limit::kEntrySize, "entry '" + name + "' states " + number(stat.size) +
                                                   " bytes, more than the " + number(kMaxArchiveEntrySize) +
                                                   " an entry may have");
        // size > 200 × compressed, without a product that a crafted size could overflow.
        if (stat.size > kRatioCheckedAbove && stat.comp_size <= (stat.size - 1) / kMaxCompressionRatio)
            return exceeded(Limit::kCompression, "entry '" + name + "' states " + number(stat.size) +
                                                     " bytes from " + number(stat.comp_size) +
                                                     " compressed ones, more than " +
                                                     number(kMaxCompressionRatio) + " times as many");
        total += stat.size; // each at most 256 MiB, 10,000 of them: no overflow
        if (total > kMaxArchiveTotalSize)
            return exceeded(Limit::kTotalSize, "the entries state " + number(total) +
                                                   " bytes in all, more than the " +
                                                   number(kMaxArchiveTotalSize) + " allowed");
    }
    return {};
}

} // namespace platform
