// The screenshot harness's samples of the home bar, over the editor's grey: closed, open
// on the home group, and open on the share group, each at the width the editor gives it;
// and the stand-alone animated menu button, closed and open.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/HomeButtonView.h"
#include "GUI/EditorPanels/Samples/SampleStage.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

// The bar's widths, closed and open, and the room around it.
constexpr int kHomeBarClosedWidth = 85;
constexpr int kHomeBarOpenWidth = 275;
constexpr int kHomeBarSampleMargin = 24;
constexpr int kHomeButtonViewWidth = 200;
constexpr int kHomeButtonViewHeight = 48;

class HomeBarSample : public toolkit::ViewController {
public:
    explicit HomeBarSample(MenuMode mode) : mode_(mode) {}

protected:
    void viewDidLoad() override {
        static const char* const names[] = {"HomeBarSmall", "HomeBarHome", "HomeBarShare"};
        setObjectName(QString::fromLatin1(names[static_cast<int>(mode_)]));
        paintSampleBackground(*this);

        auto* bar = new HomeBar(this);
        if (mode_ != MenuMode::small) bar->setMenuMode(MenuMode::home);
        if (mode_ == MenuMode::share) bar->setMenuMode(MenuMode::share);
        const bool open = mode_ != MenuMode::small;
        bar->setFixedWidth(open ? kHomeBarOpenWidth : kHomeBarClosedWidth);
        // As the editor sizes it: the column's height when open, the menu view's when closed.
        bar->setFixedHeight(open ? bar->stackView()->compressedFittingSize().height()
                                 : HomeBar::kMenuViewHeight);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, kHomeBarSampleMargin, 0, 0);
        column->addWidget(bar, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
    }

private:
    MenuMode mode_;
};

class HomeButtonViewSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("HomeButtonView"));
        paintSampleBackground(*this);
        auto* closed = new HomeButtonView(this);
        closed->setFixedSize(kHomeButtonViewWidth, kHomeButtonViewHeight);
        auto* open = new HomeButtonView(this);
        open->setFixedSize(kHomeButtonViewWidth, kHomeButtonViewHeight);
        open->buttonTouched();
        auto* shared = new HomeButtonView(this);
        shared->setFixedSize(kHomeButtonViewWidth, kHomeButtonViewHeight);
        shared->buttonTouched();
        shared->setMenuMode(MenuMode::share);
        shared->animateToMode(MenuMode::share);

        auto* column = new QVBoxLayout(this);
        column->setSpacing(kHomeBarSampleMargin);
        column->addStretch();
        for (HomeButtonView* button : {closed, open, shared}) column->addWidget(button, 0, Qt::AlignHCenter);
        column->addStretch();
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kHomeBarSmallSample(QStringLiteral("EditorPanels.HomeBarSmall"), [](toolkit::Window& window) {
        window.setRootViewController(new HomeBarSample(MenuMode::small));
    });
const toolkit::ScreenRegistry::SampleRegistration
    kHomeBarHomeSample(QStringLiteral("EditorPanels.HomeBarHome"), [](toolkit::Window& window) {
        window.setRootViewController(new HomeBarSample(MenuMode::home));
    });
const toolkit::ScreenRegistry::SampleRegistration
    kHomeBarShareSample(QStringLiteral("EditorPanels.HomeBarShare"), [](toolkit::Window& window) {
        window.setRootViewController(new HomeBarSample(MenuMode::share));
    });
const toolkit::ScreenRegistry::SampleRegistration
    kHomeButtonViewSample(QStringLiteral("EditorPanels.HomeButtonView"), [](toolkit::Window& window) {
        window.setRootViewController(new HomeButtonViewSample());
    });

} // namespace

} // namespace editorpanels
