// The showcase sequence: three showcases walked through as their owner does it (each
// dismissal by a click asks for the next), the seen key in the user defaults, chaining,
// an empty sequence, and a sequence started again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/MaterialShowcase.h"
#include "GUI/Tutorial/MaterialShowcaseSequence.h"
#include "Platform/UserDefaults.h"

namespace material_showcase_sequence_test {

using tutorial::MaterialShowcase;
using tutorial::MaterialShowcaseSequence;

const QString kSeenKey = QStringLiteral("sample_sequence_seen");

// Asks the sequence for the next showcase whenever one has gone, as an owner does.
struct Owner : tutorial::MaterialShowcaseDelegate {
    MaterialShowcaseSequence* sequence = nullptr;
    void showCaseDidDismiss(MaterialShowcase*, bool) override {
        if (sequence) sequence->showNext();
    }
};

class MaterialShowcaseSequenceTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        auto* root = new toolkit::ViewController();
        window_ = &window(QSize(375, 667), root);
        for (int i = 0; i < 3; ++i) {
            auto* button = new toolkit::Button(QStringLiteral("Step %1").arg(i), root);
            button->setGeometry(120, 150 + i * 150, 120, 40);
            button->show();
            buttons_.push_back(button);
        }
        settle();
    }

    // A sequence of three showcases, one on each button, reporting to `owner`.
    std::unique_ptr<MaterialShowcaseSequence> makeSequence(Owner& owner, std::optional<QString> key = {}) {
        auto sequence = std::make_unique<MaterialShowcaseSequence>();
        owner.sequence = sequence.get();
        for (toolkit::Button* button : buttons_) {
            auto* showcase = new MaterialShowcase();
            showcase->setTargetViewWithButton(button, false);
            showcase->setDelegate(&owner);
            sequence->addShowcase(showcase);
        }
        sequence->setSeenKey(key);
        return sequence;
    }

    // What stands on the window, as indexes into `sequence`'s showcases (-1: another one).
    std::vector<int> onScreen(const MaterialShowcaseSequence& sequence) const {
        std::vector<int> indexes;
        const QList<MaterialShowcase*> all = sequence.showcases();
        for (MaterialShowcase* shown : MaterialShowcase::showcasesOnKeyWindow())
            if (!shown->isDismissing()) indexes.push_back(static_cast<int>(all.indexOf(shown)));
        return indexes;
    }

    // A click on the dim part of the overlay, and the fade run out.
    void dismissByClick() {
        toolkit::testing::tap(window_, QPoint(10, 10));
        settle();
    }

    std::vector<std::string> storedKeys() { return defaults().store().keys(); }

    toolkit::Window* window_ = nullptr;
    std::vector<toolkit::Button*> buttons_;
};

TEST_F(MaterialShowcaseSequenceTest, ThreeShowcasesOneAfterTheOtherThenTheKeyIsStoredAndNothingShowsAgain) {
    Owner owner;
    auto sequence = makeSequence(owner, kSeenKey);
    ASSERT_EQ(sequence->key(), kSeenKey);
    sequence->start();
    settle();
    EXPECT_EQ(onScreen(*sequence), std::vector<int>{0});
    EXPECT_EQ(sequence->currentCase(), 1) << "past the showcase while it stands";
    MaterialShowcase* first = sequence->showcases()[0];
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->backgroundShadow()) << "with a shadow";
    EXPECT_EQ(first->closeButton(), nullptr) << "no skip button";

    dismissByClick();
    EXPECT_EQ(onScreen(*sequence), std::vector<int>{1});
    EXPECT_EQ(sequence->currentCase(), 2);
    dismissByClick();
    EXPECT_EQ(onScreen(*sequence), std::vector<int>{2});
    EXPECT_EQ(sequence->currentCase(), 3);
    EXPECT_FALSE(defaults().contains(kSeenKey));
    dismissByClick();
    EXPECT_TRUE(onScreen(*sequence).empty());
    EXPECT_TRUE(defaults().flag(kSeenKey));

    // Seen: a new sequence with the key shows nothing.
    Owner laterOwner;
    auto later = makeSequence(laterOwner, kSeenKey);
    later->start();
    settle();
    EXPECT_TRUE(MaterialShowcase::showcasesOnKeyWindow().isEmpty());
    EXPECT_EQ(later->currentCase(), 0);

    // Forgotten: a new sequence with the key shows from its first again.
    later->clearSeenState(kSeenKey);
    EXPECT_FALSE(defaults().contains(kSeenKey));
    Owner againOwner;
    auto again = makeSequence(againOwner, kSeenKey);
    again->start();
    settle();
    EXPECT_EQ(onScreen(*again), std::vector<int>{0});
}

