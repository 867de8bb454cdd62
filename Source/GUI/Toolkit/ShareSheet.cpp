/*
 * Works out which activities suit the shared items, lets choose() pick one and reports a single
 * ShareResult to the caller. Most activities run at once through their perform function and return
 * an error text, empty for success. Saving a copy goes through saveCopy() instead, because its
 * result arrives only when the file dialog answers. The callbacks carry their own copies of the
 * items, so they do not depend on the request staying alive.
 */
#include "GUI/Toolkit/ShareSheet.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

constexpr TextKey kSaveCopyText{"TOOLKIT_SHARE_SAVE_COPY"};
constexpr TextKey kOpenDefaultText{"TOOLKIT_SHARE_OPEN_DEFAULT"};
constexpr TextKey kCopyLinkText{"TOOLKIT_SHARE_COPY_LINK"};
constexpr TextKey kOpenBrowserText{"TOOLKIT_SHARE_OPEN_BROWSER"};

bool has(const QList<ShareItem>& items, ShareItem::Kind kind) {
    for (const ShareItem& item : items)
        if (item.kind == kind) return true;
    return false;
}

QList<QUrl> openableLinks(const QList<ShareItem>& items) {
    QList<QUrl> links;
    for (const ShareItem& item : items)
        if (item.kind == ShareItem::Kind::Link && ShareSheet::isOpenableLink(item.url)) links << item.url;
    return links;
}

// The bytes a saved copy holds: the file's, or the image as PNG.
bool bytesOf(const ShareItem& item, QByteArray& bytes) {
    // The buffer writes straight into the caller's bytes. False means that the image could not be
    // encoded or the file could not be opened.
    if (item.kind == ShareItem::Kind::Image) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return item.image.save(&buffer, "PNG");
    }
    QFile file(item.path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return true;
}

QString nameOf(const ShareItem& item, int index) {
    // The number is the item's place among all those saved, not among the images: an image after
    // two files becomes "Image 3.png".
    if (item.kind == ShareItem::Kind::Image) return QStringLiteral("Image %1.png").arg(index + 1);
    return QFileInfo(item.path).fileName();
}

} // namespace

// The dialog is used by reference, not owned, so it must outlive the sheet.
ShareSheet::ShareSheet(FileDialog& saveDialog, QObject* parent) : QObject(parent), saveDialog_(saveDialog) {}

// Only web links with a host pass, so a file: URL or an application's own scheme is neither copied
// nor opened as a link.
bool ShareSheet::isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

bool ShareSheet::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void ShareSheet::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

// Built-in activities come first, each offered only if some item suits it. Saving has no perform
// function, since share() handles it by its identifier.
QList<ShareActivity> ShareSheet::activitiesFor(const ShareRequest& request) {
    QList<ShareActivity> offered;
    const QList<ShareItem>& items = request.items;
    const bool files = has(items, ShareItem::Kind::File);
    const QList<QUrl> links = openableLinks(items);
    if (files || has(items, ShareItem::Kind::Image))
        offered << ShareActivity{QString::fromLatin1(kSaveCopy),
                                 Texts::get(kSaveCopyText),
                                 QStringLiteral("square.and.arrow.down"),
                                 {}};
    if (files)
        offered << ShareActivity{
            QString::fromLatin1(kOpenDefault), Texts::get(kOpenDefaultText),
            QStringLiteral("arrow.up.forward.app"), [this](const QList<ShareItem>& shared) {
                // Links and images are passed over, and the first file that fails to open ends the
                // loop, so later files are not tried.
                for (const ShareItem& item : shared)
                    if (item.kind == ShareItem::Kind::File && !openUrl(QUrl::fromLocalFile(item.path)))
                        return QStringLiteral("no application opened %1")
                            .arg(QFileInfo(item.path).fileName());
                return QString();
            }};
    if (!links.isEmpty()) {
        offered << ShareActivity{QString::fromLatin1(kCopyLink), Texts::get(kCopyLinkText),
                                 QStringLiteral("link"), [this, links](const QList<ShareItem>&) {
                                     QStringList texts;
                                     // Several links are copied one to a line, each fully encoded.
                                     for (const QUrl& link : links)
                                         texts << link.toString(QUrl::FullyEncoded);
                                     setClipboardText(texts.join(QLatin1Char('\n')));
                                     return QString();
                                 }};
        offered << ShareActivity{QString::fromLatin1(kOpenBrowser), Texts::get(kOpenBrowserText),
                                 QStringLiteral("safari"), [this, links](const QList<ShareItem>&) {
                                     for (const QUrl& link : links)
                                         if (!openUrl(link))
                                             return QStringLiteral("the browser did not open the link");
                                     return QString();
                                 }};
    }
    // The caller's activities come last. share() takes the first match, so one that reuses a
    // built-in identifier is not reached while that built-in is offered.
    offered << request.activities;
    return offered;
}

