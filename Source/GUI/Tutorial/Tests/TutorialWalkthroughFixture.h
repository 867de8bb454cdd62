#pragma once
// The tutorial walked through like a user: the shown step's hole (or the dim) clicked,
// the core's outcome of the action sent through an application delegate that forwards
// it to the router as the editor's callbacks do, over a catalogue of seven home-level
// categories.
#include <gtest/gtest.h>

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Bindings/ApplicationDelegate.h"
#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/Tests/TutorialRouterFixture.h"
#include "GUI/Tutorial/TutorialSteps.h"

namespace tutorial_walkthrough_fixture {

// The editor's delegate callbacks: every tutorial outcome handed to the router unchanged.
class ForwardingDelegate : public bindings::ApplicationDelegate {
public:
    explicit ForwardingDelegate(tutorial::TutorialRouter*& router) : router_(router) {}
    void tutorialStepFinishedWithStep(std::int32_t step, std::int32_t result) override {
        if (router_) router_->tutorialStepFinished(step, result);
    }
    void roomCotationEditedWithValidity(bindings::Validity validity) override {
        if (router_) router_->roomCotationEdited(validity);
    }
    void objectScaled() override {
        if (router_) router_->objectScaled();
    }
    void materialDroped() override {
        if (router_) router_->materialDroped();
    }
    void storeyUp() override {
        if (router_) router_->storeyUp();
    }
    void roofScaled() override {
        if (router_) router_->roofScaled();
    }
    void roofLowered() override {
        if (router_) router_->roofLowered();
    }
    void roofLoweredFailed() override {
        if (router_) router_->roofLoweredFailed();
    }
    void storeyDown() override {
        if (router_) router_->storeyDown();
    }

private:
    tutorial::TutorialRouter*& router_;
};

// A point of the 1024 × 768 window on the dim: no control, card or bot there.
inline const QPoint kOnTheDim(900, 600);

class TutorialWalkthroughFixture : public tutorial_router_fixture::TutorialRouterFixture {
protected:
    void SetUp() override {
        TutorialRouterFixture::SetUp();
        routerPointer_ = router_.get();
        registration_ = app_->setDelegate(&delegate_);
        std::vector<bindings::CategoryInformation>& categories = editor_->browserFields().categories;
        for (int i = 0; i < 7; ++i)
            categories.push_back(
                records_.category({"category" + std::to_string(i), "Category " + std::to_string(i), i}));
    }
    void TearDown() override {
        registration_ = bindings::DelegateRegistration();
        routerPointer_ = nullptr;
        TutorialRouterFixture::TearDown();
    }

    // The core reports `event` to the editor's delegate.
    void core(const std::function<void(bindings::ApplicationDelegate&)>& event) {
        app_->raise(event);
        settle();
    }

    void click(QPoint at) {
        toolkit::testing::tap(window_, at);
        settle();
        // The mask's fade, after which its action runs.
        advance(0.6);
    }

    // Ends the shown step as the user does: its hole's centre when only the target
    // completes it, the dim otherwise.
    void completeShownStep() {
        tutorial::TutorialMask* shown = mask();
        ASSERT_NE(shown, nullptr);
        const tutorial::TutorialStepSpec* step = tutorial::findTutorialStep(presentedKey());
        ASSERT_NE(step, nullptr);
        if (step->tap) {
            const std::optional<QPoint> at = targetPoint(*shown);
            ASSERT_TRUE(at.has_value()) << presentedKey().toStdString();
            click(*at);
        } else {
            click(kOnTheDim);
        }
    }

    // The hole's centre, or where the bot or the card cover it, the point of the hole
    // nearest to it that still reaches the target: in window points.
    std::optional<QPoint> targetPoint(tutorial::TutorialMask& shown) {
        QWidget* holder = shown.hiddenTargetHolderView();
        if (!holder || !shown.hasHole()) return std::nullopt;
        const QPoint centre = holder->mapTo(window_, holder->rect().center());
        // The pieces take the clicks on their frames, inside the hole too.
        std::vector<QRect> pieces;
        for (QWidget* piece : std::initializer_list<QWidget*>{shown.botView(), shown.tutorialCard(),
                                                              shown.closeButton(), shown.homeButton()})
            if (piece && piece->isVisible())
                pieces.push_back(QRect(piece->mapTo(window_, QPoint(0, 0)), piece->size()));
        std::optional<QPoint> best;
        const QRect area = holder->rect();
        for (int y = area.top(); y <= area.bottom(); y += 2) {
            for (int x = area.left(); x <= area.right(); x += 2) {
                const QPoint at = holder->mapTo(window_, QPoint(x, y));
                if (window_->childAt(at) != holder) continue;
                if (std::any_of(pieces.begin(), pieces.end(), [&](const QRect& r) { return r.contains(at); }))
                    continue;
                if (!best || (at - centre).manhattanLength() < (*best - centre).manhattanLength()) best = at;
            }
        }
        return best;
    }

    void clickBot() {
        tutorial::TutorialMask* shown = mask();
        ASSERT_NE(shown, nullptr);
        QWidget* bot = shown->botView();
        ASSERT_NE(bot, nullptr);
        click(bot->mapTo(window_, bot->rect().center()));
    }

    bindings::testing::CatalogueRecords records_;
    tutorial::TutorialRouter* routerPointer_ = nullptr;
    ForwardingDelegate delegate_{routerPointer_};
    bindings::DelegateRegistration registration_;
};

} // namespace tutorial_walkthrough_fixture
