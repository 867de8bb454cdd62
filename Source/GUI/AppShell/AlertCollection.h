#pragma once
// Ready-made alerts on a host screen: one button, a list of buttons, no button, a
// spinner, one or more text fields, a progress bar with a counter, and a picture. The
// caller sets the host, then calls one show operation; an alert without buttons (message,
// activity, progress) stays until closeAlert().
//
// One collection shows one alert at a time and keeps the views it added to it, so that a
// progress alert can be updated. Every show, update and close is posted to the main-thread
// queue (the Scheduler), even when called on the main thread: the alert appears at the
// next turn of the loop. The posted work dies with the collection, which must outlive its
// alerts (sharedCollection() does).
//
// Without a host a show writes kNoHostMessage to the log and calls back at once: the
// message, activity and progress alerts' completions with false, the text-field alerts'
// configurations with no field and a presentAlert that does nothing. The host is watched,
// not owned (a screen belongs to whoever presented it): a host that has gone counts as
// none. Main thread.

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/ProgressView.h"

namespace toolkit {
class TextField;
class ViewController;
} // namespace toolkit

namespace shell {

class AlertCollection : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNoHostMessage =
        "[GTAlertCollection]: No host view controller was specified";
    // The picture alert's picture, except on an upright phone (compact width, regular
    // height), where it is a third of the alert's width.
    static constexpr double kPictureSide = 150;
    static constexpr double kPictureCornerRadius = 8;
    // Room under the picture for each button, and above the buttons.
    static constexpr double kButtonRoom = 44;
    static constexpr double kPictureMargin = 16;
    static constexpr int kPictureLineBreaks = 10;
    // The progress bar's inset from the alert's sides; its bottom above the alert's, with
    // and without the counter under it; the counter's size.
    static constexpr double kBarInset = 16;
    static constexpr double kBarBottom = 8;
    static constexpr double kBarBottomWithLabel = 28;
    static constexpr double kLabelWidth = 180;
    static constexpr double kLabelHeight = 12;
    // The spinner's bottom above the alert's.
    static constexpr double kSpinnerBottom = 8;

    using PresentAlert = std::function<void()>;
    using UpdateProgress = std::function<void(int current, int total)>;

    AlertCollection();
    explicit AlertCollection(toolkit::ViewController* host, QObject* parent = nullptr);
    ~AlertCollection() override;

    // Made on first use, with no host; lives as long as the process.
    static AlertCollection& sharedCollection();
    static AlertCollection& shared() { return sharedCollection(); }

    // The alert shown, or shown last and not yet closed; null once it has gone.
    toolkit::AlertController* alertController() const { return alertController_; }
    toolkit::ViewController* hostViewController() const { return host_; }
    void setHostViewController(toolkit::ViewController* host) { host_ = host; }
    // The parts of the alert shown: the spinner of the last activity alert, the bar and
    // counter of the progress alert, the picture of the picture alert.
    toolkit::ActivityIndicator* activityIndicator() const { return activityIndicator_; }
    toolkit::ProgressView* progressBar() const { return progressBar_; }
    toolkit::AttributedLabel* label() const { return label_; }
    toolkit::ImageView* imageView() const { return imageView_; }

    // Forgets the last alert and its bar, counter and picture (not the spinner, which the
    // next activity alert replaces); nothing when no alert is held.
    void releaseAlertParts();
    // Dismisses the alert held, then forgets it and its parts and runs `completion`. With
    // no alert held nothing happens, and `completion` is not run.
    void closeAlert(std::function<void()> completion = {});

    // One button of the default style.
    void showOneButtonAlert(const QString& title, const QString& message, const QString& buttonTitle,
                            std::function<void()> action);
    // A button per title; `action` receives the index of the one chosen. A button is
    // destructive when its index is among `destructiveIndices`, else of the cancel style
    // when it is `cancelIndex`, else of the default style.
    void showButtonsAlert(const QString& title, const QString& message, const QStringList& buttonTitles,
                          std::optional<int> cancelIndex, std::optional<QList<int>> destructiveIndices,
                          std::function<void(int)> action);
    // No button; `completion` receives true once the alert is on screen.
    void showMessageAlert(const QString& title, const QString& message, std::function<void(bool)> completion);
    // A spinner of `indicatorColor` under the message.
    void showActivityAlert(const QString& title, const QString& message, const QColor& indicatorColor,
                           bool largeIndicator, std::function<void(bool)> completion);
    // One field, Done and Cancel. `configuration` receives the field and the presentAlert
    // that shows the alert (it is not shown before); Done hands the field to `completion`,
    // Cancel hands none.
    void showTextFieldAlert(const QString& title, const QString& message, const QString& doneTitle,
                            const QString& cancelTitle,
                            std::function<void(toolkit::TextField*, PresentAlert)> configuration,
                            std::function<void(toolkit::TextField*)> completion);
    // `numberOfTextFields` fields; Done hands them all to `completion` (none when there are
    // none); Cancel only closes the alert.
    void showTextFieldsAlert(const QString& title, const QString& message, const QString& doneTitle,
                             const QString& cancelTitle, int numberOfTextFields,
                             std::function<void(QList<toolkit::TextField*>, PresentAlert)> configuration,
                             std::function<void(QList<toolkit::TextField*>)> completion);
    // A bar under the message, with a counter under it showing the percentage (which wins)
    // or the items done ("3 / 10"). Once the alert is on screen `completion` receives
    // true, then `update` receives updateProgress.
    void showProgressAlert(const QString& title, const QString& message, const QColor& progressColor,
                           const QColor& trackColor, bool showPercentage, bool showStepCount,
                           std::function<void(UpdateProgress)> update, std::function<void(bool)> completion);
    // The buttons of showButtonsAlert under `picture`, tinted with the main colour.
    void showPictureAlert(const QString& title, const QString& message, const QStringList& buttonTitles,
                          std::optional<int> cancelIndex, std::optional<QList<int>> destructiveIndices,
                          const QImage& picture, std::function<void(int)> action);

    // Moves the progress alert's bar to current / total and updates its counter. After
    // closeAlert (no bar held) it does nothing; a total of 0 counts as no progress.
    void updateProgress(int current, int total);

private:
    bool hasHost(toolkit::ViewController** host) const;
    void post(std::function<void()> task);
    // Forgets the previous alert and makes a new one of `title` and `message`.
    toolkit::AlertController* beginAlert(const QString& title, const QString& message);
    void present(toolkit::ViewController* host, std::function<void()> completion = {});
    // The presentAlert of a text-field alert: shows `alert` on `host` at the next turn.
    PresentAlert presenter(const QPointer<toolkit::ViewController>& host, toolkit::AlertController* alert);
    static void makeButtonActions(toolkit::AlertController& alert, const QStringList& titles,
                                  std::optional<int> cancelIndex,
                                  const std::optional<QList<int>>& destructive,
                                  const std::function<void(int)>& action);
    void forgetAlert();

    QPointer<toolkit::AlertController> alertController_;
    QPointer<toolkit::ViewController> host_;
    QPointer<toolkit::ActivityIndicator> activityIndicator_;
    QPointer<toolkit::ProgressView> progressBar_;
    QPointer<toolkit::AttributedLabel> label_;
    QPointer<toolkit::ImageView> imageView_;
    bool showsPercentage_ = false;
    bool showsStepCount_ = false;
};

// The name the rest of the application knows it by.
using GTAlertCollection = AlertCollection;

} // namespace shell
