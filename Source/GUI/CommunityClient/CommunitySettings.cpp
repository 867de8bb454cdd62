/*
 * Loads the client's settings from one private JSON file and checks each of them before use. The
 * path comes from the environment, readOwnFile returns the text of a file that meets the
 * ownership, mode and size rules, and parseSettings turns it into settings or refuses it at the
 * first broken rule. Both steps report through one reason string, which goes to the log, while the
 * failure kept for callers names only the path. The outcome, good or bad, is held for the life of
 * the process.
 */
#include "GUI/CommunityClient/CommunitySettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "Platform/Linux/LinuxStorageRoots.h"
#include "Platform/Logger.h"

namespace community {

namespace {

// A file of exactly 65536 bytes is still accepted. The limit bounds the buffer that readOwnFile
// allocates.
constexpr off_t kMaxFileSize = 64 * 1024;

// The number of characters of a UTF-8 text, or none when it is not UTF-8.
std::optional<size_t> characterCount(const std::string& text) {
    // Counts lead bytes, stepping over each character's continuation bytes: "aé€" is 1 + 2 + 3 = 6
    // bytes and counts as 3. Settings measured this way may therefore hold more bytes than
    // characters.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xe  ? 3
                              : (lead >> 3) == 0x1e ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return std::nullopt;
        i += length;
    }
    return count;
}

bool isPrintableAscii(const std::string& text, size_t length) {
    // For text that passes the loop below, bytes and characters are the same, so the byte size can
    // be compared directly.
    if (text.size() != length) return false;
    // A byte above 0x7f fails whether char is signed or not: it is then either negative, so below
    // 0x20, or above 0x7e.
    for (const char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

bool isHostName(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-'))
            return false;
    return true;
}

// An https address with a host, ending in `ending`.
bool isSecureAddress(const Address& address, const std::string& ending) {
    const std::string& text = address.text();
    if (address.scheme() != "https" || text.size() <= 8 || text.compare(5, 3, "://") != 0) return false;
    if (text[8] == '/' || text[8] == '?' || text[8] == '#') return false; // no host
    // The size is compared first because the subtraction would wrap around for a text shorter than
    // the ending. An empty ending matches every text.
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The file's text, or none with the reason (holding no value of the file).
std::optional<std::string> readOwnFile(const std::string& path, std::string& reason) {
    // The file is opened first and then examined through its descriptor, so the checks and the
    // read concern the same file even if the path is replaced meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ENOENT ? "there is no settings file" : "the settings file cannot be read";
        return std::nullopt;
    }
    struct stat status {};
    std::string text;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = "the settings file is no regular file";
    } else if (status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Any group or other bit refuses the file: mode 640 leaves 040 after the mask, while 600
        // and 400 leave 0.
        reason = "the settings file must be the user's own and closed to group and others (mode 600)";
    } else if (status.st_size > kMaxFileSize) {
        reason = "the settings file is larger than 64 KiB";
    } else {
        text.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        while (done < text.size()) {
            // One read may return less than was asked for, so the loop goes on until the buffer is
            // full. An interrupted read is repeated; an error or an early end, as when the file
            // shrinks after fstat, leaves done short and is refused below.
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done != text.size()) reason = "the settings file cannot be read";
    }
    ::close(fd);
    // An empty reason is the mark of success here, so the caller has to pass the string in empty.
    if (!reason.empty()) return std::nullopt;
    return text;
}

// The settings of `text`, or none with the reason naming the refused setting.
std::optional<CommunitySettings> parseSettings(const std::string& text, std::string& reason) {
    JsonObjectReader reader = JsonObjectReader::fromText(text);
    CommunitySettings settings;
    std::string serviceBase, avatarBase, graphBase;
    reader.text("serviceBaseAddress", serviceBase);
    reader.text("passwordKey", settings.passwordKey);
    reader.text("passwordVector", settings.passwordVector);
    reader.text("passcrypteSalt", settings.passcrypteSalt);
    reader.text("externalSignInPassword", settings.externalSignInPassword);
    reader.text("platformAccountMailDomain", settings.platformAccountMailDomain);
    reader.text("socialNetworkMailDomain", settings.socialNetworkMailDomain);
    reader.text("avatarBaseAddress", avatarBase);
    reader.text("graphServiceBaseAddress", graphBase);
    // One test after all the reads covers them together. The rules below run only on a record that
    // was read without error.
    if (!reader.ok()) {
        reason = reader.error();
        return std::nullopt;
    }

    // Writes to out only when the address passes, so a refused one never reaches the settings.
    const auto secure = [](const std::string& value, const std::string& ending, Address& out) {
        std::optional<Address> address = Address::fromText(value);
        if (!address || !isSecureAddress(*address, ending)) return false;
        out = std::move(*address);
        return true;
    };
    struct Check {
        const char* setting;
        const char* rule;
        std::function<bool()> holds;
    };
    // The three address rules also store the parsed address, so running this table is what fills
    // those fields; a rule left out would leave its address unset. The lambdas refer to this
    // function's locals and must not outlive it.
    const Check checks[] = {
        {"serviceBaseAddress", "must be an https address with a host, ending in \"/\"",
         [&] { return secure(serviceBase, "/", settings.serviceBaseAddress); }},
        {"passwordKey", "must be 32 printable ASCII characters",
         [&] { return isPrintableAscii(settings.passwordKey, 32); }},
        {"passwordVector", "must be 16 printable ASCII characters",
         [&] { return isPrintableAscii(settings.passwordVector, 16); }},
        {"passcrypteSalt", "must be 20 characters",
         [&] { return characterCount(settings.passcrypteSalt) == std::optional<size_t>(20); }},
        {"externalSignInPassword", "must be 3 characters",
         [&] { return characterCount(settings.externalSignInPassword) == std::optional<size_t>(3); }},
        {"platformAccountMailDomain", "must be a host name",
         [&] { return isHostName(settings.platformAccountMailDomain); }},
        {"socialNetworkMailDomain", "must be a host name",
         [&] { return isHostName(settings.socialNetworkMailDomain); }},
        {"avatarBaseAddress", "must be an https address with a host, ending in \"VMRA_avatars/\"",
         [&] { return secure(avatarBase, "VMRA_avatars/", settings.avatarBaseAddress); }},
        {"graphServiceBaseAddress", "must be an https address with a host",
         [&] { return secure(graphBase, "", settings.graphServiceBaseAddress); }},
    };
    // Stops at the first broken rule in table order, so a file with several mistakes reports one
    // at a time. The reason is built from the name and the rule, not the value.
    for (const Check& check : checks) {
        if (!check.holds()) {
            reason = std::string(check.setting) + " " + check.rule;
            return std::nullopt;
        }
    }
    return settings;
}

} // namespace

std::string CommunitySettings::defaultPath() {
    // An empty result means that the variable gives no usable path, and the next choice is tried.
    // With XDG_CONFIG_HOME set to "/cfg" the result is "/cfg/velmora/community.json".
    const std::string chosen = platform::LinuxStorageRoots::absoluteFromEnvironment(kPathVariable);
    if (!chosen.empty()) return chosen;
    std::string root = platform::LinuxStorageRoots::absoluteFromEnvironment("XDG_CONFIG_HOME");
    if (root.empty()) root = platform::LinuxStorageRoots::homePath() + "/.config";
    return root + "/velmora/community.json";
}

LoadedCommunitySettings LoadedCommunitySettings::load(const std::string& path) {
    LoadedCommunitySettings loaded;
    std::string reason;
    if (std::optional<std::string> text = readOwnFile(path, reason))
        loaded.settings = parseSettings(*text, reason);
    if (!loaded.settings) {
        VMR_LOG_ERROR("community service not configured: %s (%s)", reason.c_str(), path.c_str());
        loaded.failure = "URL is not valid: community service not configured (" + path + ")";
    }
    return loaded;
}

const LoadedCommunitySettings& LoadedCommunitySettings::current() {
    // The first call does the loading and a refusal is kept too, so a file corrected later takes
    // effect only after a restart. The reference stays valid for callers to hold.
    static const LoadedCommunitySettings kLoaded = load(CommunitySettings::defaultPath());
    return kLoaded;
}

} // namespace community
