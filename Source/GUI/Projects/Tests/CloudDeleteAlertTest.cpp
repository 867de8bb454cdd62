// The cloud deletion alert as the user sees it: the first project deleted from the cloud
// elsewhere, with its thumbnail, or the developer menu's sample.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Projects/Tests/CloudAlertsFixture.h"
#include "GUI/Projects/iCloudDeleteAlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"

namespace projects::testing {
namespace delete_alert_test {

using Alert = iCloudDeleteAlertController;

// One colour per project, so the thumbnail alone tells which of the two is shown.
const QColor kFirstBlue(30, 90, 200);
const QColor kSecondOrange(230, 140, 30);

class CloudDeleteAlert : public CloudAlertsTest {};

// Goes through the list of deleted UUIDs as the manager gives it and expects the alert to follow
// its first entry alone.
TEST_F(CloudDeleteAlert, ShowsTheFirstProjectDeletedFromTheCloud) {
    struct Case {
        const char* what;
        std::vector<std::string> deleted;
        bool devMode;
        QString message;
        // The colour in the middle of the thumbnail; none: nothing is drawn there.
        std::optional<QColor> middle;
    };
    const QString format = toolkit::Texts::get(Alert::kMessageKey);
    // replace() changes the string it is called on, so each message starts from a fresh copy of
    // the format.
    const auto message = [&](const char* name) {
        return QString(format).replace(QStringLiteral("%@"), name);
    };
    // In the second case a known project follows the unknown UUID. The alert must stay blank and
    // not move on to that entry.
    const std::vector<Case> cases = {
        {"two entries: the first", {kSecondUuid, kFirstUuid}, false, message("Garage"), kSecondOrange},
        {"a UUID no project has",
         {"33333333-3333-4333-8333-333333333333", kFirstUuid},
         false,
         "",
         std::nullopt},
        {"an empty list", {}, false, "", std::nullopt},
        {"developer mode",
         {kFirstUuid},
         true,
         message("DEV_MODE"),
         toolkit::Palette::vmraSecondColor().toQColor()},
    };
    // Added in the opposite order to the first case's list, so seeing Garage there shows that the
    // list of deleted projects decides and not the order of the projects.
    addProject(kFirstUuid, "Lake house", kFirstBlue);
    addProject(kSecondUuid, "Garage", kSecondOrange);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.answers.cloudDeleted = c.deleted;
        Alert* alert = present(new Alert(), c.devMode);

        EXPECT_EQ(alert->descriptionLabel()->text(), c.message);
        RoundedImageView* thumbnail = alert->thumbnailImageView();
        if (c.middle) {
            EXPECT_TRUE(toolkit::testing::colorNear(middleOf(thumbnail), *c.middle));
        } else {
            // With no project found, the image must be empty and the middle must show neither
            // project's colour.
            EXPECT_TRUE(thumbnail->image().isNull());
            for (const QColor& shown : {kFirstBlue, kSecondOrange})
                EXPECT_FALSE(toolkit::testing::colorNear(middleOf(thumbnail), shown));
        }
        // Checked in every case, so the border and the delete button's colour do not depend on a
        // project being found.
        EXPECT_EQ(thumbnail->borderColor(), toolkit::NamedColors::named(Alert::kThumbnailBorderColor));
        EXPECT_EQ(alert->deleteButton()->backgroundColorFor(toolkit::Button::State::Normal),
                  toolkit::NamedColors::named(Alert::kDeleteColor));
        // Takes the alert down so that the next case can present its own on the same root.
        alert->dismiss(false);
        settle();
    }
    // Nothing the alert did touched a project.
    EXPECT_TRUE(calls.lines().empty()) << calls.lines().front();
}

} // namespace delete_alert_test
} // namespace projects::testing
