// The community blocks' sample for the screenshot harness ("CommunityBlocks"): a tag
// button of each style, normal and selected, two tag cells (one deletable), and a
// three-page slider over the style colours, shown on its second page.

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "GUI/Community/CommunityTagButton.h"
#include "GUI/Community/CommunityTagCell.h"
#include "GUI/Community/PaginatedScrollView.h"
#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace community {

namespace {

constexpr double kBlocksMargin = 16;
constexpr double kBlocksButtonWidth = 96;
constexpr double kBlocksButtonHeight = 32;
constexpr double kBlocksSpacing = 10;
constexpr double kBlocksCellWidth = 110;
constexpr double kBlocksCellHeight = 44;
constexpr double kBlocksSliderHeight = 140;
// pageView casts each page index to a TagType, so every index below this number has to be a style
// that sharedStyle knows.
constexpr int kBlocksPages = 3;

// Tag names as the community service would send them.
const char* const kBlocksTagNames[] = {"Loft", "Kitchen", "Best of", "Modern", "Garden"};

// Creates the widgets in viewDidLoad and gives them their places in layoutSubviews. It is also the
// slider's data source: the slider calls back into pageCount and pageView for its pages, which are
// sized from the slider and therefore wanted only once it has its geometry.
class CommunityBlocksSample : public toolkit::ViewController, public PaginatedScrollViewDataSource {
protected:
    void viewDidLoad() override {
        auto* root = view();
        // Without this, Qt would not paint the palette's window colour behind the samples.
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        root->setPalette(palette);

        // Paired by index with kBlocksTagNames, so both arrays need the same length. The last
        // entry shows a button without a tag type.
        const std::optional<TagType> styles[] = {TagType::keyword, TagType::category, TagType::award,
                                                 TagType::filter, std::nullopt};
        // The first pass adds the five normal buttons and the second the five selected ones.
        // layoutSubviews relies on this order to start the selected half on a new row.
        for (int row = 0; row < 2; ++row) {
            for (size_t i = 0; i < std::size(styles); ++i) {
                auto* button = new CommunityTagButton(root);
                button->configure(styles[i], QString::fromUtf8(kBlocksTagNames[i]), std::nullopt,
                                  std::nullopt);
                button->setSelected(row == 1);
                buttons_.push_back(button);
            }
        }
        for (int i = 0; i < 2; ++i) {
            auto* cell = new CommunityTagCell(root);
            cell->configure(i == 0 ? TagType::keyword : TagType::category,
                            QString::fromUtf8(kBlocksTagNames[i]), std::nullopt, i == 0, std::nullopt, false);
            cells_.push_back(cell);
        }
        // The rectangle is provisional, since layoutSubviews sets the real one. Pages count from
        // 0, so 1 is the second page.
        slider_ = new PaginatedScrollView(QRect(0, 0, 300, int(kBlocksSliderHeight)), 1, root);
        slider_->setViewDataSource(this);
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        // A layout can come before viewDidLoad has run. The slider is created last, so once it
        // exists the buttons and cells do too.
        if (!slider_) return;
        // Rows of buttons that wrap at the screen's width.
        double x = kBlocksMargin;
        double y = kBlocksMargin;
        const double right = width() - kBlocksMargin;
        for (size_t i = 0; i < buttons_.size(); ++i) {
            // A new row starts at the first selected button or when the next button would cross
            // the right margin. On a screen 390 wide the limit is 374: buttons at 16, 122 and 228
            // fit, but one at 334 would end at 430 and wraps.
            if (i == buttons_.size() / 2 || x + kBlocksButtonWidth > right) {
                x = kBlocksMargin;
                y += kBlocksButtonHeight + kBlocksSpacing;
            }
            buttons_[i]->setGeometry(QRectF(x, y, kBlocksButtonWidth, kBlocksButtonHeight).toRect());
            x += kBlocksButtonWidth + kBlocksSpacing;
        }
        // y is still the top of the last button row, so that row's height is added before the gap.
        y += kBlocksButtonHeight + 2 * kBlocksSpacing;
        for (size_t i = 0; i < cells_.size(); ++i) {
            cells_[i]->setGeometry(QRectF(kBlocksMargin + double(i) * (kBlocksCellWidth + kBlocksSpacing), y,
                                          kBlocksCellWidth, kBlocksCellHeight)
                                       .toRect());
            // Lays out the cell's content for the geometry just set.
            toolkit::runLayout(cells_[i]);
        }
        y += kBlocksCellHeight + 2 * kBlocksSpacing;
        slider_->setGeometry(
            QRectF(kBlocksMargin, y, width() - 2 * kBlocksMargin, kBlocksSliderHeight).toRect());
        // Must follow setGeometry: pageView reads the slider's width and height, and pages made
        // earlier would keep the old size.
        slider_->reloadData();
    }

    int pageCount(PaginatedScrollView&) override { return kBlocksPages; }
    // Makes a new card at each request, without a parent, for the slider to place. The index
    // counts from 0, the number shown from 1.
    QWidget* pageView(PaginatedScrollView&, int page) override {
        auto* card = new toolkit::StyledView();
        card->setBackgroundColor(sharedStyle().fadeColor(static_cast<TagType>(page)));
        auto* number = new toolkit::AttributedLabel(QString::number(page + 1), card);
        number->setFont(toolkit::Fonts::bold(48));
        number->setTextColor(sharedStyle().homeColor(static_cast<TagType>(page)));
        number->setAlignment(Qt::AlignCenter);
        // The label takes the slider's size at this moment and does not follow later changes; the
        // reload in each layout makes up for that.
        number->setGeometry(0, 0, slider_->width(), slider_->height());
        return card;
    }

private:
    std::vector<CommunityTagButton*> buttons_;
    std::vector<CommunityTagCell*> cells_;
    PaginatedScrollView* slider_ = nullptr;
};

// Constructed during static initialisation, which registers the name before main runs. The
// controller and its widgets are created only when the function is called with a window.
const toolkit::ScreenRegistry::SampleRegistration
    kCommunityBlocksSample(QStringLiteral("CommunityBlocks"), [](toolkit::Window& window) {
        window.setRootViewController(new CommunityBlocksSample());
    });

} // namespace

} // namespace community
