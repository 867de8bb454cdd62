/*
 * Builds its screen in code as a column: a fixed-height bar, an instruction area, a hidden grid
 * and a second bar, with a hidden dim layer laid over them outside the column. A static
 * registration lets the screen be made by name. viewDidLoad() creates the views, so their pointers
 * are null until it has run. The screen is also the grid's data source and reports no items. A
 * size change empties the shared tutorial actions before it completes the mask.
 */
#include "GUI/Onboarding/TrophiesViewController.h"

#include <QVBoxLayout>

#include "GUI/Onboarding/TrophyCell.h"
#include "GUI/Onboarding/TutorialManager.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Tutorial/TutorialMask.h"

namespace onboarding {

namespace {

// Constructed during static initialisation. The shared tutorial manager is looked up by the
// constructor the lambda calls, so it is not touched before the lambda runs. The new screen has no
// parent, so the caller takes it over.
const toolkit::ScreenRegistry::Registration
    kTrophiesRegistration(QString::fromLatin1(TrophiesViewController::kFile), {},
                          []() -> toolkit::ViewController* { return new TrophiesViewController; });

QWidget* placeholder(QWidget* parent, const char* name, int height) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setFixedHeight(height);
    return view;
}

} // namespace

TrophiesViewController::TrophiesViewController(QWidget* parent)
    : TrophiesViewController(TutorialManager::shared(), parent) {}

TrophiesViewController::TrophiesViewController(TutorialManager& manager, QWidget* parent)
    : toolkit::ViewController(parent), manager_(manager) {
    setObjectName(QStringLiteral("Trophies"));
}

TrophiesViewController::~TrophiesViewController() = default;

void TrophiesViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    viewBar_ = placeholder(this, "viewBar", kViewBarHeight);
    testView_ = new toolkit::StyledView(this);
    testView_->setObjectName(QStringLiteral("testView"));
    imageLabel_ = new toolkit::AttributedLabel(testView_);
    imageLabel_->setObjectName(QStringLiteral("imageLabel"));
    imageLabel_->setFont(toolkit::Fonts::system(kInstructionPoints, toolkit::Fonts::Weight::Medium));
    imageLabel_->setAlignment(Qt::AlignCenter);
    imageLabel_->setNumberOfLines(0);
    videoView_ = new QWidget(testView_);
    videoView_->setObjectName(QStringLiteral("videoView"));
    // Three equal stretches share the height the label leaves: the gap above it, the video view
    // and the gap below. With 300 points to spare, each gets about 100.
    auto* instruction = new QVBoxLayout(testView_);
    instruction->setContentsMargins(kInstructionMargin, kInstructionMargin, kInstructionMargin,
                                    kInstructionMargin);
    instruction->addStretch(1);
    instruction->addWidget(imageLabel_);
    instruction->addWidget(videoView_, 1);
    instruction->addStretch(1);

    collectionView_ = new toolkit::CollectionView(this);
    collectionView_->setObjectName(QStringLiteral("trophyGrid"));
    collectionView_->collectionLayout().setItemSize(QSizeF(TrophyCell::kItemWidth, TrophyCell::kItemHeight));
    collectionView_->registerCell(QString::fromLatin1(kTrophyCellIdentifier), [] { return new TrophyCell; });
    collectionView_->setDataSource(this);
    toolBar_ = placeholder(this, "toolBar", kToolBarHeight);

    // The instruction area and the grid have equal stretch, but a Qt layout gives a hidden widget
    // no room. While the grid is hidden, a screen 593 high leaves the instruction area 593 - 44 -
    // 49 = 500.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(viewBar_);
    column->addWidget(testView_, 1);
    column->addWidget(collectionView_, 1);
    column->addWidget(toolBar_);
    // The dim layer over the whole screen (placed in layoutSubviews).
    alphaView_ = new toolkit::StyledView(this);
    // Made after its siblings, it stacks above them; it stays out of the column so that it can
    // cover them.
    alphaView_->setObjectName(QStringLiteral("alphaView"));

    testView_->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
    collectionView_->hide();
    alphaView_->hide();
    imageLabel_->setTextColor(Qt::white);
    imageLabel_->setText(toolkit::Texts::get(kInstructionText), QString::fromLatin1(kPlayPlaceholder),
                         QString::fromLatin1(kPlayImage));
}

void TrophiesViewController::layoutSubviews() {
    toolkit::ViewController::layoutSubviews();
    // Null until viewDidLoad() has made it, so an earlier layout pass has nothing to place.
    if (alphaView_) alphaView_->setGeometry(rect());
}

int TrophiesViewController::numberOfItems(toolkit::CollectionView&, int) {
    return 0;
}

toolkit::CollectionViewCell* TrophiesViewController::cellForItem(toolkit::CollectionView& view,
                                                                 const toolkit::IndexPath& path) {
    toolkit::CollectionViewCell* dequeued =
        view.dequeueCell(QString::fromLatin1(kTrophyCellIdentifier), path);
    if (qobject_cast<TrophyCell*>(dequeued)) return dequeued;
    // Not a trophy cell: a plain cell takes its place, and the one dequeued goes.
    auto* plain = new toolkit::CollectionViewCell(dequeued->parentWidget());
    // The path is set by hand because this cell did not come from dequeueCell(). The old cell goes
    // through deleteLater(), so pointers to it stay valid until control is back in the event loop.
    plain->setIndexPath(path);
    dequeued->deleteLater();
    return plain;
}

void TrophiesViewController::viewWillTransitionToSize(const QSizeF& size) {
    toolkit::ViewController::viewWillTransitionToSize(size);
    // Taken off without continuing: the notices the mask sends now find no action to run.
    manager_.targetCompletion = nullptr;
    manager_.botCompletion = nullptr;
    // Without a mask there is no step to complete, but the two actions are emptied all the same.
    if (tutorial::TutorialMask* mask = manager_.tutorial())
        mask->completeTutorialStepWithAnimated(false, false);
}

} // namespace onboarding
