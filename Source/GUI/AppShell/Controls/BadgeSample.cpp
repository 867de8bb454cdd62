// The badges' sample for the screenshot harness: a row of badges as layouts use them, a
// single digit (a circle), two digits, a word (a capsule) and an outlined one, on a
// dark card so the white outline shows.
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

#include "GUI/AppShell/Controls/BadgeSwift.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

constexpr int kBadgeSampleMargin = 24;
constexpr int kBadgeSampleSpacing = 16;

class BadgesSampleScreen : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, toolkit::Palette::darkBlue().toQColor());
        setPalette(palette);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kBadgeSampleMargin, kBadgeSampleMargin, kBadgeSampleMargin,
                                   kBadgeSampleMargin);
        auto* row = new QHBoxLayout();
        row->setSpacing(kBadgeSampleSpacing);
        // Sample data: badges carry counts and short words set by their layouts.
        const QString texts[] = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("New"),
                                 QStringLiteral("3")};
        for (const QString& text : texts) {
            auto* badge = new BadgeSwift(text, this);
            QPalette textPalette = badge->palette();
            textPalette.setColor(QPalette::WindowText, Qt::white);
            badge->setPalette(textPalette);
            row->addWidget(badge, 0, Qt::AlignVCenter);
        }
        auto* bordered = static_cast<BadgeSwift*>(row->itemAt(row->count() - 1)->widget());
        bordered->setBorderWidth(2);
        bordered->setBadgeColor(toolkit::Palette::homeGreen().toQColor());
        bordered->setShadowOpacityBadge(0.5);
        row->addStretch(1);
        column->addLayout(row);
        column->addStretch(1);
    }
};

const toolkit::ScreenRegistry::SampleRegistration
    kBadgesSample(QStringLiteral("Badges"),
                  [](toolkit::Window& window) { window.setRootViewController(new BadgesSampleScreen()); });

} // namespace

} // namespace shell
