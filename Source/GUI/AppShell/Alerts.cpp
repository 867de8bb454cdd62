/*
 * Builds ready-made alerts on a given screen and covers a screen with a loading banner. The alert
 * functions make a tinted controller, add its buttons and present it; the picture alert goes
 * through the shared AlertCollection instead. The loading functions put an overlay in the screen's
 * window and hand its timed removal to that window's overlay host. Two process-wide slots remember
 * the latest skip-tutorial alert and the current banner, so later calls can find them without
 * owning them. Showing a banner first removes the one in the slot, which keeps hiding and querying
 * down to a single overlay.
 */
#include "GUI/AppShell/Alerts.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "GUI/AppShell/AlertCollection.h"
#include "GUI/AppShell/Controls/LoadingBanner.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Logger.h"

namespace shell {

namespace alerts_detail {

using Style = toolkit::AlertController::Action::Style;

// These are keys, not wording: Texts::get looks up each one when its alert or banner is built.
// kDoneButton serves both the error alert and the picture alert, so changing it alters both.
constexpr toolkit::TextKey kOkButton{"ALERT_OK_BUTTON"};
constexpr toolkit::TextKey kCancelButton{"ALERT_BUTTON_CANCEL"};
constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};
constexpr toolkit::TextKey kSkipTutorialTitle{"TUTORIAL_SKIP_POPUP_TITLE"};
constexpr toolkit::TextKey kSkipTutorialMessage{"TUTORIAL_SKIP_POPUP_DESCRIPTION"};
constexpr toolkit::TextKey kSkipTutorialButton{"TUTORIAL_SKIP_BUTTON_TITLE"};
constexpr toolkit::TextKey kContinueTutorialButton{"CUSTOM_POP_UP_CONTINUE"};
constexpr toolkit::TextKey kLoadingBannerText{"LOADING_TEXT"};

// The two process-wide slots.
QPointer<QWidget>& bannerSlot() {
    // A QPointer turns null when its widget is deleted, so the slot cannot dangle after the
    // overlay's timer or its window has destroyed it.
    static QPointer<QWidget> overlay;
    return overlay;
}

QPointer<toolkit::AlertController>& skipTutorialSlot() {
    static QPointer<toolkit::AlertController> alert;
    return alert;
}

toolkit::AlertController* makeAlert(const QString& title, const QString& message) {
    auto* alert = new toolkit::AlertController(title, message);
    alert->setTint(toolkit::Palette::vmraMainColor().toQColor());
    return alert;
}

void present(toolkit::ViewController& screen, toolkit::AlertController* alert) {
    screen.present(alert, true);
}

// What covers a screen while something loads: a plain view of the colour asked for, which
// takes the clicks meant for the screen, with the banner near its bottom. The banner is
// placed again when the overlay changes size.
class LoadingOverlay : public QWidget {
public:
    // The text is set and the spinner started here, but the banner gets its position only in
    // resizeEvent, once the overlay has a size.
    LoadingOverlay(const QColor& color, double bottomFromEdge, const QString& text)
        : color_(color), bottomFromEdge_(bottomFromEdge),
          banner_(new LoadingBanner(
              QSize(static_cast<int>(kLoadingBannerWidth), static_cast<int>(kLoadingBannerHeight)), this)) {
        setObjectName(QStringLiteral("loadingOverlay"));
        banner_->descriptionLabel()->setText(text);
        banner_->loading()->startAnimating();
    }

