#include "GUI/AppShell/QtUiServices.h"

#include <QDesktopServices>
#include <QFile>
#include <utility>

#include "GUI/AppShell/Alerts.h"
#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/FilePicker.h"
#include "GUI/Toolkit/MailComposer.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ShareSheet.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Image.h"
#include "Platform/ImageDecoder.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace shell {

namespace ui_services_detail {

constexpr toolkit::TextKey kPopupButton{"ALERT_OK_BUTTON"};

// The screen on top of the main window: the last one presented, else its root.
toolkit::ViewController* topScreen() {
    // Looked up anew for each request, since the top screen changes as screens are presented and
    // dismissed; null without a main window.
    toolkit::Window* window = topWindow();
    return window ? window->presenter().topMost() : nullptr;
}

// The facade's device services; null before the facade exists (or on another platform).
platform::DeviceServices* deviceServices() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade ? facade->getDeviceServices() : nullptr;
}

// Where a picker opens its dialog: the top screen, else no parent.
QWidget* dialogParent() {
    return topScreen();
}

// The image in the staged copy at `path`, bounded; an empty image when it cannot be read.
platform::Image readPickedImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        VMR_LOG_WARNING("the picked image could not be opened");
        return {};
    }
    // The size is tested before reading, so a file over the limit is not loaded into memory. A
    // file of exactly the limit is accepted.
    if (file.size() > QtUiServices::kMaxPickedImageBytes) {
        VMR_LOG_WARNING("the picked image is larger than %lld bytes: refused",
                        static_cast<long long>(QtUiServices::kMaxPickedImageBytes));
        return {};
    }
    const QByteArray bytes = file.readAll();
    // A failed decoding shows as a width of 0 or less; the caller makes the same test, so the
    // image is returned either way.
    platform::Image image =
        platform::ImageDecoder::decodeRGBA(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    if (image.width() <= 0) VMR_LOG_WARNING("the picked file is not an image that can be read");
    return image;
}

} // namespace ui_services_detail

using namespace ui_services_detail;

// Addresses go to the desktop unless setOpener replaces the opener. guard_ is a bare QObject that
// belongs to this object and is handed to the pickers and the mail composer along with their
// callbacks.
QtUiServices::QtUiServices()
    : opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      guard_(std::make_unique<QObject>()) {}
QtUiServices::~QtUiServices() = default;

void QtUiServices::showPopup(const std::string& title, const std::string& message) {
    toolkit::ViewController* screen = topScreen();
    if (!screen) {
        // Before the window shows (or after it went) the message still reaches the log.
        headless_.showPopup(title, message);
        return;
    }
    showAlert(*screen, QString::fromStdString(title), QString::fromStdString(message),
              toolkit::Texts::get(kPopupButton));
}

void QtUiServices::showLoadingPopup(const std::string& text) {
    toolkit::ViewController* screen = topScreen();
    if (!screen) {
        headless_.showLoadingPopup(text);
        return;
    }
    // A second call replaces the banner shown (and its timer).
    showLoadingBanner(*screen, Qt::transparent, kLoadingPopupOffset, QString::fromStdString(text));
}

// Clears both places, because the loading text may have gone to the headless side before a window
// existed and the banner may have been shown since.
void QtUiServices::hideLoadingPopup() {
    hideLoadingBanner();
    headless_.loadingText.clear();
}

// A mailto address has no host, so its path, which names the recipient, must be filled instead;
// one with only a subject is refused. Web addresses need a host. Other schemes, such as file, are
// refused. QUrl keeps schemes in lower case, so "HTTPS" passes too.
bool QtUiServices::isOpenable(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void QtUiServices::openURL(const std::string& url) {
    // Strict parsing leaves a malformed address invalid instead of repairing it, and isOpenable
    // then refuses it.
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!isOpenable(address)) {
        // The address itself may carry a token: only its scheme is written.
        VMR_LOG_WARNING("refused to open an address of scheme \"%s\": only http, https and mailto are opened",
                        qPrintable(address.scheme()));
        return;
    }
    if (!opener_(address))
        VMR_LOG_WARNING("the desktop could not open an address of scheme \"%s\"",
                        qPrintable(address.scheme()));
}

// The opener must be callable, as openURL calls it without a test. It sees only addresses that
// isOpenable has let through.
void QtUiServices::setOpener(Opener opener) {
    opener_ = std::move(opener);
}

// The dialog is not taken over: it has to outlive its use here, and null goes back to the own one.
// The same holds for the share sheet and the mail composer below.
void QtUiServices::setFileDialog(toolkit::FileDialog* dialog) {
    dialog_ = dialog;
}

