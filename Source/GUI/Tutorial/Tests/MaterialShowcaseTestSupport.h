#pragma once
// A shown key window holding a plain screen of one known colour with a button as the
// showcase's target, and a delegate that writes down the showcase's notices, for the
// spotlight showcase's tests.

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QStringList>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/MaterialShowcase.h"

namespace tutorial::testing {

// Every notice, as "will true", "did false".
class RecordingShowcaseDelegate : public MaterialShowcaseDelegate {
public:
    QStringList notices;

    void showCaseWillDismiss(MaterialShowcase*, bool didTapTarget) override { record("will", didTapTarget); }
    void showCaseDidDismiss(MaterialShowcase*, bool didTapTarget) override { record("did", didTapTarget); }

protected:
    void record(const char* notice, bool didTapTarget) {
        notices << QString::fromLatin1(notice) +
                       (didTapTarget ? QStringLiteral(" true") : QStringLiteral(" false"));
    }
};

inline const QColor kShowcaseScreenColor(200, 120, 40);
inline const QColor kShowcaseTargetColor(30, 60, 200);

class ShowcaseTest : public toolkit::testing::UiTestApp {
protected:
    void usePhone() { toolkit::DeviceProfile::current().set(toolkit::testing::UiEnvironment::phone()); }
    void usePad(int nativeHeight) {
        toolkit::DeviceProfile::current().set(
            *toolkit::DeviceProfile::device(toolkit::DeviceProfile::Idiom::Pad, nativeHeight));
    }

    // A shown key window of `size` whose screen is kShowcaseScreenColor, with a
    // kShowcaseTargetColor button at `target`.
    void makeScene(QSize size = QSize(375, 667), QRect target = QRect(170, 100, 60, 40)) {
        auto* root = new toolkit::ViewController();
        window_ = &window(size, root);
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, kShowcaseScreenColor);
        root->setPalette(palette);
        target_ = new toolkit::Button(root);
        target_->setObjectName(QStringLiteral("target"));
        target_->setBackgroundColor(kShowcaseTargetColor);
        target_->setTitleColor(Qt::yellow);
        target_->setGeometry(target);
        target_->show();
        settle();
    }

    // A showcase on the target, prepared by `fill`, shown (animated, no shadow, no skip
    // button unless `skip`).
    template <typename Fill> MaterialShowcase& show(Fill fill, bool skip = false, bool animated = true) {
        auto* showcase = new MaterialShowcase();
        showcase->setTargetViewWithButton(target_, false);
        fill(*showcase);
        showcase->showWithAnimated(animated, false, skip);
        settle();
        return *showcase;
    }
    MaterialShowcase& show() {
        return show([](MaterialShowcase&) {});
    }

    QPointF targetCentre() const { return QRectF(target_->geometry()).center(); }

    toolkit::Window* window_ = nullptr;
    toolkit::Button* target_ = nullptr;
};

} // namespace tutorial::testing
