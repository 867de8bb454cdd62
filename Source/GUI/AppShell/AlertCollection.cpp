/*
 * Builds alerts of several kinds and shows them over a host screen. Each show method checks the
 * host at once, then posts a task that starts a new alert with beginAlert, adds its buttons and
 * extra views, and presents it; text-field alerts are instead presented by the caller, through a
 * function it is given. The collection holds one current alert and pointers to its parts, so
 * closeAlert and updateProgress act on whichever alert was begun last. Callbacks guard the host,
 * the alert and the collection with weak pointers, because any of them may go while work is
 * queued.
 */
#include "GUI/AppShell/AlertCollection.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/ViewController.h"
#include "Platform/Logger.h"

namespace shell {

namespace alert_collection_detail {

using Style = toolkit::AlertController::Action::Style;

// An alert whose extra views (picture, spinner, bar, counter) sit at fixed places from
// the card's edges rather than in its layout: the message's trailing line breaks make
// the room they take. They are placed again after every layout of the card.
class PlacedAlert : public toolkit::AlertController {
public:
    using Placement = std::function<void(QWidget& card)>;

    PlacedAlert(const QString& title, const QString& message) : AlertController(title, message) {}

    // Asks for a new layout, so views placed after the card was first laid out still get their
    // position.
    void setPlacement(Placement placement) {
        placement_ = std::move(placement);
        setNeedsLayout(this);
    }

