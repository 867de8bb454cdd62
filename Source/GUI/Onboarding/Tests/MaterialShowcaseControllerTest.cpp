// The showcase controller: a series of three driven by the user's clicks, the ends of a
// series (no data source, no showcases, a missing showcase, stop), the order of its
// notices, and advance() while a showcase stands.
#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "GUI/Onboarding/MaterialShowcaseController.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/MaterialShowcase.h"

namespace material_showcase_controller_test {

using onboarding::MaterialShowcaseController;
using tutorial::MaterialShowcase;

// Showcases on the screen's buttons, made when asked for; each question is written down.
struct Showcases : onboarding::MaterialShowcaseControllerDataSource {
    std::vector<toolkit::Button*> targets;
    int count = 0;
    // Indexes below the count for which no showcase comes back.
    std::vector<int> missing;
    std::vector<int> asked;
    std::vector<QPointer<MaterialShowcase>> made;

    // Those never shown are still ours; the window has the others.
    ~Showcases() override {
        for (const QPointer<MaterialShowcase>& showcase : made)
            if (showcase && !showcase->parent()) delete showcase.data();
    }

    int showcaseCount(MaterialShowcaseController&) override { return count; }
    MaterialShowcase* showcaseAtIndex(MaterialShowcaseController&, int index) override {
        asked.push_back(index);
        if (index >= static_cast<int>(targets.size()) || std::count(missing.begin(), missing.end(), index)) {
            made.emplace_back(nullptr);
            return nullptr;
        }
        auto* showcase = new MaterialShowcase();
        showcase->setTargetViewWithButton(targets[static_cast<size_t>(index)], false);
        made.emplace_back(showcase);
        return showcase;
    }
};

// Every notice as "will 1", "did 1".
struct Notices : onboarding::MaterialShowcaseControllerDelegate {
    QStringList lines;
    void showcaseWillHide(MaterialShowcaseController&, MaterialShowcase*, int index) override {
        lines << QStringLiteral("will %1").arg(index);
    }
    void showcaseDidHide(MaterialShowcaseController&, MaterialShowcase*, int index) override {
        lines << QStringLiteral("did %1").arg(index);
    }
};

class MaterialShowcaseControllerTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit::ViewController();
        window_ = &window(QSize(375, 667), root);
        // Four targets: a fourth showcase would have somewhere to stand.
        for (int i = 0; i < 4; ++i) {
            auto* button = new toolkit::Button(QStringLiteral("Step %1").arg(i), root);
            button->setGeometry(120, 120 + i * 120, 120, 40);
            button->show();
            source_.targets.push_back(button);
        }
        source_.count = 3;
        controller_.setDataSource(&source_);
        controller_.setDelegate(&notices_);
        settle();
    }

    // The index into what the data source made of the one showcase standing, or -1 for
    // none (fading ones do not count).
    int standing() const {
        int index = -1;
        int found = 0;
        for (MaterialShowcase* shown : MaterialShowcase::showcasesOnKeyWindow()) {
            if (shown->isDismissing()) continue;
            ++found;
            for (size_t i = 0; i < source_.made.size(); ++i)
                if (source_.made[i] == shown) index = static_cast<int>(i);
        }
        return found > 1 ? -2 : index;
    }

    void dismissByClick() {
        toolkit::testing::tap(window_, QPoint(10, 10));
        settle();
    }

    toolkit::Window* window_ = nullptr;
    Showcases source_;
    Notices notices_;
    MaterialShowcaseController controller_;
};

