#pragma once
// The core's one access to files, folders and zip archives: existence tests, copies,
// moves, renames, removals, folder listings, whole-file reads and writes, and reading
// and writing entries of archives (project packages among them).
//
// Stateless: every operation is static. Paths are UTF-8 with '/' separators.
// Nothing here throws: a failure is logged at ERROR (where the operation logs at all)
// and returned as false, an empty string or an empty list. Operations on the same
// path or archive are not coordinated, so callers keep them on one thread (the core
// uses them from the main thread).
//
// An archive write builds the whole new archive once, in a temporary file beside it
// (".<archive's name>.velmora-tmp-XXXXXX", see AtomicFileWriter), flushes it to the disk
// and renames it over the archive, so a failed or interrupted write leaves the previous
// archive whole. Reading opens the archive once per ArchiveReader; the static read
// operations open it per call.
//
// Implemented over several files: FileHelper.cpp (files, folders, listings),
// FileHelperArchive.cpp (archive writes and the static reads), FileHelperArchiveReader.cpp
// (ArchiveReader) and FileHelperArchiveSource.cpp (the libzip source over the archive
// file and its temporary).

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/CompressedFrame.h"

namespace platform {

class FileHelper {
public:
    // Bits of the `flags` of the listings.
    enum EntryFlags : int {
        kEntryFolders = 1,
        kEntryFiles = 2,
    };

    // --- Files and folders ---

    // True when the path exists, whatever its type.
    static bool exists(const std::string& path);
    // True when the path is a folder. A status that cannot be read (other than a
    // missing path) is logged and gives false.
    static bool isDirectory(const std::string& path);
    // Creates the folder and its missing parents; true only when a folder was created.
    static bool mkPath(const std::string& path);
    // Creates the target's parent folders, then renames; an existing target file is replaced.
    static bool moveFile(const std::string& source, const std::string& target);
    // Renames in place (no parent folders are created). An existing target is never
    // replaced: the rename is refused and false returned.
    static bool rename(const std::string& source, const std::string& target);
    // True when nothing is there; otherwise removes one file or empty folder.
    static bool deleteFile(const std::string& path);
    // True when nothing is there; otherwise removes the path and everything below it.
    // A path whose last part is "." or ".." (trailing '/' ignored), or the file system's
    // root, is refused with an ERROR line: it would remove a folder it does not name.
    static bool deletePath(const std::string& path);
    // Copies one file, creating the target's parents; an existing target makes it fail.
    static bool copyFile(const std::string& source, const std::string& target);
    // Copies a file or a whole folder tree (see `copy`); false when any step failed.
    static bool copyDirectory(const std::string& source, const std::string& target);
    // Recursive copy. Stops at the first failure, logs it and returns false; an existing
    // target file is never overwritten (that is a failure). Symbolic links below the
    // source are skipped, as packing skips them.
    static bool copy(const std::string& source, const std::string& target);
    // The path made absolute against the working folder; "" on failure.
    static std::string relativeToAbsolutePath(const std::string& path);

