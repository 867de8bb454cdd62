// The screenshot harness's gallery of the editor's buttons: a menu-bar button as the bar
// gives it and once clicked (marked), and the shutter button inside its ring.
#include <QHBoxLayout>
#include <QIcon>
#include <QPalette>
#include <QVBoxLayout>

#include "GUI/EditorPanels/ContainerTakeButton.h"
#include "GUI/EditorPanels/MenuButton.h"
#include "GUI/EditorPanels/TakeButton.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Symbols.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace editorpanels {

namespace {

constexpr int kMenuButtonWidth = 72;
constexpr int kMenuButtonHeight = 50;
constexpr int kRingSize = 70;
constexpr int kShutterSize = 55;
constexpr int kSpacing = 24;

class ButtonsGallery : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("EditorPanelsButtons"));
        // A child widget does not paint its palette's Window colour by itself. Without this flag
        // the colour set below could go unseen.
        setAutoFillBackground(true);
        // palette() gives a read-only reference, so a copy is changed and then set back.
        QPalette colours = palette();
        colours.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(colours);

        auto* row = new QHBoxLayout();
        row->setSpacing(kSpacing);
        row->addStretch();
        // The same title twice, so the pair differs in nothing but the mark left by the click.
        row->addWidget(menuButton(QStringLiteral("Home"), false));
        row->addWidget(menuButton(QStringLiteral("Home"), true));
        row->addWidget(shutter());
        row->addStretch();

        auto* column = new QVBoxLayout(this);
        column->addStretch();
        column->addLayout(row);
        column->addStretch();
    }

private:
    // Builds one button with a fixed size, since no real bar is there to size it. The picture, the
    // title and the colour are all set before the optional click.
    QWidget* menuButton(const QString& title, bool marked) {
        auto* button = new MenuButton(this);
        button->setFixedSize(kMenuButtonWidth, kMenuButtonHeight);
        const QIcon icon = toolkit::Symbols::icon(QStringLiteral("eye"), MenuButton::kIconSize,
                                                  toolkit::Palette::darkGrey().toQColor());
        // The size is in layout units and the ratio is passed separately, so on a screen of ratio
        // 2 the icon is requested with twice as many pixels each way and stays sharp.
        button->setImage(
            icon.pixmap(QSize(MenuButton::kIconSize, MenuButton::kIconSize), devicePixelRatioF()).toImage());
        button->setTitle(title);
        button->nameLabel()->setTextColor(toolkit::Palette::darkGrey().toQColor());
        // The mark is obtained by a real click through the button's own handling, not by setting a
        // state from here.
        if (marked) button->click();
        return button;
    }

    // Returns the ring with the disc as its child, so adding the ring to the row brings both. No
    // layout holds the disc; its position is relative to the ring.
    QWidget* shutter() {
        auto* ring = new ContainerTakeButton(this);
        ring->setFixedSize(kRingSize, kRingSize);
        auto* disc = new TakeButton(ring);
        // Integer division: (70 - 55) / 2 gives 7, which leaves 7 at the left and top and 8 at the
        // right and bottom.
        const int inset = (kRingSize - kShutterSize) / 2;
        disc->setGeometry(inset, inset, kShutterSize, kShutterSize);
        return ring;
    }
};

// The gallery is created inside the lambda, once a window is supplied, and not while this constant
// is being initialised.
const toolkit::ScreenRegistry::SampleRegistration
    kButtons(QStringLiteral("EditorPanels.Buttons"),
             [](toolkit::Window& window) { window.setRootViewController(new ButtonsGallery()); });

} // namespace

} // namespace editorpanels
