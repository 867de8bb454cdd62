#pragma once
// What the two cloud prompts of the projects menu share: the conflict alert (which copy of
// a project to keep) and the deletion alert (keep or delete a project deleted from the
// cloud elsewhere). Each keeps its own panel, picture, message and buttons; this base
// gives them one look and one behaviour:
//
// - presented over the current context with a cross-dissolve, modal in presentation: Esc
//   and clicks beside the panel do nothing, nothing times out; only a button ends the
//   alert. A button dismisses it (animated) and then runs that button's callback at
//   once, before the dismissal has ended (the presenter queues what the callback
//   presents until the alert has gone);
// - the screen black at kDimmingAlpha over the presenting screen, the panel a rounded blur
//   card with the round picture "avatar_fox" in a white ring at its top;
// - the panel rises kAnimateInDrop points into place while it fades in (kAnimateInDuration);
// - the message is a table text with one "%@", which the project's name replaces.
//
// isDevMode (a Qt property, so the developer menu sets it by name) shows sample texts in
// place of the first pending entry. Main thread.

#include <QImage>
#include <QString>
#include <functional>

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace bindings {
class ProjectManager;
}

namespace platform {
class Image;
}

namespace toolkit {
class AttributedLabel;
class Button;
class StyledView;
} // namespace toolkit

namespace projects {

class CloudAlertController : public toolkit::ViewController {
    Q_OBJECT
    Q_PROPERTY(bool isDevMode READ isDevMode WRITE setDevMode)
public:
    using Callback = std::function<void()>;

    static constexpr double kPanelWidth = 320;
    static constexpr double kScreenMargin = 16;
    static constexpr double kPanelPadding = 20;
    static constexpr double kPanelRadius = 15;
    static constexpr double kPictureSize = 88;
    static constexpr double kPictureBorderWidth = 2;
    static constexpr double kPictureShadowOpacity = 0.2;
    static constexpr double kPictureShadowRadius = 3;
    static constexpr double kSpacing = 16;
    static constexpr double kThumbnailRadius = 9;
    static constexpr double kThumbnailBorderWidth = 1;
    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonSpacing = 10;
    static constexpr double kButtonRadius = 9;
    static constexpr double kDimmingAlpha = 0.2;
    static constexpr double kAnimateInDuration = 0.4;
    static constexpr double kAnimateInDrop = 50;
    static constexpr double kMessageFontSize = 15;
    static constexpr double kButtonFontSize = 14;
    static constexpr const char* kPictureName = "avatar_fox";
    static constexpr const char* kPictureBorderColor = "BorderAlternateColor";
    // The token of a message that the project's name replaces.
    static constexpr const char* kNameToken = "%@";
    // The name the messages show in developer mode.
    static constexpr const char* kDevModeName = "DEV_MODE";

    explicit CloudAlertController(QWidget* parent = nullptr);

    bool isDevMode() const { return devMode_; }
    void setDevMode(bool devMode) { devMode_ = devMode; }

    // The text of `key` with its one kNameToken replaced by `name`, taken as it is (never
    // as a format). A text with no token or more than one is shown unformatted, with one
    // WARNING.
    static QString formatMessage(toolkit::TextKey key, const QString& name);

    void layoutSubviews() override;

protected:
    // The panel of the alert, which animateIn() moves.
    virtual toolkit::StyledView* panel() const = 0;
    // Where the panel stands in the screen now, and its contents laid out in it.
    virtual QRect panelFrame() const = 0;
    virtual void layoutPanel() = 0;

    void viewDidLayoutSubviews() override;

    // The look shared by both alerts: the dimmed screen, the blur card behind the panel's
    // content, the round picture with its shadow and ring, the message's clear background.
    void styleCommonViews(toolkit::StyledView& picture, RoundedImageView& image,
                          toolkit::AttributedLabel& message, QWidget& buttonStack);
    // The panel from transparent and kAnimateInDrop lower to where the layout puts it.
    void animatePanelIn();
    // Dismisses the alert (animated), then runs `callback` at once when set.
    void choose(const Callback& callback);

    // The projects menu's manager (null before the core started).
    static bindings::ProjectManager* projectManager();
    // A platform image as the views show it (null for a null image).
    static QImage toImage(const platform::Image& image);

    // The panel placed (left alone while it rises into place) and laid out.
    void placePanel();

    // Clicks beside the panel are the alert's: they reach nothing below it.
    void mousePressEvent(QMouseEvent* event) override;

    // Shared builders of the panel's parts, each named for the tests and the harness.
    toolkit::AttributedLabel* makeLabel(QWidget* parent, const QString& name, double fontSize, int lines);
    toolkit::Button* makeButton(QWidget* parent, const QString& name);

private:
    bool devMode_ = false;
};

} // namespace projects
