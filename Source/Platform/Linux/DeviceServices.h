#pragma once
// The device services of the Linux desktop, owned by the platform facade: mail with
// attachments (a draft .eml handed to the desktop mail client), sharing screenshots,
// the image and document pickers' results, contacts, screen recording, the safe-area
// margins and the device events (low memory, pencil, cloud account).
//
// Whatever needs a window goes to the facade's UiServices (the user interface opens the
// pickers, the share sheet and the mail client); whatever the application core must
// hear goes up through ApplicationHooks, which the core registers at start-up (until
// then HeadlessApplicationHooks records the calls). Linux has no contacts database and
// no screen recorder: both are reported as unavailable.
//
// Settings: VELMORA_SUPPORT_EMAIL, the support team's address (no default: without it
// no mail counts as a support mail). Main thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ApplicationHooks.h"
#include "Utilities/BasicProperty.h"

namespace platform {

class Image;
class MailMessage;
class PlatformSpecifications;

// One postal address of a contact.
struct PostalAddress {
    std::string street;
    std::string city;
    std::string state;
    std::string postalCode;
    std::string country;
    std::string isoCountryCode;
    std::string subLocality;
};

// A contact as a contact picker gives it. An empty optional is a field that the source
// does not offer; an offered field may still be empty.
struct ContactRecord {
    std::optional<std::string> familyName;
    std::optional<std::string> givenName;
    std::optional<std::vector<std::string>> emailAddresses;
    std::optional<std::vector<PostalAddress>> postalAddresses;
    std::optional<std::vector<std::string>> phoneNumbers;
};

class DeviceServices {
public:
    static constexpr const char* kSupportEmailVariable = "VELMORA_SUPPORT_EMAIL";
    // Folder of the mail drafts, under the private temporary folder.
    static constexpr const char* kMailFolder = "Mail";
    // Attachments above this size are refused (logged) rather than read into memory.
    static constexpr size_t kMaxAttachmentBytes = size_t(64) << 20;
    static constexpr const char* kV2ProjectsAttachment = "v2-projects.data";

    explicit DeviceServices(PlatformSpecifications& owner);
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // ---- Registration ----
    // The core's hooks; null returns to the headless recorder. Not owned.
    void setApplicationHooks(ApplicationHooks* hooks);
    ApplicationHooks& getApplicationHooks();
    // What a change of the cloud account runs (the cloud service checks the account).
    void setCloudAccountCheck(std::function<void()> check);
    // The wall clock of file names and dates; tests set a fixed time.
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    void setWallClock(WallClock clock);

    // ---- Mail ----
    // A draft with the subject, the recipients, the body and the attachments of `paths`,
    // written under <temporary>/Mail (0600) and handed to the mail client. When no mail
    // client is available: one pop-up (the product name and "MAIL_ERROR_NOT_CONFIGURED")
    // and nothing else. When a recipient is the support address, the body is replaced by
    // systemInformation(); when the first one is, the previous generation's project
    // collection is attached as "v2-projects.data". A path that is missing is skipped; a
    // folder gives its files, not its sub-folders'; only names with a type of
    // mimeTypeForName are attached, under their last path component. True when the
    // draft reached the mail client.
    bool sendAttachedFileByMail(const std::string& subject, const std::vector<std::string>& recipients,
                                const std::string& body, const std::vector<std::string>& paths);
    // The text of a support mail: the device model, the OS, the locale, the edition, the
    // version name and code, and the date.
    std::string systemInformation();
    // The support address setting, "" when unset.
    static std::string supportAddress();
    // "image/png", "image/jpeg", "application/pdf" or "application/octet-stream" for a
    // name containing ".png", ".jpg", ".pdf" or ".vmra" (first match in that order); ""
    // for a file that is not attached.
    static std::string mimeTypeForName(const std::string& name);
    // PRETTY_NAME of an os-release file, else NAME and VERSION, else the kernel's name
    // and release.
    static std::string osDescription(const std::string& osReleasePath);

    // ---- Sharing ----
    // Shares the screenshots at `path` (file paths, kind 1): the entries of a folder
    // whose names contain ".png" or ".jpg", in name order, or the file itself when its
    // name does. Nothing for a missing path or nothing to share.
    void sendScreenshots(const std::string& path);

    // ---- Pickers ----
    // Writes the image as PNG into the caches folder ("yyyyMMdd-Hms-zzz.png": local date,
    // unpadded hour, minute and second, zone abbreviation) and hands its path to the core.
    // An image that cannot be written is logged and reaches the core as a cancel ("").
    void imagePicked(const Image& image);
    void imagePickCancelled();
    // Lets the user pick project documents and hands each, in order, to the core's import
    // when the picker answers.
    void showImportView();
    // The picked image's file name for the local time `time`.
    static std::string pickedImageName(std::chrono::system_clock::time_point time);

    // ---- Contacts ----
    bool isDeviceContactsAvailable() const { return false; }
    // Asks the user interface for a contact (it answers through contactPicked).
    void accessDeviceContacts();
    void contactPicked(const ContactRecord& contact);
    // One group of keys per offered field; "" for an offered but empty field.
    static ContactMap contactMap(const ContactRecord& contact);

    // ---- Screen recording (unavailable) ----
    bool isVideoRecordingAvailable() const { return false; }
    void startScreenRecording();
    // Tells the core that recording is off.
    void stopScreenRecording();

    // ---- Device events ----
    // Margins 1 and 3 take the left inset, 2 and 4 the right one, in points (0 on a
    // desktop window). Each margin notifies its dependants only when it changes.
    void updateSafeMargins(float left, float right);
    void memoryWarning();
    void pencilDoubleTap();
    void cloudAccountChanged();

    // Change member of the margins (nothing to do).
    void emptySlot() {}
    utilities::BasicProperty<float, DeviceServices, &DeviceServices::emptySlot> safeMargin1{this, 0.f};
    utilities::BasicProperty<float, DeviceServices, &DeviceServices::emptySlot> safeMargin2{this, 0.f};
    utilities::BasicProperty<float, DeviceServices, &DeviceServices::emptySlot> safeMargin3{this, 0.f};
    utilities::BasicProperty<float, DeviceServices, &DeviceServices::emptySlot> safeMargin4{this, 0.f};

private:
    bool isSupportAddress(const std::string& recipient) const;
    void attachPath(MailMessage& message, const std::string& path) const;
    void attachFile(MailMessage& message, const std::string& path) const;
    void attachV2Projects(MailMessage& message);
    std::string mailDraftPath();
    std::chrono::system_clock::time_point now() const;

    PlatformSpecifications& owner_;
    HeadlessApplicationHooks headlessHooks_;
    ApplicationHooks* hooks_ = nullptr;
    std::function<void()> cloudAccountCheck_;
    WallClock wallClock_;
};

} // namespace platform
