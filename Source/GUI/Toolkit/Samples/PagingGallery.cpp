// A sample of paging for the screenshot harness: four pages side by side in a paging
// scroll view, each a zoomable picture with its number, and the page dots below, kept in
// step with the pages. The pictures are drawn here; no image file is read.
#include <QBoxLayout>
#include <QPainter>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/PageControl.h"
#include "GUI/Toolkit/PagingScrollView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/ZoomView.h"

namespace toolkit {

namespace {

constexpr int kPages = 4;
constexpr double kDotsHeight = PageControl::kHeight + 12;

// A picture for page `page`: bands of one hue with the page's number.
QImage pagePicture(int page) {
    QImage image(480, 320, QImage::Format_RGB32);
    const int hue = (page * 360 / kPages + 200) % 360;
    QPainter painter(&image);
    for (int band = 0; band < 8; ++band)
        painter.fillRect(QRect(band * 60, 0, 60, 320), QColor::fromHsv(hue, 90 + band * 20, 230 - band * 10));
    painter.setPen(NamedColors::named(NamedColors::kBackgroundPrimary));
    painter.setFont(Fonts::system(96));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(page + 1));
    return image;
}

class PagingScreen : public ViewController {
public:
    PagingScreen() { setObjectName(QStringLiteral("PagingGallery")); }

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("Gallery"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, NamedColors::named(NamedColors::kBackgroundPrimary));
        setPalette(p);

        pager_ = new PagingScrollView(this);
        pager_->setPagingEnabled(true);
        for (int page = 0; page < kPages; ++page) {
            auto* zoom = new ZoomView(pager_->contentView());
            zoom->setObjectName(QStringLiteral("Page%1").arg(page + 1));
            zoom->setImage(pagePicture(page));
            pages_.push_back(zoom);
        }
        dots_ = new PageControl(this);
        dots_->setNumberOfPages(kPages);
        dots_->setCurrentPage(1);

        connect(pager_, &PagingScrollView::didScroll, this,
                [this] { dots_->setCurrentPage(pager_->currentPage()); });
        connect(dots_, &PageControl::currentPageChanged, this,
                [this](int page) { pager_->scrollToPage(page, true); });
    }

    void layoutSubviews() override {
        ViewController::layoutSubviews();
        if (!pager_) return;
        const int w = width();
        const int h = std::max(0, int(height() - kDotsHeight));
        pager_->setGeometry(0, 0, w, h);
        for (int page = 0; page < kPages; ++page) pages_[size_t(page)]->setGeometry(page * w, 0, w, h);
        pager_->setContentSize(QSizeF(kPages * w, h));
        pager_->setContentOffset(QPointF(dots_->currentPage() * w, 0));
        dots_->setGeometry(0, h, w, int(kDotsHeight));
    }

private:
    PagingScrollView* pager_ = nullptr;
    PageControl* dots_ = nullptr;
    std::vector<ZoomView*> pages_;
};

void buildPaging(Window& window) {
    window.setRootViewController(new PagingScreen());
}

const ScreenRegistry::SampleRegistration kPaging(QStringLiteral("PagingGallery"), buildPaging);

} // namespace

} // namespace toolkit