TEST_F(MaterialShowcaseControllerTest, ClicksWalkTheSeriesAndTheLastAsksOnceMoreThenEnds) {
    EXPECT_FALSE(controller_.started());
    EXPECT_EQ(controller_.currentIndex(), -1);
    controller_.start();
    settle();
    EXPECT_TRUE(controller_.started());
    EXPECT_EQ(controller_.currentIndex(), 0);
    EXPECT_EQ(standing(), 0);
    EXPECT_EQ(controller_.currentShowcase(), source_.made[0]);
    EXPECT_EQ(source_.made[0]->delegate(), &controller_);
    EXPECT_TRUE(source_.made[0]->backgroundShadow()) << "with a shadow";
    EXPECT_EQ(source_.made[0]->closeButton(), nullptr) << "no skip button";

    dismissByClick();
    EXPECT_EQ(standing(), 1);
    EXPECT_EQ(controller_.currentIndex(), 1);
    dismissByClick();
    EXPECT_EQ(standing(), 2);
    dismissByClick();
    EXPECT_EQ(standing(), -1) << "the fourth is asked for, never shown";
    EXPECT_EQ(source_.asked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(controller_.started());
    EXPECT_EQ(controller_.currentIndex(), -1);
    EXPECT_EQ(controller_.currentShowcase(), nullptr);
    // Will before did, each pair with the index of its showcase.
    EXPECT_EQ(notices_.lines, QStringList({"will 0", "did 0", "will 1", "did 1", "will 2", "did 2"}));
}

TEST_F(MaterialShowcaseControllerTest, WithoutADataSourceOrWithoutShowcasesTheSeriesEndsAtOnce) {
    struct Case {
        const char* name;
        bool withSource;
    };
    for (const Case& c : {Case{"no data source", false}, Case{"a count of 0", true}}) {
        SCOPED_TRACE(c.name);
        source_.count = 0;
        MaterialShowcaseController controller;
        if (c.withSource) controller.setDataSource(&source_);
        controller.start();
        settle();
        EXPECT_FALSE(controller.started());
        EXPECT_EQ(controller.currentIndex(), -1);
        EXPECT_EQ(controller.currentShowcase(), nullptr);
        EXPECT_TRUE(MaterialShowcase::showcasesOnKeyWindow().isEmpty());
    }
}

TEST_F(MaterialShowcaseControllerTest, AMissingShowcaseShowsNothingAndTheSeriesRunsUntilStopped) {
    source_.missing = {1};
    controller_.start();
    settle();
    dismissByClick();
    EXPECT_EQ(standing(), -1);
    EXPECT_TRUE(controller_.started());
    EXPECT_EQ(controller_.currentIndex(), 1);
    EXPECT_EQ(controller_.currentShowcase(), nullptr);
    controller_.stop();
    EXPECT_FALSE(controller_.started());
    EXPECT_EQ(controller_.currentIndex(), -1);
    EXPECT_EQ(notices_.lines, QStringList({"will 0", "did 0"}));
}

TEST_F(MaterialShowcaseControllerTest, StopWhileAShowcaseStandsEndsItWithIndexMinusOneAndNothingFollows) {
    controller_.start();
    settle();
    dismissByClick();
    ASSERT_EQ(standing(), 1);
    controller_.stop();
    settle();
    EXPECT_EQ(standing(), -1);
    EXPECT_FALSE(controller_.started());
    EXPECT_EQ(controller_.currentIndex(), -1);
    EXPECT_EQ(notices_.lines, QStringList({"will 0", "did 0", "will -1", "did -1"}));
    EXPECT_EQ(source_.asked, (std::vector<int>{0, 1}));
}

// Ending the standing showcase reports its dismissal, which must not step the series on
// as well: advance() goes one showcase on.
TEST_F(MaterialShowcaseControllerTest, AdvanceWhileAShowcaseStandsGoesOneStepOn) {
    controller_.start();
    settle();
    dismissByClick();
    ASSERT_EQ(standing(), 1);
    controller_.advance();
    settle();
    EXPECT_EQ(standing(), 2);
    EXPECT_EQ(controller_.currentIndex(), 2);
    EXPECT_EQ(source_.asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(notices_.lines, QStringList({"will 0", "did 0", "will 1", "did 1"}));
    EXPECT_TRUE(controller_.started());

    // The series still goes on by itself afterwards.
    dismissByClick();
    EXPECT_FALSE(controller_.started());
    EXPECT_EQ(source_.asked, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace material_showcase_controller_test