TEST_F(MaterialShowcaseSequenceTest, WithoutAKeyTheDefaultsAreNeverWritten) {
    const std::vector<std::string> before = storedKeys();
    Owner owner;
    auto sequence = makeSequence(owner);
    sequence->start();
    settle();
    for (int i = 0; i < 3; ++i) dismissByClick();
    EXPECT_EQ(sequence->currentCase(), 3);
    sequence->showNext();
    EXPECT_EQ(storedKeys(), before);
}

TEST_F(MaterialShowcaseSequenceTest, SettersChainAndAnAbsentKeyKeepsTheKey) {
    MaterialShowcaseSequence sequence;
    EXPECT_EQ(&sequence.setSeenKey(kSeenKey), &sequence);
    EXPECT_EQ(&sequence.setSeenKey(std::nullopt), &sequence);
    EXPECT_EQ(sequence.key(), kSeenKey);
    EXPECT_EQ(&sequence.setSeenKey(QStringLiteral("other")), &sequence);
    EXPECT_EQ(sequence.key(), QStringLiteral("other"));

    auto* one = new MaterialShowcase();
    auto* two = new MaterialShowcase();
    EXPECT_EQ(&sequence.addShowcase(one).addShowcase(two), &sequence);
    EXPECT_EQ(sequence.showcases(), (QList<MaterialShowcase*>{one, two}));
}

TEST_F(MaterialShowcaseSequenceTest, AnEmptySequenceDoesNothingWhateverTheKeyHolds) {
    struct Case {
        const char* name;
        std::optional<bool> stored;
    };
    for (const Case& c : {Case{"absent", std::nullopt}, Case{"false", false}, Case{"true", true}}) {
        SCOPED_TRACE(c.name);
        defaults().remove(kSeenKey);
        if (c.stored) defaults().setFlag(kSeenKey, *c.stored);
        const std::vector<std::string> before = storedKeys();
        MaterialShowcaseSequence sequence;
        sequence.setSeenKey(kSeenKey);
        sequence.start();
        EXPECT_EQ(sequence.currentCase(), 0);
        EXPECT_EQ(storedKeys(), before);
        EXPECT_EQ(defaults().flag(kSeenKey), c.stored.value_or(false));
    }
}

// Started again, a sequence begins its count anew: a keyed one walked halfway is not
// recorded as seen before its last showcase has been passed again, and a keyless one
// after a full run steps through all three again.
TEST_F(MaterialShowcaseSequenceTest, StartedAgainTheSequenceCountsFromItsFirstShowcase) {
    Owner owner;
    auto keyed = makeSequence(owner, kSeenKey);
    keyed->start();
    settle();
    dismissByClick();
    ASSERT_EQ(keyed->currentCase(), 2);
    ASSERT_EQ(onScreen(*keyed), std::vector<int>{1});

    keyed->start();
    EXPECT_EQ(keyed->currentCase(), 1);
    int steps = 0;
    while (!defaults().flag(kSeenKey) && steps < 5) {
        keyed->showNext();
        ++steps;
    }
    EXPECT_EQ(steps, 3) << "the second, the third, then past the last";

    Owner keylessOwner;
    auto keyless = makeSequence(keylessOwner);
    keyless->start();
    settle();
    for (int i = 0; i < 3; ++i) dismissByClick();
    ASSERT_EQ(keyless->currentCase(), 3);
    keyless->start();
    EXPECT_EQ(keyless->currentCase(), 1);
    keyless->showNext();
    keyless->showNext();
    EXPECT_EQ(keyless->currentCase(), 3);
}

} // namespace material_showcase_sequence_test