    LoadingBanner* banner() const { return banner_; }

protected:
    void paintEvent(QPaintEvent*) override {
        // A fully transparent colour needs no painting; the overlay still lies over the screen and
        // takes its clicks.
        if (color_.alpha() == 0) return;
        QPainter painter(this);
        painter.fillRect(rect(), color_);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The distance is measured to the banner's centre, not its lower edge: in an overlay 800
        // high with bottomFromEdge_ 100, the centre is at y = 700. Half the banner's size is then
        // taken off to get the top-left corner that move() expects.
        const QPointF centre(width() / 2.0, height() - bottomFromEdge_);
        banner_->move(static_cast<int>(std::lround(centre.x() - kLoadingBannerWidth / 2)),
                      static_cast<int>(std::lround(centre.y() - kLoadingBannerHeight / 2)));
    }

private:
    QColor color_;
    double bottomFromEdge_;
    // Owned through Qt's parent link, as the constructor passes `this` as parent, so it is deleted
    // with the overlay.
    LoadingBanner* banner_;
};

// The part of the device's bottom safe-area inset that reaches into `view`.
double bottomSafeInset(QWidget& view, toolkit::Window& window) {
    // With an inset of 34, a view ending 20 above the window's bottom gets 14, and one ending 49
    // above it gets 0 rather than a negative value.
    const double inset = toolkit::DeviceProfile::current().safeAreaInsets().bottom();
    const double below = window.height() - (view.mapTo(&window, QPoint(0, 0)).y() + view.height());
    return std::max(0.0, inset - below);
}

void removeOverlay(QWidget* overlay) {
    // Callers pass the slot's content unchecked, so null must be accepted.
    if (!overlay) return;
    if (auto* window = qobject_cast<toolkit::Window*>(overlay->parentWidget()))
        window->overlays().remove(overlay);
    else
        overlay->deleteLater();
}

} // namespace alerts_detail

using namespace alerts_detail;

void showAlert(toolkit::ViewController& screen, const QString& title, const QString& message,
               const QString& buttonTitle, std::function<void()> handler) {
    toolkit::AlertController* alert = makeAlert(title, message);
    alert->addAction(buttonTitle, Style::Cancel, std::move(handler));
    present(screen, alert);
}

void showAlert(toolkit::ViewController& screen, const QString& title, const QString& actionTitle,
               const QString& cancelTitle, const QString& message, Style actionStyle,
               std::function<void()> actionHandler, std::function<void()> cancelHandler) {
    toolkit::AlertController* alert = makeAlert(title, message);
    alert->addAction(actionTitle, actionStyle, std::move(actionHandler));
    alert->addAction(cancelTitle, Style::Cancel, std::move(cancelHandler));
    present(screen, alert);
}

void showTextFieldAlert(toolkit::ViewController& screen, const QString& title, const QString& message,
                        const QString& text, const QString& emptyTextError, TextFieldCompletion completion,
                        std::function<void()> cancelHandler) {
    toolkit::AlertController* alert = makeAlert(title, message);
    // The lambda captures by reference, so it relies on addTextField running it before this
    // function returns.
    alert->addTextField([&title, &text](toolkit::TextField* field) {
        field->setPlaceholder(title);
        field->setText(text);
        field->setClearButton(true);
    });
    QPointer<toolkit::AlertController> guard(alert);
    // The handler runs after the alert closed, before it is deleted: its field is still there.
    alert->addAction(toolkit::Texts::get(kOkButton), Style::Default,
                     [guard, emptyTextError, completion = std::move(completion)] {
                         // An empty field gives no text and emptyTextError; "abc" gives the text
                         // and no error. Only a truly empty string counts as empty: a single space
                         // is passed on as typed text.
                         if (!guard || !completion) return;
                         const QList<toolkit::TextField*> fields = guard->textFields();
                         if (fields.isEmpty()) return;
                         const QString typed = fields.first()->text();
                         if (typed.isEmpty())
                             completion(std::nullopt, emptyTextError);
                         else
                             completion(typed, std::nullopt);
                     });
    alert->addAction(toolkit::Texts::get(kCancelButton), Style::Cancel, std::move(cancelHandler));
    present(screen, alert);
}

void showErrorAlert(toolkit::ViewController& screen, const QString& message) {
    showAlert(screen, toolkit::Texts::get(kErrorTitle), message, toolkit::Texts::get(kDoneButton));
}