void QtUiServices::setShareSheet(toolkit::ShareSheet* sheet) {
    sheet_ = sheet;
}

void QtUiServices::setMailComposer(toolkit::MailComposer* composer) {
    composer_ = composer;
}

toolkit::FileDialog& QtUiServices::fileDialog() {
    if (dialog_) return *dialog_;
    if (!ownDialog_) ownDialog_ = std::make_unique<toolkit::QtFileDialog>();
    return *ownDialog_;
}

// The own sheet is given the dialog that is current when it is first made, and a later
// setFileDialog does not rebuild it. To share through another dialog, set that dialog before the
// first call.
toolkit::ShareSheet& QtUiServices::shareSheet() {
    if (sheet_) return *sheet_;
    if (!ownSheet_) ownSheet_ = std::make_unique<toolkit::ActionSheetShareSheet>(fileDialog());
    return *ownSheet_;
}

toolkit::MailComposer& QtUiServices::mailComposer() {
    if (composer_) return *composer_;
    if (!ownComposer_) ownComposer_ = std::make_unique<toolkit::DesktopMailComposer>();
    return *ownComposer_;
}

// Each outcome is answered once through the device services: an image that could be read as
// picked, and both an empty pick and an unreadable file as cancelled, so whoever asked is not left
// waiting.
void QtUiServices::pickImage() {
    toolkit::FileDialog::Request request;
    request.mode = toolkit::FileDialog::Mode::OpenFile;
    request.extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                          QStringLiteral("webp")};
    toolkit::FilePicker picker(fileDialog());
    picker.pick(dialogParent(), request, guard_.get(), [](toolkit::StagedFiles files) {
        // Fetched when the pick ends rather than when it starts, as the facade may have changed in
        // between.
        platform::DeviceServices* services = deviceServices();
        if (!services) return;
        if (files.isEmpty()) {
            services->imagePickCancelled();
            return;
        }
        const platform::Image image = readPickedImage(files.paths().first());
        if (image.width() <= 0) {
            services->imagePickCancelled();
            return;
        }
        services->imagePicked(image);
    });
}

// A `kind` of 0 makes every entry a link; any other value makes every entry a file path. With no
// entries, no sheet is opened.
void QtUiServices::shareFiles(const std::vector<std::string>& entries, int kind) {
    toolkit::ShareRequest request;
    for (const std::string& entry : entries) {
        const QString text = QString::fromStdString(entry);
        request.items.append(kind == 0 ? toolkit::ShareItem::link(QUrl(text, QUrl::StrictMode))
                                       : toolkit::ShareItem::file(text));
    }
    if (request.items.isEmpty()) return;
    // May be null when there is no window.
    request.anchor = topScreen();
    shareSheet().share(request, [](const toolkit::ShareResult& result) {
        if (!result.error.isEmpty()) VMR_LOG_WARNING("sharing failed: %s", qPrintable(result.error));
    });
}

bool QtUiServices::canSendMail() {
    return mailComposer().canSendMail();
}

void QtUiServices::composeMail(const std::string& emlPath) {
    // Only a failure is logged; the other results pass silently, and the caller is told of none.
    mailComposer().composeDraft(QString::fromStdString(emlPath), guard_.get(),
                                [](toolkit::MailComposer::Result result, const QString& error) {
                                    if (result == toolkit::MailComposer::Result::Failed)
                                        VMR_LOG_WARNING("the mail client did not take the draft: %s",
                                                        qPrintable(error));
                                });
}

// Allows several files, limited to the one document extension. The callback moves into the lambda,
// because the pick may end after this method has returned.
void QtUiServices::pickDocuments(DocumentsPicked picked) {
    toolkit::FileDialog::Request request;
    request.mode = toolkit::FileDialog::Mode::OpenFiles;
    request.extensions = {QString::fromLatin1(kDocumentExtension)};
    toolkit::FilePicker picker(fileDialog());
    picker.pick(dialogParent(), request, guard_.get(),
                [picked = std::move(picked)](toolkit::StagedFiles files) {
                    // An empty pick still calls `picked`, with an empty list. The list holds only
                    // path strings; `files` is let go when this callback returns.
                    std::vector<std::string> paths;
                    for (const QString& path : files.paths()) paths.push_back(path.toStdString());
                    // The copies live until the import has taken them.
                    if (picked) picked(paths);
                });
}

void QtUiServices::pickContact() {
    // No contacts database on Linux: the pick ends at once, with none.
    if (platform::DeviceServices* services = deviceServices()) services->contactPicked({});
}

} // namespace shell
