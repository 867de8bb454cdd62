#pragma once
// What the platform facade asks of the user interface, answered with the application's
// own screens: an alert on the top-most screen of the main window, the loading banner,
// links handed to the desktop, the image and document pickers (toolkit::FilePicker), the
// share sheet and the desktop mail client. Linux has no contacts: a contact pick ends at
// once with none.
//
// Picked files reach the core as private copies, never the user's own files (the core
// may delete what it is given): an image is decoded from its copy and handed to
// DeviceServices::imagePicked, which writes its own; each ".vmra" document goes, in the
// order picked, to the core's import while its copy exists. The file dialog, the share
// sheet and the mail composer are Qt's and the desktop's unless set (tests set fakes;
// not owned).
//
// Links: only http, https and mailto addresses reach the desktop. An address from the
// core with another scheme (a local file, a launcher, a script) is refused with a
// WARNING, so that it can never open a file or start a program.
//
// Registered with the facade by the core factory as soon as the facade exists, and
// unregistered before it goes; owned by the factory. Main thread.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "Platform/HeadlessUiServices.h"
#include "Platform/UiServices.h"

namespace toolkit {
class FileDialog;
class MailComposer;
class ShareSheet;
} // namespace toolkit

namespace shell {

class QtUiServices : public platform::UiServices {
public:
    // The loading popup's banner: over a clear overlay, this far above the bottom inset.
    static constexpr double kLoadingPopupOffset = 25;

    // What hands an address to the desktop (QDesktopServices::openUrl unless replaced,
    // which tests do to see what would have been opened).
    using Opener = std::function<bool(const QUrl& url)>;

    QtUiServices();
    ~QtUiServices() override;
    QtUiServices(const QtUiServices&) = delete;
    QtUiServices& operator=(const QtUiServices&) = delete;

    void showPopup(const std::string& title, const std::string& message) override;
    void showLoadingPopup(const std::string& text) override;
    void hideLoadingPopup() override;
    void openURL(const std::string& url) override;

    void pickImage() override;
    void shareFiles(const std::vector<std::string>& entries, int kind) override;
    bool canSendMail() override;
    void composeMail(const std::string& emlPath) override;
    void pickDocuments(DocumentsPicked picked) override;
    void pickContact() override;

    // Whether the desktop may be handed `url`: a well-formed http or https address with a
    // host, or a mailto address.
    static bool isOpenable(const QUrl& url);

    void setOpener(Opener opener);

    // The extension of the project documents the picker offers.
    static constexpr const char* kDocumentExtension = "vmra";
    // A picked image larger than this is refused rather than read.
    static constexpr qint64 kMaxPickedImageBytes = qint64(64) << 20;

    // Not owned; null returns to Qt's dialog, the action sheet and the desktop's client.
    void setFileDialog(toolkit::FileDialog* dialog);
    void setShareSheet(toolkit::ShareSheet* sheet);
    void setMailComposer(toolkit::MailComposer* composer);

    // Where the requests made before the window shows went.
    platform::HeadlessUiServices& headless() { return headless_; }

private:
    toolkit::FileDialog& fileDialog();
    toolkit::ShareSheet& shareSheet();
    toolkit::MailComposer& mailComposer();

    platform::HeadlessUiServices headless_;
    Opener opener_;
    // Guards the pickers' and the sheet's answers: they end with the services.
    std::unique_ptr<QObject> guard_;
    toolkit::FileDialog* dialog_ = nullptr;
    toolkit::ShareSheet* sheet_ = nullptr;
    toolkit::MailComposer* composer_ = nullptr;
    std::unique_ptr<toolkit::FileDialog> ownDialog_;
    std::unique_ptr<toolkit::ShareSheet> ownSheet_;
    std::unique_ptr<toolkit::MailComposer> ownComposer_;
};

} // namespace shell