void ShareSheet::share(const ShareRequest& request, Completion completion) {
    const QList<ShareActivity> offered = activitiesFor(request);
    // Every copy of finish shares this one completion. It is moved out and emptied before the
    // call, so a second finish, even from inside the completion, does nothing; an empty completion
    // is simply skipped.
    auto once = std::make_shared<Completion>(std::move(completion));
    auto finish = [once](const ShareResult& result) {
        if (!*once) return;
        Completion call = std::move(*once);
        *once = nullptr;
        call(result);
    };
    const QList<ShareItem> items = request.items;
    QPointer<QWidget> anchor = request.anchor;
    // The built-in activities call back into the sheet, so the answer is checked against this
    // pointer first; if the sheet has gone, the share ends with an empty result.
    QPointer<ShareSheet> self(this);
    choose(request, offered, [self, offered, items, anchor, finish](const QString& identifier) {
        if (identifier.isEmpty() || !self) return finish(ShareResult{});
        for (const ShareActivity& activity : offered) {
            if (activity.identifier != identifier) continue;
            if (identifier == QLatin1String(kSaveCopy)) {
                // The save dialog cancelled: not completed, and no error either.
                self->saveCopy(items, anchor, [identifier, finish](bool saved, const QString& error) {
                    finish(ShareResult{saved, identifier, error});
                });
                return;
            }
            // An activity without a perform function counts as completed, since its error stays
            // empty.
            const QString error = activity.perform ? activity.perform(items) : QString();
            if (!error.isEmpty())
                VMR_LOG_WARNING("Share: %s failed: %s", identifier.toUtf8().constData(),
                                error.toUtf8().constData());
            return finish(ShareResult{error.isEmpty(), identifier, error});
        }
        finish(ShareResult{}); // not an activity offered
    });
}

void ShareSheet::saveCopy(const QList<ShareItem>& items, QWidget* parent,
                          std::function<void(bool saved, const QString& error)> done) {
    // Links have no content to save and are left out. The number that remains decides the dialog:
    // one item asks for a file name, several ask for a folder.
    QList<ShareItem> saved;
    for (const ShareItem& item : items)
        if (item.kind != ShareItem::Kind::Link) saved << item;
    FileDialog::Request request;
    request.title = Texts::get(kSaveCopyText);
    if (saved.size() == 1) {
        request.mode = FileDialog::Mode::SaveFile;
        request.suggestedName = nameOf(saved[0], 0);
    } else {
        request.mode = FileDialog::Mode::ChooseFolder;
    }
    // Captures the items and done but not the sheet, so the dialog's answer does not need the
    // sheet to be alive. Each path calls done once.
    saveDialog_.open(parent, request, [saved, done = std::move(done)](const QStringList& chosen) {
        // An empty list means the user cancelled, reported as not saved with no error text.
        if (chosen.isEmpty()) return done(false, {});
        // Items are saved in order and the first failure ends the loop, with the copies already
        // written left in place. Two shared files both named a.txt fail at the second, which finds
        // the first one's copy there.
        for (int i = 0; i < saved.size(); ++i) {
            // One file: where the user said (the dialog asked before replacing); several:
            // by their names in the folder chosen, none replacing a file there.
            const QString target =
                saved.size() == 1 ? chosen[0] : chosen[0] + QLatin1Char('/') + nameOf(saved[i], i);
            if (saved.size() > 1 && QFile::exists(target))
                return done(false, QStringLiteral("%1 exists already").arg(QFileInfo(target).fileName()));
            // Each item is read whole into memory before anything is written, so an item that
            // cannot be read leaves its target untouched.
            QByteArray bytes;
            if (!bytesOf(saved[i], bytes) ||
                !platform::AtomicFileWriter::write(
                    target.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())), 0644))
                return done(false, QStringLiteral("%1 could not be saved").arg(QFileInfo(target).fileName()));
        }
        done(true, {});
    });
}

} // namespace toolkit
