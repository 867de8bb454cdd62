/*
 * Builds mail drafts, screenshot lists, picked images and contact maps, and passes them on: what
 * needs a window goes through the owner's UiServices or the owner itself, and what the core must
 * hear goes through the registered hooks. Mail takes the longest path: a MailMessage is filled
 * from the text and the paths, written as a draft, and only the draft's path is handed over.
 * Picker answers return through imagePicked, imagePickCancelled and contactPicked, or through the
 * callback given in showImportView. The hooks, the clock and the account check are shared state
 * that setters may replace at any time, so methods fetch them at the time of use.
 */
#include "Platform/Linux/DeviceServices.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "Platform/AtomicFileWriter.h"
#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"
#include "Platform/Linux/LinuxLocale.h"
#include "Platform/Logger.h"
#include "Platform/MailMessage.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/PrivateFolder.h"
#include "Platform/UiServices.h"
#include "Platform/UserDefaults.h"
#include "Utilities/UuidHelper.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEdition = "Tervane";
// An os-release file is a few hundred bytes; anything past this is not read.
constexpr size_t kMaxOsReleaseBytes = 64 * 1024;

// Only A to Z change, whatever the C locale says, and the bytes of UTF-8 sequences pass through
// untouched. isSupportAddress uses this to ignore ASCII case.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string trimmed(const std::string& text) {
    // Text made only of blanks must leave here: npos as the start of substr would throw.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // The last kept position is inclusive, hence the + 1 below: " ab " gives first 1 and last 2,
    // so a length of 2.
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The one place that turns an image into PNG bytes.
bool encodePicked(const Image& image, std::string& out) {
    std::vector<uint8_t> bytes;
    // The null test comes first so that the encoder is not asked to handle a null image. `out`
    // changes only on success.
    if (image.isNull() || !ImageEncoder::encodePng(image, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Reads a regular file of at most `limit` bytes. Anything else (a folder, a pipe, a
// device, a file too large) is refused with the reason in `why`. Opened without
// blocking, so that a pipe in the list cannot stall the caller.
bool readRegularFile(const std::string& path, size_t limit, std::string& out, std::string& why) {
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, and O_NOCTTY keeps a
    // terminal in the list from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat status {};
    // The checks use the open descriptor, not the path, so the type and size belong to the very
    // file that is read below, even if the path is replaced in between.
    bool ok = ::fstat(fd, &status) == 0;
    if (!ok) why = std::strerror(errno);
    if (ok && !S_ISREG(status.st_mode)) {
        ok = false;
        why = "not a regular file";
    }
    if (ok && static_cast<uint64_t>(status.st_size) > limit) {
        ok = false;
        why = "larger than " + std::to_string(limit >> 20) + " MiB";
    }
    std::string bytes;
    if (ok) {
        bytes.reserve(static_cast<size_t>(status.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any data arrived, so nothing is lost by trying
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                why = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            // The size from fstat is not enough: the file may grow while it is read, and files
            // under /proc report 0. Testing before the append keeps `bytes` within the limit; a
            // file of exactly `limit` bytes still passes.
            if (bytes.size() + static_cast<size_t>(n) > limit) {
                ok = false;
                why = "larger than " + std::to_string(limit >> 20) + " MiB";
                break;
            }
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // The caller's string is left alone on failure, so a partial read never gets out.
    if (ok) out = std::move(bytes);
    return ok;
}

// The names in a folder, sorted by bytes so that the order does not depend on the file
// system.
std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep this from throwing on file system errors. A missing folder gives
    // an empty list, and an error midway ends the loop with the names read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Links are followed, and a path that cannot be examined counts as not regular.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The match may be anywhere in the name and is case-sensitive: "shot.png.bak" counts, "SHOT.PNG"
// does not.
bool containsImageSuffix(const std::string& name) {
    return name.find(".png") != std::string::npos || name.find(".jpg") != std::string::npos;
}

// The locale's identifier as "language_TERRITORY", without codeset and modifier.
std::string localeIdentifier() {
    std::string locale = LinuxLocale::fromEnvironment("LC_MESSAGES");
    // Whichever mark comes first ends the identifier: "fr_FR.UTF-8@euro" becomes "fr_FR". A name
    // with neither, such as "C", is kept whole.
    const size_t end = locale.find_first_of(".@");
    if (end != std::string::npos) locale.resize(end);
    return locale;
}

// "2024-03-05 09:05:07 +0000".
std::string utcDateText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2 and is
    // printed as 2024-03.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d +0000", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The value of an os-release line, without its quotes and escapes.
std::string osReleaseValue(std::string value) {
    value = trimmed(value);
    // Quotes go only as a matching pair. The length test keeps a lone quote, which is its own
    // front and back, from being taken for a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

} // namespace

// The owner is kept by reference, so it must outlive this object.
DeviceServices::DeviceServices(PlatformSpecifications& owner) : owner_(owner) {}

DeviceServices::~DeviceServices() = default;

// ---- Registration ----

void DeviceServices::setApplicationHooks(ApplicationHooks* hooks) {
    hooks_ = hooks;
}

ApplicationHooks& DeviceServices::getApplicationHooks() {
    // The fallback is a member, so callers get a usable reference before registration and after a
    // null one, and need no test of their own.
    return hooks_ ? *hooks_ : static_cast<ApplicationHooks&>(headlessHooks_);
}

void DeviceServices::setCloudAccountCheck(std::function<void()> check) {
    cloudAccountCheck_ = std::move(check);
}

// An empty function brings back the system clock, see now().
void DeviceServices::setWallClock(WallClock clock) {
    wallClock_ = std::move(clock);
}

// Mail dates, picked image names and the fallback draft name all take their time from here, so one
// fixed clock governs them together.
std::chrono::system_clock::time_point DeviceServices::now() const {
    return wallClock_ ? wallClock_() : std::chrono::system_clock::now();
}

// ---- Mail ----

std::string DeviceServices::supportAddress() {
    const char* address = std::getenv(kSupportEmailVariable);
    // The variable is read again on each call. Line breaks are dealt with before trimming because
    // trimmed() knows only spaces and tabs, and a break at the end would shield the blanks before
    // it.
    return address ? trimmed(MailMessage::withoutLineBreaks(address)) : std::string();
}

bool DeviceServices::isSupportAddress(const std::string& recipient) const {
    const std::string support = supportAddress();
    // Without the empty test, a blank recipient would equal an unset support address and the mail
    // would be treated as a support mail.
    return !support.empty() &&
           lowerAscii(trimmed(MailMessage::withoutLineBreaks(recipient))) == lowerAscii(support);
}

std::string DeviceServices::mimeTypeForName(const std::string& name) {
    // The order decides for a name with two suffixes: "plan.pdf.png" is image/png. Case matters,
    // so "PLAN.PDF" gives "" and is not attached.
    if (name.find(".png") != std::string::npos) return "image/png";
    if (name.find(".jpg") != std::string::npos) return "image/jpeg";
    if (name.find(".pdf") != std::string::npos) return "application/pdf";
    if (name.find(".vmra") != std::string::npos) return "application/octet-stream";
    return {};
}

std::string DeviceServices::osDescription(const std::string& osReleasePath) {
    std::string content, why;
    // The reason in `why` is not needed: an unreadable file simply falls through to uname below.
    if (readRegularFile(osReleasePath, kMaxOsReleaseBytes, content, why)) {
        std::string pretty, name, version;
        size_t start = 0;
        while (start < content.size()) {
            size_t end = content.find('\n', start);
            // The last line may lack a line break. Its end is then the end of the text, and
            // `start` moves one past it, which stops the loop.
            if (end == std::string::npos) end = content.size();
            const std::string line = content.substr(start, end - start);
            start = end + 1;
            // Only the first equals sign splits the line, so a value may contain more of them. A
            // commented-out "#NAME=x" has the key "#NAME" and matches nothing below.
            const size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = trimmed(line.substr(0, equals));
            const std::string value = osReleaseValue(line.substr(equals + 1));
            // A key given twice keeps its last value.
            if (key == "PRETTY_NAME") pretty = value;
            if (key == "NAME") name = value;
            if (key == "VERSION") version = value;
        }
        if (!pretty.empty()) return pretty;
        if (!name.empty()) return version.empty() ? name : name + " " + version;
    }
    struct utsname names {};
    if (::uname(&names) != 0) return "Linux";
    return std::string(names.sysname) + " " + names.release;
}

std::string DeviceServices::systemInformation() {
    const std::string lines[] = {
        "You can type a message here to describe your problem ( english or french ) : ",
        "",
        "",
        "",
        " \xEF\xA3\xBF System Informations \xEF\xA3\xBF",
        "",
        "Device model: " + owner_.getModelIdentifier(),
        "IOS version : " + osDescription("/etc/os-release"),
        "Device language : " + localeIdentifier(),
        "Velmora version : " + std::string(kEdition) + " - v" + owner_.getVersionName() + ":" +
            owner_.getVersionCode(),
        "Date : " + utcDateText(now()),
        "",
        "",
        "",
    };
    std::string text;
    // The break goes before each line but the first, so the three empty entries at the end leave
    // three line breaks after the date.
    for (size_t i = 0; i < std::size(lines); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

void DeviceServices::attachFile(MailMessage& message, const std::string& path) const {
    const std::string name = fs::path(path).filename().string();
    const std::string type = mimeTypeForName(name);
    // The name decides before the file is touched, so a file without a known type is neither
    // opened nor logged.
    if (type.empty()) return;
    std::string bytes, why;
    // A failure costs only this attachment; the mail goes on with the others.
    if (!readRegularFile(path, kMaxAttachmentBytes, bytes, why)) {
        VMR_LOG_ERROR("not attached to the mail: %s: %s", path.c_str(), why.c_str());
        return;
    }
    message.attachments.push_back({name, type, std::move(bytes)});
}

void DeviceServices::attachPath(MailMessage& message, const std::string& path) const {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return;
    if (!fs::is_directory(status)) {
        attachFile(message, path);
        return;
    }
    for (const std::string& name : sortedNames(path)) {
        const std::string entry = path + "/" + name;
        // A sub-folder is skipped even if it is named like an image. If the entry cannot be
        // examined, this test is false and attachFile decides.
        if (!fs::is_directory(entry, ec)) attachFile(message, entry);
    }
}

// The previous generation's project collection: the third element of "project_mgr", or
// of "project_mgr_backup" when the first gives none. An array too short to hold it
// counts as absent.
void DeviceServices::attachV2Projects(MailMessage& message) {
    const UserDefaults& defaults = owner_.getUserDefaults();
    for (const char* key : {"project_mgr", "project_mgr_backup"}) {
        const std::optional<DefaultsValue::Array> array = defaults.getArray(key);
        if (!array || array->size() < 3) continue;
        const DefaultsValue::Bytes* data = (*array)[2].as<DefaultsValue::Bytes>();
        // A null pointer moves on to the backup key. Bytes of length zero do count, and are
        // attached as an empty file.
        if (!data) continue;
        message.attachments.push_back(
            {kV2ProjectsAttachment, "application/octet-stream", std::string(data->begin(), data->end())});
        return;
    }
}

std::string DeviceServices::mailDraftPath() {
    // Each failure in this method returns "", which the caller takes as a draft that could not be
    // written.
    const std::string temporary = owner_.getTempPath();
    if (temporary.empty()) return {};
    const std::string folder = temporary + "/" + kMailFolder;
    if (!PrivateFolder::ensure(folder)) return {};
    std::string unique = utilities::UuidHelper::generate();
    // When no UUID is available, the clock's tick count takes its place in the name.
    if (unique.empty()) unique = std::to_string(now().time_since_epoch().count());
    return folder + "/message-" + unique + ".eml";
}

bool DeviceServices::sendAttachedFileByMail(const std::string& subject,
                                            const std::vector<std::string>& recipients,
                                            const std::string& body, const std::vector<std::string>& paths) {
    UiServices& ui = owner_.getUiServices();
    ApplicationHooks& hooks = getApplicationHooks();
    // This is tested before any file is read, so no draft is written when there is no client to
    // open it.
    if (!ui.canSendMail()) {
        owner_.showPopup(hooks.productName(), hooks.localize("MAIL_ERROR_NOT_CONFIGURED"));
        return false;
    }

    MailMessage message;
    message.subject = subject;
    message.recipients = recipients;
    message.body = body;
    // Any recipient may trigger the system information, but only the first one the project
    // collection below. With the support address second of two, the body is replaced and no
    // collection is added.
    const bool toSupport = std::any_of(recipients.begin(), recipients.end(),
                                       [this](const std::string& r) { return isSupportAddress(r); });
    if (toSupport) message.body = systemInformation();
    for (const std::string& path : paths) attachPath(message, path);
    // front() on an empty list is undefined, so the empty test must stay first.
    if (!recipients.empty() && isSupportAddress(recipients.front())) attachV2Projects(message);

    const std::string path = mailDraftPath();
    // The empty path is tested first, so writeDraft is not called without a target.
    if (path.empty() || !message.writeDraft(path)) {
        VMR_LOG_ERROR("the mail draft could not be written: %s", path.c_str());
        return false;
    }
    // The user interface receives only the path, so the draft must still exist after this returns;
    // nothing in this method removes it.
    ui.composeMail(path);
    return true;
}

// ---- Sharing ----

void DeviceServices::sendScreenshots(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return;
    std::vector<std::string> images;
    if (fs::is_directory(status)) {
        for (const std::string& name : sortedNames(path)) {
            const std::string entry = path + "/" + name;
            // The regular-file test keeps out sub-folders whose names contain an image suffix.
            if (containsImageSuffix(name) && isRegularFile(entry)) images.push_back(entry);
        }
    } else if (containsImageSuffix(fs::path(path).filename().string())) {
        images.push_back(path);
    }
    if (images.empty()) return;
    VMR_LOG_INFO("Export VMRA capture with iOS Sharing");
    owner_.shareFiles(images, 1);
}

// ---- Pickers ----

std::string DeviceServices::pickedImageName(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char zone[64] = {};
    std::strftime(zone, sizeof zone, "%Z", &local);
    char name[128];
    // The time is unpadded: 5 March 2024, 09:05:07 in zone CET gives "20240305-957-CET.png".
    std::snprintf(name, sizeof name, "%04d%02d%02d-%d%d%d-%s.png", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, zone);
    return name;
}

void DeviceServices::imagePicked(const Image& image) {
    const std::string folder = owner_.getCachesPath();
    const std::string path = folder + "/" + pickedImageName(now());
    std::string png;
    // The tests stop at the first failure. The folder must be tested before the write, since an
    // empty one leaves a path that starts at the root folder.
    if (folder.empty() || !encodePicked(image, png) || !AtomicFileWriter::write(path, png)) {
        VMR_LOG_ERROR("the picked image could not be written: %s", path.c_str());
        getApplicationHooks().filePicked("");
        return;
    }
    getApplicationHooks().filePicked(path);
}

void DeviceServices::imagePickCancelled() {
    // This is the same empty path that a failed write gives, so the core cannot tell the two
    // apart.
    getApplicationHooks().filePicked("");
}

void DeviceServices::showImportView() {
    // The hooks are looked up when the answer comes: the core may have registered since.
    owner_.getUiServices().pickDocuments([this](const std::vector<std::string>& documents) {
        // The callback holds this object by pointer, so it must still exist when the picker
        // answers. An empty list imports nothing.
        for (const std::string& document : documents) getApplicationHooks().importPickedProject(document);
    });
}

// ---- Contacts ----

void DeviceServices::accessDeviceContacts() {
    owner_.getUiServices().pickContact();
}

// A missing key means that the source does not offer the field, so each optional is tested before
// its keys are set. Of several e-mail addresses, postal addresses or phone numbers, only the first
// is used.
ContactMap DeviceServices::contactMap(const ContactRecord& contact) {
    ContactMap map;
    if (contact.familyName) map["Lastname"] = *contact.familyName;
    if (contact.givenName) map["Firstname"] = *contact.givenName;
    if (contact.emailAddresses)
        map["Email"] = contact.emailAddresses->empty() ? std::string() : contact.emailAddresses->front();
    if (contact.postalAddresses) {
        // An offered but empty list gives a blank address, so all seven keys below are still
        // present, each with "".
        const PostalAddress address =
            contact.postalAddresses->empty() ? PostalAddress{} : contact.postalAddresses->front();
        map["Street"] = address.street;
        map["City"] = address.city;
        map["State"] = address.state;
        map["PostalCode"] = address.postalCode;
        map["Country"] = address.country;
        map["ISOCountry"] = upperAscii(address.isoCountryCode);
        map["SubLocality"] = address.subLocality;
    }
    if (contact.phoneNumbers)
        map["Phone"] = contact.phoneNumbers->empty() ? std::string() : contact.phoneNumbers->front();
    return map;
}

void DeviceServices::contactPicked(const ContactRecord& contact) {
    getApplicationHooks().contactSelected(contactMap(contact));
}

// ---- Screen recording ----

void DeviceServices::startScreenRecording() {
    // No hook is called here: recording does not begin, so there is no change to report.
    VMR_LOG_INFO("Start Recording");
    VMR_LOG_INFO("Replay Kit not available");
}

void DeviceServices::stopScreenRecording() {
    VMR_LOG_INFO("Stop Recording");
    getApplicationHooks().screenRecordingChanged(false);
}

// ---- Device events ----

void DeviceServices::updateSafeMargins(float left, float right) {
    safeMargin1.set(left);
    safeMargin2.set(right);
    safeMargin3.set(left);
    safeMargin4.set(right);
}

void DeviceServices::memoryWarning() {
    VMR_LOG_INFO("applicationDidReceiveMemoryWarning");
    getApplicationHooks().memoryWarning();
}

void DeviceServices::pencilDoubleTap() {
    VMR_LOG_INFO("Pencil double tap detected");
}

void DeviceServices::cloudAccountChanged() {
    VMR_LOG_INFO("iCloudAccountAvailabilityChanged");
    // Calling an empty std::function would throw, and the check may not have been set.
    if (cloudAccountCheck_) cloudAccountCheck_();
}

} // namespace platform
