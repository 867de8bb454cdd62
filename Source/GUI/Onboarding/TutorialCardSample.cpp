// The tutorial card in each of its ten types, for the screenshot harness: the texts of
// real tutorial steps (the gif card looks for its step's animation, which a build without
// the tutorial's videos lacks, and shows its empty image area), a grid of two columns on a
// phone and five on the desktop, and the close button on the main card's corner, where
// the mask puts it.
#include <QPalette>
#include <algorithm>
#include <utility>

#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Flags/TutorialContents.h"

namespace onboarding {

namespace {

constexpr double kMargin = 16;
constexpr double kSpacing = 14;
constexpr int kWideColumns = 5;
constexpr int kNarrowColumns = 2;
constexpr double kWideScreen = 900;
constexpr double kMinimumRowHeight = 72;

// Each type with the step whose texts it shows; the cards with the most text first, two
// by two, and the empty ones (next, bot) last.
const std::pair<CardType, const char*> kCards[] = {
    {CardType::Main, "scene3d_welcome"},
    {CardType::Full, "scene3d_draw_room"},
    {CardType::Error, "scene3d_draw_room_too_small_error"},
    {CardType::End, "scene3d_end"},
    {CardType::Action, "scene3d_go2d"},
    {CardType::Comment, "scene3d_go3d"},
    {CardType::Okay, "scene3d_draw_room_bravo"},
    {CardType::Gif, "scene3d_draw_room_gif"},
    {CardType::Next, "scene3d_go3d"},
    {CardType::Bot, "scene3d_go3d"},
};

// The height a card needs to show its content at `width`: its visible parts at their
// heights for the stack's width, with the spacing and the margins.
double neededHeight(const TutorialCard& card, double width) {
    const int inner = static_cast<int>(width - 2 * TutorialCard::kContentMargin);
    double height = 2 * TutorialCard::kContentMargin;
    int shown = 0;
    for (const QWidget* part : card.stackView()->arrangedSubviews()) {
        if (part->isHidden()) continue;
        height += part->hasHeightForWidth() ? part->heightForWidth(inner) : part->sizeHint().height();
        ++shown;
    }
    return height + std::max(0, shown - 1) * TutorialCard::kStackSpacing;
}

QString textOf(const QString& key) {
    return key.isEmpty() ? QString() : toolkit::Texts::get(key);
}

class TutorialCardGallery : public toolkit::ViewController {
public:
    TutorialCardGallery() { setObjectName(QStringLiteral("TutorialCardGallery")); }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kDimming));
        setPalette(p);
        for (const auto& [type, key] : kCards) {
            auto* card = new TutorialCard(this);
            const tutorial::TutorialContent content = tutorial::scene3dTutorialContents()
                                                          .find(QLatin1String(key))
                                                          .value_or(tutorial::TutorialContent{});
            card->setContentHidden(false);
            card->setCardType(type);
            card->applyCardType(type);
            card->configure(type, textOf(content.title), textOf(content.content), textOf(content.action),
                            content.image);
            card->setCardSize(type, CardSize::Normal, false);
            cards_.push_back(card);
        }
        closeButton_ = new TutoCloseButton(this);
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (cards_.empty()) return;
        const int columns = width() >= kWideScreen ? kWideColumns : kNarrowColumns;
        const int rows = (static_cast<int>(cards_.size()) + columns - 1) / columns;
        const double cardWidth = (width() - 2 * kMargin - (columns - 1) * kSpacing) / columns;
        // Each row as high as its fullest card needs, all of them stretched or squeezed
        // alike to fill the screen.
        std::vector<double> rowHeights(static_cast<size_t>(rows), kMinimumRowHeight);
        for (size_t index = 0; index < cards_.size(); ++index) {
            double& row = rowHeights[index / static_cast<size_t>(columns)];
            row = std::max(row, neededHeight(*cards_[index], cardWidth));
        }
        double needed = 0;
        for (double row : rowHeights) needed += row;
        const double scale = (height() - 2 * kMargin - (rows - 1) * kSpacing) / needed;
        double y = kMargin;
        for (int row = 0; row < rows; ++row) {
            const double rowHeight = rowHeights[static_cast<size_t>(row)] * scale;
            for (int column = 0; column < columns; ++column) {
                const size_t index = static_cast<size_t>(row * columns + column);
                if (index >= cards_.size()) break;
                const double x = kMargin + column * (cardWidth + kSpacing);
                cards_[index]->setGeometry(QRectF(x, y, cardWidth, rowHeight).toRect());
            }
            y += rowHeight + kSpacing;
        }
        const QRect first = cards_.front()->geometry();
        const int side = closeButton_->sizeHint().width();
        closeButton_->setGeometry(first.right() - side / 2, first.top() - side / 2 + 4, side, side);
        closeButton_->raise();
    }

private:
    std::vector<TutorialCard*> cards_;
    TutoCloseButton* closeButton_ = nullptr;
};

const toolkit::ScreenRegistry::SampleRegistration kTutorialCardGallery(
    QStringLiteral("TutorialCardGallery"),
    [](toolkit::Window& window) { window.setRootViewController(new TutorialCardGallery()); },
    toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop);

} // namespace

} // namespace onboarding
