// A sample of the scaling carousel for the screenshot harness: five coloured pages, the
// second one centred, its neighbours scaled down and faded at the edges. The pages are
// painted here; no image file is read.
#include <QPainter>
#include <cmath>

#include "GUI/AppShell/Carousel/ScalingCarouselCell.h"
#include "GUI/AppShell/Carousel/ScalingCarouselView.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

constexpr int kPages = 5;
const QString kPageCell = QStringLiteral("SamplePage");

// A page of one hue with its number.
class SamplePage : public toolkit::StyledView {
public:
    explicit SamplePage(QWidget* parent) : toolkit::StyledView(parent) {}
    int number = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        toolkit::StyledView::paintEvent(event);
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.setFont(toolkit::Fonts::system(64));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number));
    }
};

class SampleCell : public ScalingCarouselCell {
public:
    SampleCell() : page_(new SamplePage(this)) { setMainView(page_); }

    void showItem(int item) {
        page_->number = item + 1;
        page_->setBackgroundColor(QColor::fromHsv((item * 360 / kPages + 200) % 360, 150, 210));
        page_->update();
    }

    void layoutSubviews() override {
        page_->setGeometry(rect());
        ScalingCarouselCell::layoutSubviews();
    }

private:
    SamplePage* page_;
};

class CarouselScreen : public toolkit::ViewController, public toolkit::CollectionViewDataSource {
public:
    CarouselScreen() { setObjectName(QStringLiteral("ScalingCarouselSample")); }

    int numberOfItems(toolkit::CollectionView&, int) override { return kPages; }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        auto* cell = static_cast<SampleCell*>(view.dequeueCell(kPageCell, path));
        cell->showItem(path.item);
        return cell;
    }

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("Carousel"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(p);
        carousel_ = new ScalingCarouselView(this);
        carousel_->registerCell(kPageCell, [] { return new SampleCell(); });
        carousel_->setDataSource(this);
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (!carousel_) return;
        const int margin = 40;
        carousel_->setGeometry(0, margin, width(), std::max(0, height() - 2 * margin));
        // Wide enough for the neighbours to show beside the centred page once scaled down.
        const double inset = std::round(width() / 6.0);
        if (inset != carousel_->inset()) carousel_->setInset(inset);
    }

    // Once shown, laid out at its size: the second page centred.
    void viewDidAppear(bool) override {
        carousel_->scrollToItem(toolkit::IndexPath{0, 1}, toolkit::CollectionView::ScrollPosition::None,
                                false);
    }

private:
    ScalingCarouselView* carousel_ = nullptr;
};

const toolkit::ScreenRegistry::SampleRegistration
    kCarouselSample(QStringLiteral("ScalingCarousel"),
                    [](toolkit::Window& window) { window.setRootViewController(new CarouselScreen()); });

} // namespace

} // namespace shell