    // The base class lays out the card first, because the placement measures from the card's final
    // size. An alert without a card or a placement gets the plain layout.
    void layoutSubviews() override {
        AlertController::layoutSubviews();
        if (placement_ && card()) placement_(*card());
    }

private:
    Placement placement_;
};

// The picture alert's picture: filled to its frame (cut to keep its proportions), with
// rounded corners clipping it.
class RoundedImageView : public toolkit::ImageView {
public:
    RoundedImageView(double radius, QWidget* parent) : ImageView(parent), radius_(radius) {
        setContentMode(ContentMode::AspectFill);
    }

protected:
    // Draws the image itself so that it can be clipped to the rounded frame; without an image or
    // an area nothing is drawn.
    void paintEvent(QPaintEvent*) override {
        const QImage shown = displayedImage();
        if (shown.isNull() || width() <= 0 || height() <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.setClipPath(clip);
        // Works in logical units, hence the division by the pixel ratio. A 400x200 image at ratio
        // 2 counts as 200x100; in a 100x100 frame it stays 200x100 and is drawn from x = -50, so
        // the clip cuts 50 from each side.
        const QSizeF source = QSizeF(shown.size()) / shown.devicePixelRatio();
        const QSizeF filled = source.scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRectF(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled), shown);
    }

private:
    double radius_;
};

// With a count of 2, "Wait" becomes "Wait" and two line breaks, which makes the card taller; a
// count of 0 leaves the message as it is.
QString withLineBreaks(const QString& message, int count) {
    return message + QString(count, QLatin1Char('\n'));
}

// Widget geometry takes whole numbers. Halves round away from zero, so 44.5 gives 45.
int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace alert_collection_detail

using namespace alert_collection_detail;

// Starts without a host; until there is one, the show methods log a warning and show nothing.
AlertCollection::AlertCollection() : AlertCollection(nullptr) {}

AlertCollection::AlertCollection(toolkit::ViewController* host, QObject* parent)
    : QObject(parent), host_(host) {}

// Deletes an alert that was never presented; a presented one is left to its parent.
AlertCollection::~AlertCollection() {
    forgetAlert();
}

// Made on first use and never destroyed, so no destructor runs for it during program exit.
AlertCollection& AlertCollection::sharedCollection() {
    static AlertCollection* shared = new AlertCollection();
    return *shared;
}

// Fills the host pointer and tells whether there is one. It is asked before any work is queued, so
// a caller learns of a missing host within its own call.
bool AlertCollection::hasHost(toolkit::ViewController** host) const {
    *host = host_.data();
    if (*host) return true;
    VMR_LOG_WARNING("%s", kNoHostMessage);
    return false;
}

// Without a scheduler the task is dropped, and with it any callback it would have called.
void AlertCollection::post(std::function<void()> task) {
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    if (!scheduler) {
        VMR_LOG_WARNING("no main-thread queue: the alert work is dropped");
        return;
    }
    // Owned by the collection: work still queued when it goes never runs.
    scheduler->after(this, 0.0, std::move(task));
}

// Lets go of the current alert without closing it. An alert with a parent belongs to that parent,
// so only the pointer is cleared. deleteLater waits for the event loop, so code of the alert that
// is still running can finish.
void AlertCollection::forgetAlert() {
    // An alert never presented (a text-field alert whose caller did not present it) has no
    // owner but us.
    if (alertController_ && !alertController_->parent()) alertController_->deleteLater();
    alertController_ = nullptr;
}

// The bar, label and picture are children of the old alert's card, so their pointers must go along
// with it; otherwise a late updateProgress would reach into the previous alert.
void AlertCollection::releaseAlertParts() {
    if (!alertController_) return;
    forgetAlert();
    progressBar_ = nullptr;
    label_ = nullptr;
    imageView_ = nullptr;
}

// The object made is a PlacedAlert although the return type is the base class. The static_casts in
// the activity, progress and picture methods depend on this. An earlier alert that is on screen is
// not dismissed here, only forgotten.
toolkit::AlertController* AlertCollection::beginAlert(const QString& title, const QString& message) {
    releaseAlertParts();
    auto* alert = new PlacedAlert(title, message);
    alertController_ = alert;
    return alert;
}

// The host may have gone since the task was queued; then nothing is shown and the completion is
// not called. The alert stays held without a parent, so the next forgetAlert deletes it.
void AlertCollection::present(toolkit::ViewController* host, std::function<void()> completion) {
    if (!host || !alertController_) return;
    // Laid out before it is shown, so the placed views have their positions from the start.
    alertController_->layoutSubviews();
    host->present(alertController_, true, std::move(completion));
}

// Makes the function that a text-field caller uses to show its alert when it is ready. The caller
// may keep it and call it late or twice, so everything is held weakly and checked again when the
// posted task runs. If another alert was begun in between, the call does nothing.
AlertCollection::PresentAlert AlertCollection::presenter(const QPointer<toolkit::ViewController>& host,
                                                         toolkit::AlertController* alert) {
    QPointer<AlertCollection> self(this);
    QPointer<toolkit::AlertController> alertGuard(alert);
    return [self, host, alertGuard] {
        if (!self) return;
        self->post([self, host, alertGuard] {
            // Only the alert still held, and only once: a screen presented again would be
            // refused, and the refusal deletes it.
            if (!self || !alertGuard || self->alertController_ != alertGuard || alertGuard->parent()) return;
            self->present(host);
        });
    };
}

void AlertCollection::closeAlert(std::function<void()> completion) {
    post([this, completion = std::move(completion)] {
        // With no current alert there is nothing to dismiss, and the completion is not called.
        if (!alertController_) return;
        QPointer<AlertCollection> self(this);
        QPointer<toolkit::AlertController> closing(alertController_);
        // The dismissal ends later, and by then another show method may have replaced the current
        // alert. The alert being closed is therefore remembered and compared before the shared
        // pointers are cleared.
        alertController_->dismiss(true, [self, closing, completion] {
            if (!self) return;
            // A newer alert shown meanwhile keeps its parts.
            if (self->alertController_ == closing || !self->alertController_) {
                self->alertController_ = nullptr;
                self->progressBar_ = nullptr;
                self->label_ = nullptr;
                self->imageView_ = nullptr;
            }
            // Called in both cases, whether or not a newer alert has taken over.
            if (completion) completion();
        });
    });
}

// Adds one button per title, in order, and each reports its own index, the cancel button included.
// With "Delete" and "Keep", cancel index 1 and destructive indexes {0}, the first is destructive
// and calls action(0), the second is the cancel button and calls action(1). An index named in both
// is destructive.
void AlertCollection::makeButtonActions(toolkit::AlertController& alert, const QStringList& titles,
                                        std::optional<int> cancelIndex,
                                        const std::optional<QList<int>>& destructive,
                                        const std::function<void(int)>& action) {
    for (int i = 0; i < titles.size(); ++i) {
        Style style = Style::Default;
        if (destructive && destructive->contains(i))
            style = Style::Destructive;
        else if (cancelIndex && *cancelIndex == i)
            style = Style::Cancel;
        alert.addAction(titles[i], style, [action, i] {
            if (action) action(i);
        });
    }
}

void AlertCollection::showOneButtonAlert(const QString& title, const QString& message,
                                         const QString& buttonTitle, std::function<void()> action) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) return;
    // The host is held weakly from here on, because it may be destroyed before the task runs;
    // present then gets null and returns. The other show methods do the same.
    QPointer<toolkit::ViewController> guard(host);
    post([this, guard, title, message, buttonTitle, action = std::move(action)] {
        toolkit::AlertController* alert = beginAlert(title, message);
        alert->addAction(buttonTitle, Style::Default, [action] {
            if (action) action();
        });
        present(guard);
    });
}

