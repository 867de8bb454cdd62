/*
 * Puts share requests to two kinds of share sheet and checks which activities are offered, what a
 * chosen one does, and that a request completes once. Most tests use a fake sheet that records
 * what it showed, copied and opened, and that the test closes with select() or dismiss(); the last
 * test presses the buttons of an action sheet through the recorded alerts. Both sheets are built
 * on a fake save dialog that waits for the test to answer or cancel it. Completions gather in one
 * list per test, so an index into it is the position of the share() call.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <vector>

#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

using toolkit::ActionSheetShareSheet;
using toolkit::FakeFileDialog;
using toolkit::FakeShareSheet;
using toolkit::ShareActivity;
using toolkit::ShareItem;
using toolkit::ShareRequest;
using toolkit::ShareResult;
using toolkit::ShareSheet;

namespace {

class ShareSheetTest : public toolkit::testing::UiTestApp {
protected:
    // The completion appends instead of overwriting, so the list's size shows a completion that
    // came twice or not at all.
    ShareSheet::Completion record() {
        return [this](const ShareResult& result) { results.push_back(result); };
    }
    // The file is closed, and so flushed, when f leaves scope, which puts the bytes on disk before
    // a caller uses the path. The check is an EXPECT because ASSERT macros cannot be used in a
    // function that returns a value.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = environment().folder() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Held by the fixture so that it outlives the sheets, which the tests create as locals on top
    // of it.
    FakeFileDialog saveDialog;
    std::vector<ShareResult> results;
};

// Identifies the activity that the requests bring themselves, as opposed to the sheet's built-in
// ones; select() and the result name it by this string.
const QString kCommunityShare = QStringLiteral("org.velmora.app.communityShare");

} // namespace

TEST_F(ShareSheetTest, OffersTheActivitiesThatFitTheItems) {
    FakeShareSheet sheet(saveDialog);
    struct Case {
        const char* name;
        QList<ShareItem> items;
        QStringList offered;
    };
    const QString save = QString::fromLatin1(ShareSheet::kSaveCopy);
    const QString open = QString::fromLatin1(ShareSheet::kOpenDefault);
    const QString copy = QString::fromLatin1(ShareSheet::kCopyLink);
    const QString browser = QString::fromLatin1(ShareSheet::kOpenBrowser);
    // The lists are compared with their order: built-in activities first, then the request's own.
    // Saving fits files and pictures, opening fits the file only, and copying or browsing needs an
    // http or https link. The request's own activity is offered for all of them.
    const Case cases[] = {
        {"a file", {ShareItem::file(QStringLiteral("/tmp/a.vmra"))}, {save, open, kCommunityShare}},
        {"an image", {ShareItem::picture(QImage(4, 4, QImage::Format_RGB32))}, {save, kCommunityShare}},
        {"an https link",
         {ShareItem::link(QUrl(QStringLiteral("https://velmora.example/p/1")))},
         {copy, browser, kCommunityShare}},
        {"an http link",
         {ShareItem::link(QUrl(QStringLiteral("http://velmora.example/p/1")))},
         {copy, browser, kCommunityShare}},
        // Links the desktop must never be asked to open.
        {"a javascript link",
         {ShareItem::link(QUrl(QStringLiteral("javascript:alert(1)")))},
         {kCommunityShare}},
        {"a file link", {ShareItem::link(QUrl(QStringLiteral("file:///etc/passwd")))}, {kCommunityShare}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareRequest request;
        request.items = c.items;
        // The icon and the function stay empty, as this activity is only offered here and never
        // chosen.
        request.activities = {ShareActivity{kCommunityShare, QStringLiteral("Community"), {}, {}}};
        sheet.share(request, record());
        EXPECT_EQ(sheet.shown.back().offered, c.offered);
        // Closes the sheet before the next case and yields the one completion per case that is
        // counted after the loop.
        sheet.dismiss();
    }
    EXPECT_EQ(results.size(), std::size(cases));
    EXPECT_TRUE(sheet.openedUrls.isEmpty());
}

TEST_F(ShareSheetTest, RecordsTheItemsRunsTheCustomActivityAndCompletesOnce) {
    FakeShareSheet sheet(saveDialog);
    // Filled by the activity's lambda through a reference, so it has to outlive the calls to
    // select().
    QList<ShareItem> performedOn;
    ShareRequest request;
    request.items = {ShareItem::file(file(QStringLiteral("Shot 1.jpg"), "jpeg")),
                     ShareItem::file(file(QStringLiteral("Shot 2.jpg"), "jpeg"))};
    request.activities = {ShareActivity{kCommunityShare, QStringLiteral("Share with the community"),
                                        QStringLiteral("person.3"), [&](const QList<ShareItem>& items) {
                                            performedOn = items;
                                            // An empty string reports no error, and the result is
                                            // then marked completed.
                                            return QString();
                                        }}};
    sheet.share(request, record());
    ASSERT_EQ(sheet.shown.size(), 1u);
    ASSERT_EQ(sheet.shown[0].request.items.size(), 2);
    EXPECT_EQ(sheet.shown[0].request.items[1].path, request.items[1].path);
    EXPECT_TRUE(sheet.select(kCommunityShare));
    ASSERT_EQ(performedOn.size(), 2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].completed);
    EXPECT_EQ(results[0].activity, kCommunityShare);
    EXPECT_FALSE(sheet.dismiss()); // closed already: no second completion
    EXPECT_EQ(results.size(), 1u);

    // Dismissed: one completion, not completed.
    sheet.share(request, record());
    EXPECT_TRUE(sheet.dismiss());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].completed);
    EXPECT_TRUE(results[1].activity.isEmpty());
}

TEST_F(ShareSheetTest, BuiltInActivitiesHandOverToTheDesktop) {
    FakeShareSheet sheet(saveDialog);
    const QUrl link(QStringLiteral("https://velmora.example/p/1?a=b c"));
    ShareRequest request;
    // The second link has a scheme that is not offered for copying or opening. It must drop out of
    // both activities, so the clipboard and the opened list each hold one entry.
    request.items = {ShareItem::link(link), ShareItem::link(QUrl(QStringLiteral("javascript:void(0)")))};
    sheet.share(request, record());
    sheet.select(QString::fromLatin1(ShareSheet::kCopyLink));
    // The copied text is the encoded form: the space in "b c" becomes "%20". The browser below
    // receives the URL itself.
    EXPECT_EQ(sheet.clipboard, QStringList{QStringLiteral("https://velmora.example/p/1?a=b%20c")});
    sheet.share(request, record());
    sheet.select(QString::fromLatin1(ShareSheet::kOpenBrowser));
    EXPECT_EQ(sheet.openedUrls, QList<QUrl>{link});

    // The desktop refusing: not completed, with the reason.
    sheet.openSucceeds = false;
    request.items = {ShareItem::file(file(QStringLiteral("House.vmra"), "project"))};
    sheet.share(request, record());
    sheet.select(QString::fromLatin1(ShareSheet::kOpenDefault));
    // One result per share() call: 0 is the copied link, 1 the browser, 2 the refused file.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[1].completed);
    EXPECT_FALSE(results[2].completed);
    EXPECT_FALSE(results[2].error.isEmpty());
    // The fake records the attempt even when it refuses, so the file's URL can be checked.
    EXPECT_EQ(sheet.openedUrls.back(), QUrl::fromLocalFile(request.items[0].path));
}

TEST_F(ShareSheetTest, SaveACopyWritesWhereTheUserSaysAndLeavesTheOriginal) {
    FakeShareSheet sheet(saveDialog);
    const QString original = file(QStringLiteral("House.vmra"), "project bytes");
    ShareRequest request;
    request.items = {ShareItem::file(original)};

    sheet.share(request, record());
    sheet.select(QString::fromLatin1(ShareSheet::kSaveCopy));
    // A single item asks for a target file and suggests the item's own name; two items, further
    // down, ask for a folder instead.
    ASSERT_EQ(saveDialog.requests.size(), 1u);
    EXPECT_EQ(saveDialog.requests[0].mode, toolkit::FileDialog::Mode::SaveFile);
    EXPECT_EQ(saveDialog.requests[0].suggestedName, QStringLiteral("House.vmra"));
    EXPECT_TRUE(results.empty()); // the dialog is still open
    const QString target = environment().folder() + QStringLiteral("/Copy.vmra");
    saveDialog.answer({target});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].completed);
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "project bytes");
    EXPECT_TRUE(QFile::exists(original));

    // Several items go into a chosen folder by name, none replacing a file there; the
    // save dialog cancelled is no error.
    QImage image(8, 8, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before being saved.
    image.fill(Qt::red);
    request.items = {ShareItem::file(original), ShareItem::picture(image)};
    const QString folder = environment().folder() + QStringLiteral("/out");
    QDir().mkpath(folder);
    sheet.share(request, record());
    sheet.select(QString::fromLatin1(ShareSheet::kSaveCopy));
    EXPECT_EQ(saveDialog.requests.back().mode, toolkit::FileDialog::Mode::ChooseFolder);
    saveDialog.answer({folder});
    EXPECT_TRUE(results[1].completed);
    // The picture brings no file name. As the second item it is written as "Image 2.png", and
    // reading it back at 8 × 8 shows that a real image was saved.
    EXPECT_EQ(QImage(folder + QStringLiteral("/Image 2.png")).size(), QSize(8, 8));
    sheet.share(request, record());
    sheet.select(QString::fromLatin1(ShareSheet::kSaveCopy));
    // The same folder again: "House.vmra" and "Image 2.png" are there from the previous round, so
    // the save must fail with an error instead of replacing them.
    saveDialog.answer({folder});
    EXPECT_FALSE(results[2].completed);
    EXPECT_FALSE(results[2].error.isEmpty());
    sheet.share(request, record());
    sheet.select(QString::fromLatin1(ShareSheet::kSaveCopy));
    saveDialog.cancel();
    // Four shares so far: the single copy, the folder, the name clash and the cancelled dialog. An
    // empty error is what tells the last from the clash, as neither is completed.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_FALSE(results[3].completed);
    EXPECT_TRUE(results[3].error.isEmpty());
}

TEST_F(ShareSheetTest, ActionSheetShowsTheActivitiesAndCompletesOnceWhenCancelled) {
    auto* root = new toolkit::ViewController();
    window(QSize(375, 667), root);
    auto* button = new QPushButton(QStringLiteral("Share"), root);
    button->setGeometry(20, 20, 80, 30);
    // A child added to a parent that already shows stays hidden until it is shown itself.
    button->show();
    ActionSheetShareSheet sheet(saveDialog);
    ShareRequest request;
    request.items = {ShareItem::link(QUrl(QStringLiteral("https://velmora.example")))};
    request.anchor = button;
    sheet.share(request, record());
    // The action sheet is looked at only after time has advanced, and so is the completion after a
    // button press.
    advance(1);
    ASSERT_EQ(alerts().alerts().size(), 1);
    QStringList titles;
    for (const auto& action : alerts().last()->actions) titles << action.title;
    // The request brings no activity of its own, so the sheet lists the two that fit a link, with
    // Cancel at the end.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Copy link"), QStringLiteral("Open in the browser"),
                                   QStringLiteral("Cancel")}));
    EXPECT_EQ(alerts().last()->style, toolkit::AlertController::Style::ActionSheet);
    EXPECT_TRUE(alerts().press(QStringLiteral("Cancel")));
    advance(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].completed);

    // Chosen in the sheet: the activity runs, and the completion says so.
    sheet.share(request, record());
    advance(1);
    EXPECT_TRUE(alerts().press(QStringLiteral("Copy link")));
    advance(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].completed);
    EXPECT_EQ(results[1].activity, QString::fromLatin1(ShareSheet::kCopyLink));
}
