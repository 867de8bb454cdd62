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
// Archive writes go through libzip, which writes the whole archive to a temporary
// file beside it ("<archive>.XXXXXX") and renames it over the original when it is
// complete, so a failed or interrupted write leaves the previous archive whole.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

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
    static bool deletePath(const std::string& path);
    // Copies one file, creating the target's parents; an existing target makes it fail.
    static bool copyFile(const std::string& source, const std::string& target);
    // Copies a file or a whole folder tree (see `copy`); false when any step failed.
    static bool copyDirectory(const std::string& source, const std::string& target);
    // Recursive copy. Stops at the first failure, logs it and returns false; an existing
    // target file is never overwritten (that is a failure).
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
    // these open an existing archive only.

    // Appends every entry's name, in index order.
    static bool listFilesInArchive(const std::string& archive, std::vector<std::string>& names);
    static bool fileExistInArchive(const std::string& archive, const std::string& name);
    // Appends the entry's bytes to `out`; on failure `out` is left as it was. Logs only
    // when `log` is set.
    static bool readFileFromArchive(const std::string& archive, const std::string& name, std::string& out,
                                    bool log);
    // Adds the entry, or replaces an entry of the same name in place; deflated at level 3
    // when `compress` is set, stored otherwise. Rewrites the archive (creating it when
    // missing); on failure the archive on disk is unchanged. Logs only when `log` is set.
    static bool writeFileInArchive(const std::string& archive, const std::string& name, const void* data,
                                   size_t size, bool compress, bool log);
    static bool writeFileInArchive(const std::string& archive, const std::string& name,
                                   const std::string& bytes, bool compress, bool log);
    static bool writeFileInArchive(const std::string& archive, const std::string& name,
                                   const std::vector<uint8_t>& bytes, bool compress, bool log);
    static bool renameFileInArchive(const std::string& archive, const std::string& oldName,
                                    const std::string& newName);
    static bool removeFileFromArchive(const std::string& archive, const std::string& name);

    // Writes a project package from a folder: first the stored entry "mimetype" holding
    // "application/vmra", then every regular file below the folder, deflated, named by
    // its path relative to the folder (files named "mimetype" are skipped).
    static bool createPackage(const std::string& archive, const std::string& folder);
    // Adds every regular file below the folder, skipping files whose last path component
    // is one of `skip`; stops at the first failure.
    static bool addFolderToArchive(const std::string& archive, const std::string& folder,
                                   const std::vector<std::string>& skip);

    // Removes the temporary files "<archive>.XXXXXX" that a process killed while writing
    // the archive left beside it; returns how many were removed. Archive writes call it
    // before they start.
    static int removeStaleArchiveTemporaries(const std::string& archive);
};

} // namespace platform
