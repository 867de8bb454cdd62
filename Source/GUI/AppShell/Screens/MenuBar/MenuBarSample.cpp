// The two menu bars in the screenshot harness, each along the bottom of a plain screen:
// the phone's row of icons, and the larger screens' icons over their titles.
#include <QVBoxLayout>

#include "GUI/AppShell/Screens/MenuBar/MenuBar.h"
#include "GUI/AppShell/Screens/MenuBar/iPadMenuBar.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

class MenuBarSampleScreen : public toolkit::ViewController {
public:
    explicit MenuBarSampleScreen(bool large) : large_(large) {}

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, toolkit::Palette::vmraThirdColor().toQColor());
        setPalette(palette);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch();
        MenuBar* bar = large_ ? new iPadMenuBar(this) : new MenuBar(this);
        bar->setBackgroundColor(Qt::white);
        bar->setFixedHeight(static_cast<int>(MenuBar::kHeight));
        bar->setSuperViewController(this);
        column->addWidget(bar);
    }

private:
    bool large_;
};

const toolkit::ScreenRegistry::SampleRegistration
    kMenuBarSample(QStringLiteral("MenuBar"), [](toolkit::Window& window) {
        window.setRootViewController(new MenuBarSampleScreen(false));
    });

const toolkit::ScreenRegistry::SampleRegistration
    kIPadMenuBarSample(QStringLiteral("iPadMenuBar"), [](toolkit::Window& window) {
        window.setRootViewController(new MenuBarSampleScreen(true));
    });

} // namespace

} // namespace shell
