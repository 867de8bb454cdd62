/*
 * Tests a custom share activity: how its type is formed, where its icon comes from and how often
 * its closure runs. The type starts with the application's desktop file name, a process-wide
 * setting that the tests overwrite, so the fixture saves it before each test and puts it back
 * afterwards. For the sheet, the activity is converted with shareActivity(), sent in a request to
 * a fake sheet and followed back through the completion.
 */
#include "GUI/Community/CustomActivity.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Texts.h"

namespace community {
namespace {

class CustomActivityTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        savedName = QGuiApplication::desktopFileName();
    }
    void TearDown() override {
        QGuiApplication::setDesktopFileName(savedName);
        UiTestApp::TearDown();
    }
    QString savedName;
};

TEST_F(CustomActivityTest, TypeIsTheApplicationIdentifierAndTheSuffix) {
    struct Case {
        const char* identifier;
        const char* type;
    };
    // The suffix is joined with a dot even when the identifier is empty, which gives
    // ".communityShare" with the dot in front.
    const Case cases[] = {{"velmora", "velmora.communityShare"}, {"", ".communityShare"}};
    for (const Case& c : cases) {
        // The name is set before the activity is made, so the expected type holds whether it is
        // worked out at construction or on request.
        QGuiApplication::setDesktopFileName(QString::fromLatin1(c.identifier));
        const CustomActivity activity = CustomActivity::communityShare([] {});
        EXPECT_EQ(activity.activityType(), QString::fromLatin1(c.type));
        EXPECT_EQ(activity.shareActivity().identifier, QString::fromLatin1(c.type));
        const QString title =
            toolkit::Texts::get(QString::fromLatin1(CustomActivity::kCommunityShareTitleKey));
        EXPECT_EQ(activity.activityTitle(), title);
        EXPECT_EQ(activity.shareActivity().title, title);
        EXPECT_FALSE(activity.activityImage(30, 1).isNull());
    }
}

TEST_F(CustomActivityTest, IconComesFromTheImagesAndNoneWhenTheNameIsUnknown) {
    const CustomActivity known(QStringLiteral("Share"), QStringLiteral("communityShare"),
                               QString::fromLatin1(CustomActivity::kCommunityShareImage), [] {});
    const QImage icon = known.activityImage(30, 2);
    ASSERT_FALSE(icon.isNull());
    // A side of 30 points at scale 2 gives 60 pixels.
    EXPECT_EQ(icon.size(), QSize(60, 60));
    const CustomActivity unknown(QStringLiteral("Share"), QStringLiteral("communityShare"),
                                 QStringLiteral("no_such_image"), [] {});
    EXPECT_TRUE(unknown.activityImage(30, 2).isNull());
}

TEST_F(CustomActivityTest, PickedInTheSheetItRunsOnceAndTheSheetCompletesOnce) {
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
    int ran = 0;
    // The unknown image name also shows that an activity without an icon is still offered. The
    // counter is captured by reference, so runs of a copy held by the request and runs of this
    // object add up in one place.
    const CustomActivity activity(QStringLiteral("Share"), QStringLiteral("communityShare"),
                                  QStringLiteral("no_such_image"), [&ran] { ++ran; });
    EXPECT_TRUE(activity.canPerform({}));
    // Neither an empty list nor a link with an unusual scheme is turned down.
    EXPECT_TRUE(activity.canPerform({toolkit::ShareItem::link(QUrl(QStringLiteral("ftp://x")))}));

    toolkit::FakeFileDialog dialog;
    toolkit::FakeShareSheet sheet(dialog);
    toolkit::ShareRequest request;
    request.items << toolkit::ShareItem::picture(QImage(4, 4, QImage::Format_ARGB32));
    request.activities << activity.shareActivity();
    std::vector<toolkit::ShareResult> results;
    sheet.share(request, [&results](const toolkit::ShareResult& result) { results.push_back(result); });
    ASSERT_TRUE(sheet.shown.back().offered.contains("velmora.communityShare"));
    EXPECT_TRUE(sheet.select(QStringLiteral("velmora.communityShare")));
    EXPECT_FALSE(sheet.dismiss()); // the sheet is done

    EXPECT_EQ(ran, 1);
    // Stops the test when no result has arrived, because the lines below index results[0].
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].completed);
    EXPECT_EQ(results[0].activity, "velmora.communityShare");
    EXPECT_TRUE(results[0].error.isEmpty());

    // Performed directly, it runs the closure as well.
    activity.perform();
    EXPECT_EQ(ran, 2);
}

} // namespace
} // namespace community
