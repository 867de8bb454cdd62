// FileHelper::ArchiveReader: an archive opened once through the archive file source
// (FileHelperArchiveSource.cpp) and read entry by entry, every read bounded.

#include <zip.h>

#include "Platform/FileHelper.h"
#include "Platform/FileHelperZip.h"
#include "Platform/Logger.h"

namespace platform {

using zipio::ZipArchive;
using zipio::ZipError;
using zipio::ZipFile;
using zipio::ZipSource;

namespace {

constexpr size_t kReadChunk = 16384;

const std::string kNoName;

// The first name that two entries share, or null when every name is unique. libzip
// keeps the first entry of a name in its index of names, so a later entry of the same
// name does not find itself there.
const char* firstDuplicateName(zip_t* za) {
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (name && zip_name_locate(za, name, 0) != i) return name;
    }
    return nullptr;
}

} // namespace

struct FileHelper::ArchiveReader::State {
    std::string path;
    ZipArchive archive;
    zip_source_t* source = nullptr; // owned by `archive`
    Failure failure = Failure::kNone;
    std::string duplicate;
};

FileHelper::ArchiveReader::ArchiveReader() : state_(std::make_unique<State>()) {}
FileHelper::ArchiveReader::~ArchiveReader() = default;
FileHelper::ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
FileHelper::ArchiveReader& FileHelper::ArchiveReader::operator=(ArchiveReader&&) noexcept = default;

bool FileHelper::ArchiveReader::open(const std::string& archive, bool log) {
    if (!state_) state_ = std::make_unique<State>();
    State& state = *state_;
    state = State();
    state.path = archive;

    ZipError error;
    ZipSource source = zipio::makeArchiveFileSource(archive, error.get());
    if (source) {
        state.archive.reset(zip_open_from_source(source.get(), ZIP_RDONLY, error.get()));
        if (state.archive) state.source = source.release();
    }
    if (!state.archive) {
        const int code = zip_error_code_zip(error.get());
        const bool unreadable = code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ;
        state.failure = unreadable ? Failure::kUnreadableFile : Failure::kNotAnArchive;
        if (log) VMR_LOG_ERROR("Cannot open the archive '%s': %s", archive.c_str(), error.text());
        return false;
    }
    if (const char* name = firstDuplicateName(state.archive.get())) {
        state.failure = Failure::kDuplicateNames;
        state.duplicate = name; // copied: the name goes with the archive
        state.archive.reset();
        state.source = nullptr;
        if (log)
            VMR_LOG_ERROR("Cannot open the archive '%s': two entries are named '%s'", archive.c_str(),
                          state.duplicate.c_str());
        return false;
    }
    return true;
}

bool FileHelper::ArchiveReader::isOpen() const {
    return state_ && state_->archive;
}

FileHelper::ArchiveReader::Failure FileHelper::ArchiveReader::failure() const {
    return state_ ? state_->failure : Failure::kNone;
}

const std::string& FileHelper::ArchiveReader::duplicateName() const {
    return state_ ? state_->duplicate : kNoName;
}

const std::string& FileHelper::ArchiveReader::path() const {
    return state_ ? state_->path : kNoName;
}

std::vector<std::string> FileHelper::ArchiveReader::names() const {
    std::vector<std::string> names;
    if (!isOpen()) return names;
    zip_t* za = state_->archive.get();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    names.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_NAME))
            names.emplace_back(stat.name);
    }
    return names;
}

bool FileHelper::ArchiveReader::contains(const std::string& name) const {
    // Flags 0: exact, case-sensitive comparison of the whole name.
    return isOpen() && zip_name_locate(state_->archive.get(), name.c_str(), 0) >= 0;
}

bool FileHelper::ArchiveReader::read(const std::string& name, std::string& out, bool log) {
    const char* entry = name.c_str();
    const char* where = path().c_str();
    if (!isOpen()) {
        // Kept as written (spelling included): tests and log readers match this text.
        if (log)
            VMR_LOG_ERROR(
                " FileHelper::readFileFromArchive - zip_open_from_source failed - Cant open file '%s' "
                "inside archive '%s'",
                entry, where);
        return false;
    }
    zip_t* za = state_->archive.get();
    zip_stat_t stat;
    zip_stat_init(&stat);
    const zip_int64_t index = zip_name_locate(za, entry, 0);
    if (index < 0 || zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
        // Kept as written (spelling included): tests and log readers match this text.
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_stat failed - Cant open file '%s' inside "
                          "archive '%s'",
                          entry, where);
        return false;
    }
    // Checked before anything is read or reserved.
    const zip_uint64_t declared = stat.size;
    if (declared > kMaxArchiveEntrySize) {
        if (log)
            VMR_LOG_ERROR(
                " FileHelper::readFileFromArchive - '%s' inside archive '%s' declares %llu bytes, more "
                "than the %llu an entry may have",
                entry, where, static_cast<unsigned long long>(declared),
                static_cast<unsigned long long>(kMaxArchiveEntrySize));
        return false;
    }
    ZipFile file(zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        // Kept as written (spelling included): tests and log readers match this text.
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_fopen failed - Cant open file '%s' inside "
                          "archive '%s'",
                          entry, where);
        return false;
    }

    const size_t initialSize = out.size();
    // The declared size is only reserved when the archive file itself is that large
    // (stored or incompressible entries), never on the entry's word alone.
    zip_stat_t archiveStat;
    zip_stat_init(&archiveStat);
    if (zip_source_stat(state_->source, &archiveStat) == 0 && (archiveStat.valid & ZIP_STAT_SIZE) &&
        declared <= archiveStat.size)
        out.reserve(initialSize + declared);

    // Read to the end of the stream, not just to the declared size: libzip checks the
    // entry's checksum only when the end is reached. Reading stops as soon as the bytes
    // outgrow the declared size, so an entry that inflates far beyond it costs no memory.
    char chunk[kReadChunk];
    zip_uint64_t total = 0;
    zip_int64_t n = 0;
    while ((n = zip_fread(file.get(), chunk, sizeof chunk)) > 0) {
        total += static_cast<zip_uint64_t>(n);
        if (total > declared) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    if (total > declared) {
        out.resize(initialSize);
        if (log)
            VMR_LOG_ERROR(
                " FileHelper::readFileFromArchive - '%s' inside archive '%s' inflates past the %llu "
                "bytes it declares",
                entry, where, static_cast<unsigned long long>(declared));
        return false;
    }
    // A failed read (a damaged stream, a wrong checksum) or an end short of the size.
    if (n < 0 || total < declared) {
        out.resize(initialSize);
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_fread failed - '%s' inside archive '%s'",
                          entry, where);
        return false;
    }
    if (zip_fclose(file.release()) != 0) {
        out.resize(initialSize);
        if (log)
            VMR_LOG_ERROR(" FileHelper::readFileFromArchive - zip_fclose failed - '%s' inside archive '%s'",
                          entry, where);
        return false;
    }
    return true;
}

} // namespace platform