void AlertCollection::showButtonsAlert(const QString& title, const QString& message,
                                       const QStringList& buttonTitles, std::optional<int> cancelIndex,
                                       std::optional<QList<int>> destructiveIndices,
                                       std::function<void(int)> action) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) return;
    QPointer<toolkit::ViewController> guard(host);
    // Captures copies of the arguments, since the caller's strings and lists may be gone when the
    // task runs.
    post([=, this] {
        toolkit::AlertController* alert = beginAlert(title, message);
        makeButtonActions(*alert, buttonTitles, cancelIndex, destructiveIndices, action);
        present(guard);
    });
}

// No button is added, so closing is left to code such as closeAlert. The completion gets false at
// once when there is no host, or true when the presentation has finished.
void AlertCollection::showMessageAlert(const QString& title, const QString& message,
                                       std::function<void(bool)> completion) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) {
        if (completion) completion(false);
        return;
    }
    QPointer<toolkit::ViewController> guard(host);
    post([=, this] {
        beginAlert(title, message);
        present(guard, [completion] {
            if (completion) completion(true);
        });
    });
}

void AlertCollection::showActivityAlert(const QString& title, const QString& message,
                                        const QColor& indicatorColor, bool largeIndicator,
                                        std::function<void(bool)> completion) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) {
        if (completion) completion(false);
        return;
    }
    QPointer<toolkit::ViewController> guard(host);
    post([=, this] {
        // The larger spinner needs more height, so the message gets three trailing line breaks
        // instead of two. The cast holds because beginAlert makes a PlacedAlert.
        auto* alert =
            static_cast<PlacedAlert*>(beginAlert(title, withLineBreaks(message, largeIndicator ? 3 : 2)));
        auto* spinner = new toolkit::ActivityIndicator(
            alert->card(), largeIndicator ? toolkit::ActivityIndicator::Size::Large
                                          : toolkit::ActivityIndicator::Size::Medium);
        spinner->setObjectName(QStringLiteral("alertActivity"));
        spinner->setColor(indicatorColor);
        spinner->startAnimating();
        // Put above the card's other children, which could otherwise cover it.
        spinner->raise();
        activityIndicator_ = spinner;
        // Centres the spinner and keeps its lower edge kSpinnerBottom above the card's: in a card
        // 270 wide, a spinner 20 wide starts at x = 125. The spinner is a child of the card, so it
        // exists as long as there is a card to lay out.
        alert->setPlacement([spinner](QWidget& card) {
            const QSize size = spinner->sizeHint();
            spinner->setGeometry((card.width() - size.width()) / 2,
                                 card.height() - rounded(kSpinnerBottom) - size.height(), size.width(),
                                 size.height());
        });
        present(guard, [completion] {
            if (completion) completion(true);
        });
    });
}

// Builds the alert but does not show it: the configuration gets the field, to prepare it, and a
// function that presents the alert. Without a host it gets null and a function that does nothing.
// The completion gets the field for the done button and null for cancel.
void AlertCollection::showTextFieldAlert(const QString& title, const QString& message,
                                         const QString& doneTitle, const QString& cancelTitle,
                                         std::function<void(toolkit::TextField*, PresentAlert)> configuration,
                                         std::function<void(toolkit::TextField*)> completion) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) {
        if (configuration) configuration(nullptr, [] {});
        return;
    }
    QPointer<toolkit::ViewController> guard(host);
    post([=, this] {
        toolkit::AlertController* alert = beginAlert(title, message);
        alert->addTextField();
        // The alert keeps its own actions, so a button refers back to it weakly and looks up the
        // fields only when pressed.
        QPointer<toolkit::AlertController> alertGuard(alert);
        alert->addAction(doneTitle, Style::Default, [alertGuard, completion] {
            if (!completion) return;
            const QList<toolkit::TextField*> fields =
                alertGuard ? alertGuard->textFields() : QList<toolkit::TextField*>();
            completion(fields.isEmpty() ? nullptr : fields.first());
        });
        alert->addAction(cancelTitle, Style::Cancel, [completion] {
            if (completion) completion(nullptr);
        });
        const QList<toolkit::TextField*> fields = alert->textFields();
        const PresentAlert presentAlert = fields.isEmpty() ? PresentAlert([] {}) : presenter(guard, alert);
        if (configuration) configuration(fields.isEmpty() ? nullptr : fields.first(), presentAlert);
    });
}

