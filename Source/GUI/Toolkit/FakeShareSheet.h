#pragma once
// A share sheet that shows nothing: it records each request and the activities offered,
// and the test (or a sample) picks one or dismisses the sheet. What the activities hand
// to the desktop (links opened, clipboard text) is recorded instead of done. Main thread.

#include <QStringList>
#include <vector>

#include "GUI/Toolkit/ShareSheet.h"

namespace toolkit {

class FakeShareSheet : public ShareSheet {
    Q_OBJECT
public:
    struct Shown {
        ShareRequest request;
        QStringList offered; // the activities' identifiers
    };

    using ShareSheet::ShareSheet;

    // Performs the activity on the sheet shown last; false when no sheet is open or it
    // does not offer the activity.
    bool select(const QString& identifier);
    bool dismiss();
    bool isOpen() const { return static_cast<bool>(open_); }

    std::vector<Shown> shown;
    QList<QUrl> openedUrls;
    QStringList clipboard;
    bool openSucceeds = true;

protected:
    void choose(const ShareRequest& request, const QList<ShareActivity>& offered, Chosen chosen) override;
    bool openUrl(const QUrl& url) override;
    void setClipboardText(const QString& text) override;

private:
    Chosen open_;
};

} // namespace toolkit
