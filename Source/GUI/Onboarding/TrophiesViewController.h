#pragma once
// The trophies screen, opened by its registered name ("TrophiesViewController", from the
// developer menu): a trophy grid, hidden and always empty (the trophies are shown on the
// community user page), and an instruction area on the app's second colour whose text
// shows the play button inline where the text places "%1$@". The editor's view bar and
// tool bar of its layout are placeholders here.
//
// When its window changes size it takes the guided tutorial's current step off the
// screen without continuing the tutorial: the manager's target and bot actions are
// emptied first, then the mask still held is completed without a target tap.
//
// The manager defaults to the shared one; it must outlive the screen. Whoever presents or
// pushes the screen owns it; main thread.

#include <QString>

#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class AttributedLabel;
class CollectionView;
class StyledView;
} // namespace toolkit

namespace onboarding {

class TutorialManager;

class TrophiesViewController : public toolkit::ViewController, public toolkit::CollectionViewDataSource {
    Q_OBJECT
public:
    static constexpr const char* kFile = "TrophiesViewController";
    static constexpr const char* kTrophyCellIdentifier = "TrophyCell";
    static constexpr toolkit::TextKey kInstructionText{"TUTORIAL_SCENE3D_INSTRUCTION1_DESCRIPTION"};
    // The placeholder of the instruction text and the image shown in its place.
    static constexpr const char* kPlayPlaceholder = "%1$@";
    static constexpr const char* kPlayImage = "play_button_mini";
    // The layout's fixed heights and the instruction's font and margins, in points.
    static constexpr int kViewBarHeight = 44;
    static constexpr int kToolBarHeight = 49;
    static constexpr int kInstructionMargin = 24;
    static constexpr double kInstructionPoints = 17;

    explicit TrophiesViewController(QWidget* parent = nullptr);
    explicit TrophiesViewController(TutorialManager& manager, QWidget* parent = nullptr);
    ~TrophiesViewController() override;

    toolkit::StyledView* alphaView() const { return alphaView_; }
    toolkit::CollectionView* collectionView() const { return collectionView_; }
    toolkit::StyledView* testView() const { return testView_; }
    QWidget* viewBar() const { return viewBar_; }
    toolkit::AttributedLabel* imageLabel() const { return imageLabel_; }
    QWidget* videoView() const { return videoView_; }
    QWidget* toolBar() const { return toolBar_; }

    // The grid's data: no item in any section; a cell asked for all the same is a
    // TrophyCell, or a plain cell when what is registered under the identifier is not one.
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;

    void layoutSubviews() override;

protected:
    void viewDidLoad() override;
    void viewWillTransitionToSize(const QSizeF& size) override;

private:
    TutorialManager& manager_;
    toolkit::StyledView* alphaView_ = nullptr;
    toolkit::CollectionView* collectionView_ = nullptr;
    toolkit::StyledView* testView_ = nullptr;
    QWidget* viewBar_ = nullptr;
    toolkit::AttributedLabel* imageLabel_ = nullptr;
    QWidget* videoView_ = nullptr;
    QWidget* toolBar_ = nullptr;
};

} // namespace onboarding
