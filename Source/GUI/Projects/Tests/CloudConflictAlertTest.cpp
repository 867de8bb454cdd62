// The cloud conflict alert as the user sees it: what it shows of the first pending
// conflict (or the developer menu's samples), how its message takes the project's name,
// and how its panel comes in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/Tests/CloudAlertsFixture.h"
#include "GUI/Projects/iCloudConflictAlertController.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"

namespace projects::testing {
namespace conflict_alert_test {

using Alert = iCloudConflictAlertController;

// Three colours that cannot be taken for one another: the first project's local copy, its cloud
// copy, and the second project's local copy.
const QColor kLocalGreen(20, 160, 90);
const QColor kCloudMagenta(200, 60, 160);
const QColor kSecondGrey(90, 90, 90);

// Builds the expected text from the translated message itself, so the tests hold in whatever
// language the texts are in.
QString message(const QString& name) {
    return toolkit::Texts::get(Alert::kMessageKey).replace(QStringLiteral("%@"), name);
}

class CloudConflictAlert : public CloudAlertsTest {};

// Runs each case through a new alert and compares every label, both thumbnails and both borders.
// An unknown project must leave all of them blank but the borders.
TEST_F(CloudConflictAlert, ShowsTheFirstPendingConflict) {
    struct Case {
        const char* what;
        // This list and the three after it run in parallel: entry 0 of each belongs to the first
        // conflict. They may differ in length, as in the case with a conflict but no device names
        // or dates, where those labels stay empty.
        std::vector<std::string> conflicts;
        std::vector<std::string> devices;
        std::vector<std::string> localDates;
        std::vector<std::string> cloudDates;
        bool devMode;
        QString message;
        QString localDevice, cloudDevice, localDate, cloudDate;
        // The colour in the middle of each thumbnail; none: nothing is drawn there.
        std::optional<QColor> localMiddle, cloudMiddle;
    };
    // The palette's two colours serve twice: as the borders in every case, and as the sample
    // thumbnails in developer mode.
    const QColor second = toolkit::Palette::vmraSecondColor().toQColor();
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    const std::vector<Case> cases = {
        {"two pending: the first",
         {kFirstUuid, kSecondUuid},
         {"Studio laptop", "Office"},
         {"12/17/26, 9:41 AM", "1/2/27, 8:00 AM"},
         {"12/17/26, 10:05 AM", "1/2/27, 9:00 AM"},
         false,
         message(QStringLiteral("Lake house")),
         NamedMachine::kName,
         "Studio laptop",
         "12/17/26, 9:41 AM",
         "12/17/26, 10:05 AM",
         kLocalGreen,
         kCloudMagenta},
        {"a UUID no project has",
         {"33333333-3333-4333-8333-333333333333"},
         {"Studio laptop"},
         {"9:41"},
         {"10:05"},
         false,
         "",
         "",
         "",
         "",
         "",
         std::nullopt,
         std::nullopt},
        {"no device names nor dates",
         {kFirstUuid},
         {},
         {},
         {},
         false,
         message(QStringLiteral("Lake house")),
         NamedMachine::kName,
         "",
         "",
         "",
         kLocalGreen,
         kCloudMagenta},
        {"no cloud thumbnail",
         {kSecondUuid},
         {"Office"},
         {"8:00"},
         {"9:00"},
         false,
         message(QStringLiteral("Attic")),
         NamedMachine::kName,
         "Office",
         "8:00",
         "9:00",
         kSecondGrey,
         std::nullopt},
        {"developer mode",
         {kFirstUuid},
         {"Studio laptop"},
         {"9:41"},
         {"10:05"},
         true,
         message(QStringLiteral("DEV_MODE")),
         "localDeviceName",
         "cloudDeviceName",
         "localDate",
         "cloudDate",
         second,
         main},
    };
    // Comes before the first alert is made, since the local device label is expected to show this
    // name and not that of the machine running the test.
    nameThisMachine();
    addProject(kFirstUuid, "Lake house", kLocalGreen);
    addProject(kSecondUuid, "Attic", kSecondGrey);
    // Only the first project gets a cloud thumbnail. For the second the manager answers with an
    // empty image, which is what the case without a cloud thumbnail rests on.
    manager.cloudThumbnails[kFirstUuid] = kCloudMagenta;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answers are replaced before the alert is made, so nothing of the case before can
        // reach it.
        manager.answers.conflictProjects = c.conflicts;
        manager.answers.conflictDevices = c.devices;
        manager.answers.conflictLocalDates = c.localDates;
        manager.answers.conflictCloudDates = c.cloudDates;
        Alert* alert = present(new Alert(), c.devMode);

        EXPECT_EQ(alert->descriptionLabel()->text(), c.message);
        EXPECT_EQ(alert->localDeviceLabel()->text(), c.localDevice);
        EXPECT_EQ(alert->cloudDeviceLabel()->text(), c.cloudDevice);
        EXPECT_EQ(alert->localDateLabel()->text(), c.localDate);
        EXPECT_EQ(alert->cloudDateLabel()->text(), c.cloudDate);
        // Index 0 is the local side and 1 the cloud side, in both arrays and in the border check
        // below; the order has to stay the same in all three.
        const std::optional<QColor> middles[2] = {c.localMiddle, c.cloudMiddle};
        RoundedImageView* views[2] = {alert->localThumbnailImageView(), alert->cloudThumbnailImageView()};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "local thumbnail" : "cloud thumbnail");
            if (middles[i]) {
                EXPECT_TRUE(toolkit::testing::colorNear(middleOf(views[i]), *middles[i]));
            } else {
                // The image is checked as well as the pixels, since an image in some colour other
                // than the three tested below would pass the colour check alone.
                EXPECT_TRUE(views[i]->image().isNull());
                // The panel's own blur shows through an empty thumbnail.
                for (const QColor& thumbnail : {kLocalGreen, kCloudMagenta, kSecondGrey})
                    EXPECT_FALSE(toolkit::testing::colorNear(middleOf(views[i]), thumbnail));
            }
            // Empty or not, each thumbnail keeps the border of the button that keeps it.
            EXPECT_EQ(views[i]->borderWidth(), Alert::kThumbnailBorderWidth);
            // The local side has the second colour and the cloud side the main one, whether or not
            // there is a picture.
            EXPECT_EQ(views[i]->borderColor(), i == 0 ? second : main);
        }
        alert->dismiss(false);
        settle();
    }
}

