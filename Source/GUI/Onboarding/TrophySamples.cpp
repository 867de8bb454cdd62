// The screenshot harness's samples of the trophy screens: a grid of trophy cells in each
// of their states, the preview card with a square and with a landscape picture, and the
// trophies screen. The trophies are made up; the pictures are the shipped ones (the
// landscape one is the launch artwork, the only wide picture of the skin).
#include <QPalette>
#include <algorithm>
#include <array>
#include <utility>

#include "GUI/Bindings/Trophy2.h"
#include "GUI/Onboarding/TrophiesViewController.h"
#include "GUI/Onboarding/TrophyCell.h"
#include "GUI/Onboarding/TrophyPreviewViewController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

struct SampleTrophy {
    const char* id;
    const char* title;
    bool unlocked;
    int count;
    int unlockValue;
};

// Locked at 50 %, unlocked, 0 of 0, beyond its unlock value, without a picture, and
// locked at two thirds.
constexpr std::array<SampleTrophy, 6> kGridTrophies{{
    {"quatre_saisons", "Four Seasons", false, 2, 4},
    {"laventure_commence", "The Adventure Begins", true, 1, 1},
    {"je_suis_une_legende", "I Am a Legend", false, 0, 0},
    {"explorateur", "Explorer", true, 310, 250},
    {"a_trophy_without_picture", "No Picture", false, 1, 10},
    {"musicien", "Musician", false, 2, 3},
}};

bindings::Trophy2 trophyOf(const SampleTrophy& made) {
    bindings::Trophy2 trophy;
    trophy.id = made.id;
    trophy.title = made.title;
    trophy.unlocked = made.unlocked;
    trophy.count = made.count;
    trophy.unlockValue = made.unlockValue;
    return trophy;
}

// A screen of one colour behind what a sample shows.
class TrophyBackdrop : public toolkit::ViewController {
public:
    explicit TrophyBackdrop(const QColor& colour) : colour_(colour) {
        setObjectName(QStringLiteral("TrophySampleBackdrop"));
    }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, colour_);
        setPalette(colours);
    }

private:
    QColor colour_;
};

// The grid as the community user page fills it for the user's own trophies.
class TrophyGrid : public TrophyBackdrop, public toolkit::CollectionViewDataSource {
public:
    TrophyGrid() : TrophyBackdrop(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary)) {}

    int numberOfItems(toolkit::CollectionView&, int) override {
        return static_cast<int>(kGridTrophies.size());
    }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        auto* cell = view.dequeueCell<TrophyCell>(QString::fromLatin1(TrophyCell::kReuseIdentifier), path);
        if (!cell) return nullptr;
        const bindings::Trophy2 trophy = trophyOf(kGridTrophies[static_cast<size_t>(path.item)]);
        cell->setTrophyImage(trophy.unlocked, QString::fromStdString(trophy.id));
        cell->titleLabel()->setText(QString::fromStdString(trophy.title));
        cell->updateProgress(trophy);
        return cell;
    }

protected:
    void viewDidLoad() override {
        TrophyBackdrop::viewDidLoad();
        grid_ = new toolkit::CollectionView(this);
        grid_->setObjectName(QStringLiteral("trophyGrid"));
        grid_->collectionLayout().setItemSize(QSizeF(TrophyCell::kItemWidth, TrophyCell::kItemHeight));
        grid_->collectionLayout().setSectionInsets(QMarginsF(16, 16, 16, 16));
        grid_->registerCell(QString::fromLatin1(TrophyCell::kReuseIdentifier), [] { return new TrophyCell; });
        grid_->setDataSource(this);
    }
    void layoutSubviews() override {
        TrophyBackdrop::layoutSubviews();
        if (grid_) grid_->setGeometry(rect());
    }

private:
    toolkit::CollectionView* grid_ = nullptr;
};

// The preview card in a card-sized frame in the middle of the screen, as a context menu
// shows it above its (here absent) actions.
class TrophyPreviewHost : public TrophyBackdrop {
public:
    explicit TrophyPreviewHost(bindings::Trophy2 trophy)
        : TrophyBackdrop(toolkit::Palette::vmraThirdColor().toQColor()), trophy_(std::move(trophy)) {}

protected:
    void viewDidLoad() override {
        TrophyBackdrop::viewDidLoad();
        preview_ = new TrophyPreviewViewController(trophy_);
        preview_->setAutoFillBackground(true);
        QPalette colours = preview_->palette();
        colours.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        preview_->setPalette(colours);
        preview_->setGeometry(cardFrame());
        addChild(preview_);
    }
    void layoutSubviews() override {
        TrophyBackdrop::layoutSubviews();
        if (preview_) preview_->setGeometry(cardFrame());
    }

private:
    QRect cardFrame() const {
        const int width = std::min(360, this->width() - 40);
        const int height = std::min(520, this->height() - 40);
        return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

    bindings::Trophy2 trophy_;
    TrophyPreviewViewController* preview_ = nullptr;
};

bindings::Trophy2 previewTrophy(const char* id, bool unlocked) {
    bindings::Trophy2 trophy;
    trophy.id = id;
    trophy.title = "Four Seasons";
    trophy.description = "Change the season of your project 4 times.";
    trophy.rewardPoints = 50;
    trophy.unlocked = unlocked;
    trophy.count = unlocked ? 4 : 2;
    trophy.unlockValue = 4;
    return trophy;
}

const toolkit::ScreenRegistry::SampleRegistration
    kTrophyGridSample(QStringLiteral("TrophyGridSample"),
                      [](toolkit::Window& window) { window.setRootViewController(new TrophyGrid); });

const toolkit::ScreenRegistry::SampleRegistration
    kTrophyPreviewSquareSample(QStringLiteral("TrophyPreviewSquareSample"), [](toolkit::Window& window) {
        window.setRootViewController(new TrophyPreviewHost(previewTrophy("quatre_saisons", true)));
    });

const toolkit::ScreenRegistry::SampleRegistration kTrophyPreviewLandscapeSample(
    QStringLiteral("TrophyPreviewLandscapeSample"), [](toolkit::Window& window) {
        window.setRootViewController(new TrophyPreviewHost(previewTrophy("launch_artwork", false)));
    });

const toolkit::ScreenRegistry::SampleRegistration
    kTrophiesScreenSample(QStringLiteral("TrophiesScreenSample"), [](toolkit::Window& window) {
        window.setRootViewController(new TrophiesViewController);
    });

} // namespace

} // namespace onboarding