    // Replaces `out` with the file's bytes. False (and `out` untouched) for a missing,
    // unreadable or empty file. Logs nothing.
    static bool loadFile(const std::string& path, std::string& out);
    // Creates the parent folders and writes the bytes, truncating the file.
    static bool saveFile(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool saveFile(const std::string& path, const std::string& bytes);

    // Listings give names relative to the folder; trailing '/' of the folder are ignored,
    // and a missing folder gives an empty list without a log line. A failure part-way
    // returns what was gathered.
    // Non-recursive, in the file system's order; `flags` of EntryFlags.
    static std::list<std::string> entryList(const std::string& folder, int flags);
    // Non-recursive, every entry whose name ends with one of the suffixes (an entry
    // matching two suffixes comes twice); sorted by bytes.
    static std::list<std::string> entryList(const std::string& folder,
                                            const std::vector<std::string>& suffixes);
    // The whole tree below the folder ("sub/file.txt"), in the file system's order.
    static std::list<std::string> entryListRecursive(const std::string& folder, int flags);

    // --- Archives ---
    // Entry names are compared exactly (case-sensitive). Apart from writeFileInArchive,
    // createPackage and addFolderToArchive, these open an existing archive only. Reads
    // refuse an archive that is not a regular file, or that names two entries alike.

    // The largest entry a read accepts once inflated, the cap of the engine's
    // compressed assets: an entry of a few kilobytes may claim, or inflate to, gigabytes.
    static constexpr uint64_t kMaxArchiveEntrySize = CompressedFrame::kMaxUncompressedSize;

    // An archive opened once for many reads (loading a project reads all its entries).
    // It holds the archive file open while it lives; a write replaces the file by a new
    // one, so the reader keeps reading the archive as it was opened. Movable, not
    // copyable; one thread at a time.
    class ArchiveReader {
    public:
        ArchiveReader();
        ~ArchiveReader();
        ArchiveReader(ArchiveReader&&) noexcept;
        ArchiveReader& operator=(ArchiveReader&&) noexcept;

        // Why the last open failed.
        enum class Failure {
            kNone,
            kUnreadableFile, // missing, unreadable, or not a regular file
            kNotAnArchive,
            kDuplicateNames, // two entries of one name: which one a reader gets is a guess
        };

        // Opens the archive (closing the one open before). False, with one ERROR line
        // when `log` is set, for a missing or unreadable file, something that is not a
        // zip archive, or an archive with two entries of the same name.
        bool open(const std::string& archive, bool log);
        bool isOpen() const;
        Failure failure() const;
        // The name found twice, after a kDuplicateNames failure.
        const std::string& duplicateName() const;
        const std::string& path() const;
        // Every entry's name, in index order (entries whose information cannot be read
        // are left out).
        std::vector<std::string> names() const;
        bool contains(const std::string& name) const;
        // Appends the entry's bytes to `out`; on failure `out` is left as it was. The
        // entry is read to its end, so that its checksum is verified, and refused when
        // it is larger than kMaxArchiveEntrySize or its bytes differ in number from the
        // size it declares. Logs the failure when `log` is set.
        bool read(const std::string& name, std::string& out, bool log);

    private:
        struct State; // the libzip handles
        std::unique_ptr<State> state_;
    };

    // Appends every entry's name, in index order.
    static bool listFilesInArchive(const std::string& archive, std::vector<std::string>& names);
    static bool fileExistInArchive(const std::string& archive, const std::string& name);
    // Appends the entry's bytes to `out`; on failure `out` is left as it was (see
    // ArchiveReader::read). Logs only when `log` is set. Opens the archive for this one
    // entry: a caller reading several entries uses an ArchiveReader.
    static bool readFileFromArchive(const std::string& archive, const std::string& name, std::string& out,
                                    bool log);
    // Adds the entry, or replaces an entry of the same name in place; deflated at level 3
    // when `compress` is set, stored otherwise. Rewrites the archive (creating it when
    // missing) in one atomic write; on failure the archive on disk is unchanged. Logs
    // only when `log` is set.
    static bool writeFileInArchive(const std::string& archive, const std::string& name, const void* data,
                                   size_t size, bool compress, bool log);
    static bool writeFileInArchive(const std::string& archive, const std::string& name,
                                   const std::string& bytes, bool compress, bool log);
    static bool writeFileInArchive(const std::string& archive, const std::string& name,
                                   const std::vector<uint8_t>& bytes, bool compress, bool log);
    static bool renameFileInArchive(const std::string& archive, const std::string& oldName,
                                    const std::string& newName);
    static bool removeFileFromArchive(const std::string& archive, const std::string& name);

    // Writes a project package from a folder, in one atomic rewrite of the archive:
    // first the stored entry "mimetype" holding "application/vmra", then every regular
    // file below the folder, deflated, named by its path relative to the folder (files
    // named "mimetype" are skipped). Entries of an existing archive that the folder does
    // not replace are kept. Symbolic links below the folder are skipped: a link must not
    // carry a file from elsewhere (a private key, say) into a package that gets shared.
    static bool createPackage(const std::string& archive, const std::string& folder);
    // Adds every regular file below the folder, in one atomic rewrite, skipping files
    // whose last path component is one of `skip`, and symbolic links.
    static bool addFolderToArchive(const std::string& archive, const std::string& folder,
                                   const std::vector<std::string>& skip);

    // --- Limits of archives from elsewhere ---
    // Packages that come from outside (imports, downloads, cloud copies) may be built to
    // exhaust memory or disk once inflated. checkArchiveLimits reads only the central
    // directory (nothing is inflated) and names the first of these limits exceeded.
    static constexpr uint64_t kMaxArchiveEntries = 10000;
    static constexpr uint64_t kMaxArchiveTotalSize = 1024ull * 1024 * 1024; // stated, all entries
    // An entry stating more than kRatioCheckedAbove bytes may state at most
    // kMaxCompressionRatio times its compressed size (small entries of zeros or blanks
    // legitimately deflate further).
    static constexpr uint64_t kRatioCheckedAbove = 1024ull * 1024;
    static constexpr uint64_t kMaxCompressionRatio = 200;

    enum class ArchiveLimit {
        kNone,        // within every limit
        kUnreadable,  // missing, or not an archive: the readers report it
        kEntryCount,  // more than kMaxArchiveEntries entries
        kEntrySize,   // an entry states more than kMaxArchiveEntrySize
        kTotalSize,   // the entries state more than kMaxArchiveTotalSize in all
        kCompression, // an entry states more than kMaxCompressionRatio times its compressed size
    };
    struct ArchiveLimitCheck {
        ArchiveLimit exceeded = ArchiveLimit::kNone;
        // The limit and what passed it, for a log line ("" within the limits).
        std::string description;
        bool withinLimits() const { return exceeded == ArchiveLimit::kNone; }
    };
    // Checks the entries in index order, stopping at the first limit exceeded. Logs nothing.
    static ArchiveLimitCheck checkArchiveLimits(const std::string& archive);

    // --- Durability ---
    // Flushes a file's bytes to the disk (fsync). False, with an ERROR line, when the
    // file cannot be opened or flushed.
    static bool syncFile(const std::string& path);
    // Flushes a folder's entries (creations, renames, removals) to the disk.
    static bool syncFolder(const std::string& folder);
    // Gives the source file a second name (a hard link), or copies it where the file
    // system refuses links. An existing target makes it fail. Logs its failure at ERROR.
    static bool linkOrCopyFile(const std::string& source, const std::string& target);

    // Removes the temporary files that a process of this program killed while writing
    // the archive left beside it (".<archive's name>.velmora-tmp-XXXXXX"), and no other
    // file; returns how many were removed. Archive writes call it before they start.
    static int removeStaleArchiveTemporaries(const std::string& archive);

    // --- Several entries at once ---
    // Adds the entries (name, bytes), each replacing an entry of its name, in one atomic
    // rewrite of the archive (created when missing): packing n entries costs one rewrite,
    // not n. Deflated at level 3 when `compress` is set. On failure the archive on disk
    // is unchanged. Logs only when `log` is set.
    static bool writeFilesInArchive(const std::string& archive,
                                    const std::vector<std::pair<std::string, std::string>>& entries,
                                    bool compress, bool log);
};

} // namespace platform