// The name is put in only where the text holds exactly one token. With none or two, the text is
// shown as it stands and one warning is logged.
TEST_F(CloudConflictAlert, TheNameFillsTheOneTokenAndIsNeverAFormat) {
    struct Case {
        const char* what;
        QString text;
        QString name;
        QString shown;
        int warnings;
    };
    // In the second case the name itself holds a token and other format signs. They must come
    // through untouched, so the filled text may not be searched or formatted again.
    const std::vector<Case> cases = {
        {"one token", "Keep %@?", "Lake house", "Keep Lake house?", 0},
        // A name that looks like a format stays as typed.
        {"a name holding format signs", "Keep %@?", "50% %s %1 %@ {0}", "Keep 50% %s %1 %@ {0}?", 0},
        {"a text without the token", "Keep it?", "Lake house", "Keep it?", 1},
        {"a text with two tokens", "%@ or %@?", "Lake house", "%@ or %@?", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row uses the same UUID under another name, so the project of the row before has to
        // go from the manager's list first, or two would share the UUID.
        manager.answers.projects.clear();
        fakes.clear();
        addProject(kFirstUuid, c.name.toStdString(), kLocalGreen);
        manager.answers.conflictProjects = {kFirstUuid};
        const QString text = c.text;
        // Answers for the message's key alone and gives a null string for other keys. The text is
        // captured by value, so the translator does not refer to the row.
        toolkit::Texts::setTranslator([text](const QString& key) {
            return key == QLatin1String(Alert::kMessageKey.name()) ? text : QString();
        });
        // Starts after the project is written and the translator set, so only warnings logged from
        // the making of the alert onwards are counted.
        platform::ScopedLogCapture capture;
        Alert* alert = present(new Alert());
        EXPECT_EQ(alert->descriptionLabel()->text(), c.shown);
        EXPECT_EQ(capture.at(platform::kLogWarning).size(), static_cast<size_t>(c.warnings));
        alert->dismiss(false);
        settle();
    }
}

// The panel fades in while it rises 50 points, along the ease-in-out curve: half-way at
// half the time.
TEST_F(CloudConflictAlert, ThePanelRisesIntoPlaceWhileItFadesIn) {
    // Ties animations to the environment's scheduler, so that advance() moves them. It has to
    // exist before the alert is presented, as the entrance starts there, and to live past both
    // advances.
    toolkit::Animator clocked(toolkit::Animator::Mode::Clocked, &environment().scheduler());
    // Developer mode shows samples, so no project or conflict has to be set up.
    Alert* alert = present(new Alert(), true);
    toolkit::StyledView* panel = alert->alertView();
    EXPECT_DOUBLE_EQ(panel->alpha(), 0.0);
    const int start = panel->y();

    advance(Alert::kAnimateInDuration / 2);
    const double halfAlpha = panel->alpha();
    const int halfY = panel->y();
    advance(Alert::kAnimateInDuration / 2);
    EXPECT_DOUBLE_EQ(panel->alpha(), 1.0);
    const int end = panel->y();
    // y grows downwards, so a panel that rises ends at the smaller value: it starts 50 points
    // below its place.
    EXPECT_EQ(start - end, static_cast<int>(Alert::kAnimateInDrop));
    EXPECT_NEAR(halfAlpha, 0.5, 0.03);
    // Half of the 50 points is 25, and y is a whole number, so 2 points either way are allowed.
    EXPECT_NEAR(halfY - end, Alert::kAnimateInDrop / 2, 2);
}

TEST_F(CloudConflictAlert, TheDeveloperMenuMakesItByNameAndSetsDeveloperModeByName) {
    toolkit::ViewController* made = toolkit::ScreenRegistry::instantiate(QString::fromLatin1(Alert::kFile));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "projects::iCloudConflictAlertController");
    // setProperty returns true only for a property the class declares. For an unknown name it
    // would add a dynamic one and return false, so this also checks the name.
    EXPECT_TRUE(made->setProperty("isDevMode", true));
    EXPECT_TRUE(qobject_cast<Alert*>(made)->isDevMode());
    // It was never presented, so nothing else has taken it over.
    delete made;
}

} // namespace conflict_alert_test
} // namespace projects::testing