void AlertCollection::showTextFieldsAlert(
    const QString& title, const QString& message, const QString& doneTitle, const QString& cancelTitle,
    int numberOfTextFields, std::function<void(QList<toolkit::TextField*>, PresentAlert)> configuration,
    std::function<void(QList<toolkit::TextField*>)> completion) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) {
        if (configuration) configuration({}, [] {});
        return;
    }
    QPointer<toolkit::ViewController> guard(host);
    post([=, this] {
        toolkit::AlertController* alert = beginAlert(title, message);
        // A count of zero or less adds no field; the configuration then gets an empty list and a
        // function that presents nothing.
        for (int i = 0; i < numberOfTextFields; ++i) alert->addTextField();
        QPointer<toolkit::AlertController> alertGuard(alert);
        alert->addAction(doneTitle, Style::Default, [alertGuard, completion] {
            if (completion) completion(alertGuard ? alertGuard->textFields() : QList<toolkit::TextField*>());
        });
        // Cancel has no handler here, so the completion is not called, unlike in the single-field
        // alert, where it gets null.
        alert->addAction(cancelTitle, Style::Cancel);
        const QList<toolkit::TextField*> fields = alert->textFields();
        const PresentAlert presentAlert = fields.isEmpty() ? PresentAlert([] {}) : presenter(guard, alert);
        if (configuration) configuration(fields, presentAlert);
    });
}

void AlertCollection::showProgressAlert(const QString& title, const QString& message,
                                        const QColor& progressColor, const QColor& trackColor,
                                        bool showPercentage, bool showStepCount,
                                        std::function<void(UpdateProgress)> update,
                                        std::function<void(bool)> completion) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) {
        if (completion) completion(false);
        return;
    }
    QPointer<toolkit::ViewController> guard(host);
    post([=, this] {
        // One counter label serves both kinds of text. If both are asked for, the percentage wins,
        // here and in updateProgress.
        const bool withLabel = showPercentage || showStepCount;
        auto* alert = static_cast<PlacedAlert*>(beginAlert(title, withLineBreaks(message, 2)));
        // The message already ends in two line breaks for the bar; the third makes room for the
        // counter below it.
        if (withLabel) alert->setMessage(withLineBreaks(alert->message(), 1));
        // Kept as members because updateProgress runs long after this task and must know which
        // text to write.
        showsPercentage_ = showPercentage;
        showsStepCount_ = showStepCount;

        auto* bar = new toolkit::ProgressView(alert->card());
        bar->setObjectName(QStringLiteral("alertProgress"));
        bar->setProgressColor(progressColor);
        bar->setTrackColor(trackColor);
        bar->setProgress(0);
        bar->raise();
        progressBar_ = bar;
        toolkit::AttributedLabel* counter = nullptr;
        if (withLabel) {
            counter = new toolkit::AttributedLabel(alert->card());
            counter->setObjectName(QStringLiteral("alertProgressLabel"));
            counter->setFont(toolkit::Fonts::system(12));
            counter->setTextColor(Qt::black);
            counter->setAlignment(Qt::AlignCenter);
            // The bar's progress as a percentage, in the number's default form: "0.0%".
            counter->setText(showPercentage
                                 ? QStringLiteral("%1%").arg(QString::number(bar->progress() * 100, 'f', 1))
                                 : QStringLiteral("0 / 0"));
            counter->raise();
        }
        // Null for an alert without a counter, which tells updateProgress to move only the bar.
        label_ = counter;
        const double barBottom = withLabel ? kBarBottomWithLabel : kBarBottom;
        // Measures from the card's bottom edge, so the bar stays put however tall the text above
        // it is. The counter starts kBarBottom below the bar, which is why the bar sits higher
        // when there is a counter.
        alert->setPlacement([bar, counter, barBottom](QWidget& card) {
            const int barHeight = bar->sizeHint().height();
            const int bottom = card.height() - rounded(barBottom);
            bar->setGeometry(rounded(kBarInset), bottom - barHeight, card.width() - 2 * rounded(kBarInset),
                             barHeight);
            if (counter)
                counter->setGeometry((card.width() - rounded(kLabelWidth)) / 2, bottom + rounded(kBarBottom),
                                     rounded(kLabelWidth), rounded(kLabelHeight));
        });
        QPointer<AlertCollection> self(this);
        // The update callback starts only once the alert is on screen, after the completion. It
        // receives a function to report progress with, which it may keep: once the collection is
        // gone, calls to it do nothing.
        present(guard, [self, update, completion] {
            if (completion) completion(true);
            if (self && update)
                update([self](int current, int total) {
                    if (self) self->updateProgress(current, total);
                });
        });
    });
}

