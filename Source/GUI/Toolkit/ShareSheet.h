#pragma once
// The share sheet: what the user shares (files, images, links) and what they can do with
// it. The activities offered follow the items: "Save a copy…" and "Open with the default
// application" for files ("Save a copy…" for images too), "Copy link" and "Open in the
// browser" for http and https links (other links are never opened), then the caller's own
// activities (an identifier, a title, a symbol and what to run).
//
// share() shows the choices near an anchor and calls its completion exactly once: with
// the activity performed, with the error of one that failed, or not completed when the
// user dismissed the sheet. How the choices are shown is the subclass's: ActionSheetShareSheet
// (an action sheet in the window), FakeShareSheet (the tests and samples choose).
// Saving asks a FileDialog (not owned) where. Main thread.

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <functional>

namespace toolkit {

class FileDialog;

struct ShareItem {
    enum class Kind { File, Image, Link };
    Kind kind = Kind::File;
    QString path; // a file
    QImage image; // an image
    QUrl url;     // a link

    static ShareItem file(const QString& path) { return {Kind::File, path, {}, {}}; }
    static ShareItem picture(const QImage& image) { return {Kind::Image, {}, image, {}}; }
    static ShareItem link(const QUrl& url) { return {Kind::Link, {}, {}, url}; }
};

struct ShareActivity {
    QString identifier;
    QString title;
    QString symbol; // a symbol's name, for the sheets that draw one
    // Runs the activity on the items; the built-in ones answer an error text or "".
    std::function<QString(const QList<ShareItem>&)> perform;
};

struct ShareRequest {
    QList<ShareItem> items;
    QPointer<QWidget> anchor;        // the sheet opens next to it; the window's centre without
    QRect anchorRect;                // in the anchor; all of it when empty
    QList<ShareActivity> activities; // the caller's own, after the built-in ones
};

struct ShareResult {
    bool completed = false;
    QString activity; // the identifier chosen; "" when dismissed
    QString error;    // why the chosen activity failed
};

class ShareSheet : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSaveCopy = "toolkit.share.saveCopy";
    static constexpr const char* kOpenDefault = "toolkit.share.openDefault";
    static constexpr const char* kCopyLink = "toolkit.share.copyLink";
    static constexpr const char* kOpenBrowser = "toolkit.share.openBrowser";

    using Completion = std::function<void(const ShareResult& result)>;

    explicit ShareSheet(FileDialog& saveDialog, QObject* parent = nullptr);

    void share(const ShareRequest& request, Completion completion);
    // The activities the request offers, in their order.
    QList<ShareActivity> activitiesFor(const ShareRequest& request);

    // Whether a link may leave the application: http and https only.
    static bool isOpenableLink(const QUrl& url);

protected:
    using Chosen = std::function<void(const QString& identifier)>; // "" when dismissed
    // Shows `offered`; calls `chosen` once.
    virtual void choose(const ShareRequest& request, const QList<ShareActivity>& offered, Chosen chosen) = 0;
    // The desktop's hand-offs.
    virtual bool openUrl(const QUrl& url);
    virtual void setClipboardText(const QString& text);

private:
    void saveCopy(const QList<ShareItem>& items, QWidget* parent,
                  std::function<void(bool saved, const QString& error)> done);

    FileDialog& saveDialog_;
};

} // namespace toolkit