void showSkipTutorialAlert(toolkit::ViewController& screen) {
    toolkit::AlertController* alert =
        makeAlert(toolkit::Texts::get(kSkipTutorialTitle), toolkit::Texts::get(kSkipTutorialMessage));
    // A second call overwrites the slot without closing the earlier alert, so skipTutorialAlert()
    // returns the newest one, or null once that has been deleted.
    skipTutorialSlot() = alert;
    // The button may be chosen after the screen has gone; the weak pointer then makes the action
    // do nothing.
    QPointer<toolkit::ViewController> guard(&screen);
    alert->addAction(toolkit::Texts::get(kSkipTutorialButton), Style::Destructive, [guard] {
        if (guard) presentProjectsMenu(*guard);
    });
    alert->addAction(toolkit::Texts::get(kContinueTutorialButton), Style::Cancel);
    present(screen, alert);
}

toolkit::AlertController* skipTutorialAlert() {
    return skipTutorialSlot();
}

void presentPictureAlert(toolkit::ViewController& host, const QString& title, const QString& message,
                         const QImage& picture) {
    AlertCollection& collection = AlertCollection::sharedCollection();
    // The shared collection keeps this host after the alert, so later alerts shown through it use
    // the same screen until another is set or this one is destroyed.
    collection.setHostViewController(&host);
    // The cancel index 0 refers to the only button, Done, which gives it the cancel style.
    collection.showPictureAlert(title, message, QStringList{toolkit::Texts::get(kDoneButton)}, 0,
                                std::nullopt, picture, [](int) {});
}

void showLoadingBanner(toolkit::ViewController& screen, const QColor& backgroundColor, double bottomOffset) {
    showLoadingBanner(screen, backgroundColor, bottomOffset, toolkit::Texts::get(kLoadingBannerText));
}

void showLoadingBanner(toolkit::ViewController& screen, const QColor& backgroundColor, double bottomOffset,
                       const QString& text) {
    toolkit::Window* window = screen.hostWindow();
    // Checked before the old banner is removed, so a call for a screen in no window leaves a
    // banner already showing untouched.
    if (!window) {
        VMR_LOG_WARNING("no loading banner over %s: it is in no window", qPrintable(screen.objectName()));
        return;
    }
    // One banner on screen: the one shown before goes now, with its timer, wherever it is
    // (its window's banner slot would replace it, but not one in another window).
    removeOverlay(bannerSlot());
    QWidget* view = screen.view();
    // With 34 of the inset reaching into the view and a bottomOffset of 60, the banner's centre
    // sits 94 above the view's bottom.
    auto* overlay = new LoadingOverlay(backgroundColor, bottomSafeInset(*view, *window) + bottomOffset, text);
    const QRect area(view->mapTo(window, QPoint(0, 0)), view->size());
    // Both rectangles are in window coordinates. A view covering the whole window asks the host to
    // fill it; a smaller one fixes the overlay to its own area, leaving the rest of the window
    // uncovered.
    const bool fill = area == window->rect();
    if (!fill) overlay->setGeometry(area);
    // When show returns false, neither the slot nor the timer is set for this overlay.
    if (!window->overlays().show(QString::fromLatin1(toolkit::OverlayHost::kBanner), overlay, fill)) return;
    bannerSlot() = overlay;
    // The timer is the overlay's: it ends with it and never removes a later banner.
    window->overlays().removeAfter(overlay, kLoadingBannerLifetime);
}

void hideLoadingBanner() {
    // Taken by reference so that the null reaches the static slot. Clearing it at once makes
    // loadingOverlay() return null even while the overlay still awaits deletion.
    QPointer<QWidget>& slot = bannerSlot();
    removeOverlay(slot);
    slot = nullptr;
}

QWidget* loadingOverlay() {
    // isVisibleTo looks only at hiding below the parent, so a banner in a window that is not
    // itself on screen still counts as showing.
    QWidget* overlay = bannerSlot();
    // One its timer removed is hidden, waiting to be deleted.
    return overlay && overlay->isVisibleTo(overlay->parentWidget()) ? overlay : nullptr;
}

toolkit::Window* topWindow() {
    return toolkit::keyWindow();
}

} // namespace shell
