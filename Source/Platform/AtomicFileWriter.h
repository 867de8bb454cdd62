#pragma once
// Replaces a file's whole content so that a reader, or the next run after a crash,
// finds either the old content or the new one, never a mix: the bytes go to a
// temporary file beside the target, are flushed to the disk, and the temporary file is
// renamed over the target, after which the folder is flushed too. Missing folders are
// created. Stateless; any thread.
//
// Temporary files are named ".<target's name>.velmora-tmp-XXXXXX" (six letters or
// digits), a name no user picks, so that the leftovers of a process killed while writing
// can be told from the user's own files and removed (removeStaleTemporaries).
// Archive writes (FileHelper) use the same temporaries through Temporary.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class AtomicFileWriter {
public:
    // False, with one ERROR line, when the content could not be put in place; the
    // previous file is then untouched. `mode` is the new file's permission bits.
    static bool write(const std::string& path, std::string_view bytes, mode_t mode = 0600);

    // True when `fileName` (a name without folder) is a temporary of a file named
    // `targetName`.
    static bool isTemporaryOf(const std::string& fileName, const std::string& targetName);
    // Removes the temporaries of `path` that a process killed while writing left beside
    // it, and nothing else; each removal is logged at INFO. The number removed.
    static int removeStaleTemporaries(const std::string& path);

    // A temporary file beside a target, written by its owner through fd(), then put in
    // place by commit(). Removed when destroyed without a commit. Nothing here logs: a
    // failure returns false with errno set, and the caller reports it.
    class Temporary {
    public:
        Temporary() = default;
        ~Temporary();
        Temporary(const Temporary&) = delete;
        Temporary& operator=(const Temporary&) = delete;

        // Creates the temporary of `target` (the target's folder must exist), with the
        // permission bits `mode`. A temporary still open is removed first.
        bool create(const std::string& target, mode_t mode);
        int fd() const { return fd_; }
        const std::string& path() const { return path_; }
        // Writes every byte at the current offset.
        bool writeAll(std::string_view bytes);
        // Flushes the file to the disk, closes it, renames it over the target and
        // flushes the folder. On failure the temporary is removed and the target is as
        // it was.
        bool commit();
        // Closes and removes the temporary.
        void discard();

    private:
        std::string target_;
        std::string path_;
        int fd_ = -1;
    };

    // Called with the temporary file's path once it is on the disk, just before the
    // rename (of write() and of every Temporary::commit()); lets tests stop the process
    // at the worst moment, or count the writes. Null by default.
    using BeforeRenameHook = void (*)(const char* temporaryPath);
    static void setBeforeRenameHook(BeforeRenameHook hook);

    // Flushes an open file or folder to the disk: fsync, unless a test installed another
    // call. Every flush of the writer, of Temporary::commit and of FileHelper's syncFile and
    // syncFolder goes through here, so that a test can make one fail or watch that each
    // happens. Answers as fsync does: 0, or -1 with errno set.
    static int sync(int fd);
    using SyncFunction = int (*)(int fd);
    // Replaces the flush for the whole process; null restores fsync. Tests only.
    static void setSyncFunction(SyncFunction function);
};

} // namespace platform