void AlertCollection::showPictureAlert(const QString& title, const QString& message,
                                       const QStringList& buttonTitles, std::optional<int> cancelIndex,
                                       std::optional<QList<int>> destructiveIndices, const QImage& picture,
                                       std::function<void(int)> action) {
    toolkit::ViewController* host = nullptr;
    if (!hasHost(&host)) return;
    QPointer<toolkit::ViewController> guard(host);
    post([=, this] {
        auto* alert = static_cast<PlacedAlert*>(beginAlert(title, message));
        alert->setTint(toolkit::Palette::vmraMainColor().toQColor());
        // Room for the picture above the buttons.
        alert->setMessage(withLineBreaks(alert->message(), kPictureLineBreaks));
        makeButtonActions(*alert, buttonTitles, cancelIndex, destructiveIndices, action);

        auto* view = new RoundedImageView(kPictureCornerRadius, alert->card());
        view->setObjectName(QStringLiteral("alertPicture"));
        view->setImage(picture);
        view->raise();
        imageView_ = view;
        // Each button takes kButtonRoom of the height, so more buttons push the picture further
        // up: three give 3 * kButtonRoom + kPictureMargin.
        const double room = kButtonRoom * static_cast<double>(buttonTitles.size()) + kPictureMargin;
        alert->setPlacement([view, room](QWidget& card) {
            // Evaluated on every layout, so the picture follows a change of size class. In the CR
            // case it is a square a third of the card wide, 90 for a card of 270; otherwise its
            // side is kPictureSide.
            const bool upright = toolkit::SizeClass::caseOf(&card) == toolkit::SizeClass::Case::CR;
            const int side = rounded(upright ? card.width() / 3.0 : kPictureSide);
            view->setGeometry((card.width() - side) / 2, card.height() - rounded(room) - side, side, side);
        });
        present(guard);
    });
}

// Posted like the show methods, so it acts on the alert that is current when the task runs, not
// when it was called.
void AlertCollection::updateProgress(int current, int total) {
    post([this, current, total] {
        // Closed: the bar and its counter are gone.
        if (!progressBar_) return;
        // The bar takes a fraction: 1 of 4 gives 0.25. A total of zero counts as no progress,
        // which avoids dividing by zero.
        const double progress =
            total != 0 ? static_cast<double>(static_cast<float>(current) / static_cast<float>(total)) : 0.0;
        progressBar_->setProgress(progress, true);
        if (!label_) return;
        // Multiplies before dividing, and in a wider type: 1 of 3 is 100 / 3, cut to 33%, and 30
        // million times 100 would not fit a 32-bit int.
        if (showsPercentage_) {
            // From the whole numbers, so that 29 of 100 reads 29%, where the single-precision
            // ratio times 100 would be cut to 28.
            const long long percent = total != 0 ? static_cast<long long>(current) * 100 / total : 0;
            label_->setText(QStringLiteral("%1%").arg(percent));
        } else if (showsStepCount_) {
            // Shows the numbers as given, so step 3 of 8 reads "3 / 8".
            label_->setText(QStringLiteral("%1 / %2").arg(current).arg(total));
        }
    });
}

} // namespace shell
