#pragma once
// An alert or an action sheet: a card in the window over a dim layer, modal for its
// window, above every overlay. It has a title, a message and actions (default, cancel,
// destructive) and may hold text fields, a picture, an activity indicator or a progress
// bar with a label. An alert centres its card; an action sheet sits at the bottom of a
// compact window with its cancel action apart, or, on a regular window with an anchor
// (a widget and a rectangle in it), next to the anchor without its cancel action (a
// click beside the card cancels then).
//
// Return runs the preferred action (else the only default one), Esc the cancel one. A
// chosen action first closes the alert; its handler runs once the card is gone, and the
// alert (with its fields, which the handler may still read) is deleted after that.
//
// Presented like any screen (present(), which shows it with its own style); observers
// hear of every alert presented (the tests' AlertRecorder is one). Main thread.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <functional>

#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ViewController.h"

class QAbstractButton;
class QVBoxLayout;

namespace toolkit {

class ActivityIndicator;
class AttributedLabel;
class Button;
class ProgressView;
class StyledView;
class TextField;

class AlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };

    struct Action {
        enum class Style { Default, Cancel, Destructive };
        QString title;
        Style style = Style::Default;
        std::function<void()> handler;
        bool enabled = true;
    };

    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void alertPresented(AlertController* alert) = 0;
    };

    static constexpr double kAlertWidth = 270;
    static constexpr double kPopoverWidth = 304;
    static constexpr double kButtonHeight = 44;

    AlertController(const QString& title, const QString& message, Style style = Style::Alert,
                    QWidget* parent = nullptr);
    ~AlertController() override;

    QString message() const { return message_; }
    void setMessage(const QString& message);
    Style preferredStyle() const { return style_; }

    // The action's index.
    int addAction(const QString& title, Action::Style style = Action::Style::Default,
                  std::function<void()> handler = {});
    const QList<Action>& actions() const { return actions_; }
    void setActionEnabled(int index, bool enabled);
    void setPreferredAction(int index) { preferred_ = index; }
    int preferredAction() const { return preferred_; }

    TextField* addTextField(const std::function<void(TextField*)>& configure = {});
    QList<TextField*> textFields() const;
    void setPicture(const QImage& picture, const QSizeF& size = QSizeF(150, 150));
    QImage picture() const { return picture_; }
    ActivityIndicator* setActivity(const QColor& color, bool large);
    ActivityIndicator* activityIndicator() const { return activity_; }
    ProgressView* setProgress(const QColor& progress, const QColor& track, bool withLabel);
    ProgressView* progressView() const { return progress_; }
    AttributedLabel* progressLabel() const { return progressLabel_; }

    void setTint(const QColor& tint);
    QColor tint() const { return tint_; }
    // For an action sheet on a regular window.
    void setAnchor(QWidget* widget, const QRect& rect = {});

    // Once the view is loaded: the card, and the button of an action (null for a cancel
    // action a popover leaves out).
    StyledView* card() const { return card_; }
    QAbstractButton* actionButton(int index) const;

    // As a click on the action: false when there is none or it is disabled, or the alert
    // is closing already.
    bool select(int index);
    bool cancel();
    bool confirm();
    bool isClosing() const { return closing_; }

    static void addObserver(Observer* observer);
    static void removeObserver(Observer* observer);

    void layoutSubviews() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool isPopover() const;
    bool compact() const;
    void buildActions();
    QRect cardRect(int cardHeight) const;
    int cancelIndex() const;

    QString message_;
    Style style_;
    QList<Action> actions_;
    int preferred_ = -1;
    QList<QPointer<TextField>> fields_;
    QImage picture_;
    QSizeF pictureSize_;
    QColor tint_ = NamedColors::named(NamedColors::kTint);
    QPointer<QWidget> anchor_;
    QRect anchorRect_;
    bool closing_ = false;
    bool announced_ = false;
    bool builtAsPopover_ = false;

    StyledView* card_ = nullptr;
    StyledView* cancelCard_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    ActivityIndicator* activity_ = nullptr;
    ProgressView* progress_ = nullptr;
    AttributedLabel* progressLabel_ = nullptr;
    QList<Button*> buttons_; // one per action; null where a popover leaves the cancel out
    QList<QWidget*> separators_;
    std::function<void(TextField*)> pendingField_;
};

} // namespace toolkit
