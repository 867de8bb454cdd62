/*
 * Common behaviour of the alerts that ask which copy of a project to keep: modal presentation,
 * message text, styling, the panel's entrance and the closing on a choice. The panel comes from
 * panel() and its place from panelFrame(); placePanel joins the two, then lets layoutPanel arrange
 * the contents. Both the layout passes and animatePanelIn go through placePanel, which is why it
 * has to know whether the entrance is still running.
 */
#include "GUI/Projects/CloudAlertController.h"

#include <QMouseEvent>
#include <QPalette>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "Platform/Image.h"
#include "Platform/Logger.h"

namespace projects {

CloudAlertController::CloudAlertController(QWidget* parent) : ViewController(parent) {
    // Both copies of a project are kept until the user chooses: nothing but a button ends
    // the alert.
    setModalPresentationStyle(toolkit::PresentationStyle::OverCurrentContext);
    // The alert is laid over the current screen, which stays visible through the half-clear
    // dimming set in styleCommonViews.
    setModalTransitionStyle(toolkit::Transition::CrossDissolve);
    setModalInPresentation(true);
}

// Puts the name in place of the single token of a translated text. If the token is called T, "Keep
// T?" with the name "Bridge" gives "Keep Bridge?". A text with no token or with several is logged
// and returned as it is, so a bad translation still shows something.
QString CloudAlertController::formatMessage(toolkit::TextKey key, const QString& name) {
    const QString format = toolkit::Texts::get(key);
    const QString token = QString::fromLatin1(kNameToken);
    const qsizetype count = format.count(token);
    if (count != 1) {
        VMR_LOG_WARNING("%s holds %d name tokens instead of one: shown unformatted", key.name(),
                        static_cast<int>(count));
        return format;
    }
    // The name goes in as plain text: whatever it holds is never read as a format.
    QString message = format;
    // Replaces by position, not by searching for the token, so a name that itself contains the
    // token is inserted once and left untouched.
    message.replace(format.indexOf(token), token.size(), name);
    return message;
}

void CloudAlertController::styleCommonViews(toolkit::StyledView& picture, RoundedImageView& image,
                                            toolkit::AttributedLabel& message, QWidget& buttonStack) {
    toolkit::StyledView* alertView = panel();
    // Looks for an existing blur card first, so styling the same panel again does not stack a
    // second one.
    if (!alertView->findChild<toolkit::StyledView*>(shell::kBlurCardName, Qt::FindDirectChildrenOnly)) {
        toolkit::StyledView* blur = shell::addBlurEffect(*alertView, shell::BlurStyle::ExtraLight);
        blur->setCornerRadius(kPanelRadius);
    }
    // The panel's own background is cleared so that the blur card is what shows behind its
    // contents.
    alertView->setBackgroundColor(Qt::transparent);

    setAutoFillBackground(true);
    QPalette palette = this->palette();
    QColor dimming(Qt::black);
    dimming.setAlphaF(kDimmingAlpha);
    palette.setColor(QPalette::Window, dimming);
    setPalette(palette);

    // Half the height makes a square view a circle: 80 high gives a radius of 40. The picture and
    // the image must therefore have their final height before this method is called.
    picture.setCornerRadius(picture.height() / 2.0);
    shell::addShadow(picture, Qt::black, QPointF(0, 1), kPictureShadowOpacity, kPictureShadowRadius);
    image.setCornerRadius(image.height() / 2.0);
    image.setBorder(toolkit::NamedColors::named(kPictureBorderColor), kPictureBorderWidth);
    const double dpr = devicePixelRatioF();
    image.setImage(toolkit::ImageStore::shared().image(QString::fromLatin1(kPictureName),
                                                       QSizeF(kPictureSize, kPictureSize), dpr));

    message.setAutoFillBackground(false);
    // Empties the label, so the message has to be set after this call, not before.
    message.setText(QString());
    buttonStack.setAutoFillBackground(false);
}

// The panel is placed first because its resting position is the animation's target. It is then
// made clear and shifted by kAnimateInDrop, and both properties run to their final values with the
// same timing.
void CloudAlertController::animatePanelIn() {
    placePanel();
    toolkit::StyledView* alertView = panel();
    const QPoint target = alertView->pos();
    alertView->setAlpha(0);
    alertView->move(target + QPoint(0, static_cast<int>(kAnimateInDrop)));
    toolkit::Animator::Timing timing;
    timing.duration = kAnimateInDuration;
    timing.curve = toolkit::Curve::EaseInOut;
    toolkit::Animator::shared().animate({{alertView, "alpha", 1.0}, {alertView, "pos", target}}, timing);
}

void CloudAlertController::choose(const Callback& callback) {
    // Copied first: the alert may be gone by the time the callback returns.
    const Callback chosen = callback;
    // The dismissal comes before the action, so an action that opens another screen does not do it
    // ahead of this alert's closing. An empty callback just closes the alert.
    dismiss(true);
    if (chosen) chosen();
}

bindings::ProjectManager* CloudAlertController::projectManager() {
    return shell::AppGlobals::shared().projectManager;
}

// A null image gives a null QImage without going through the conversion.
QImage CloudAlertController::toImage(const platform::Image& image) {
    return image.isNull() ? QImage() : toolkit::ImageOps::toQImage(image);
}

void CloudAlertController::layoutSubviews() {
    ViewController::layoutSubviews();
    // A layout pass can come before the view is loaded or while there is no panel; placePanel
    // needs both.
    if (isViewLoaded() && panel()) placePanel();
}

void CloudAlertController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    toolkit::layoutIfNeeded(this);
}

// Only the size is applied during the entrance; setting the position too would make the panel jump
// to its resting place and fight the animation. The full frame is applied again at the first
// layout after it ends.
void CloudAlertController::placePanel() {
    toolkit::StyledView* alertView = panel();
    const QRect frame = panelFrame();
    // While the panel rises into place, its position is the animation's.
    if (toolkit::Animator::shared().isAnimating(alertView, "pos"))
        alertView->resize(frame.size());
    else
        alertView->setGeometry(frame);
    // Comes last because the contents are arranged in the panel's new size.
    layoutPanel();
}

// Accepting the press without calling the base class stops Qt from passing it on to the parent
// widget, so a click on the dimmed area neither closes the alert nor reaches what lies behind.
void CloudAlertController::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

toolkit::AttributedLabel* CloudAlertController::makeLabel(QWidget* parent, const QString& name,
                                                          double fontSize, int lines) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(name);
    label->setFont(toolkit::Fonts::system(fontSize));
    label->setAlignment(Qt::AlignCenter);
    label->setNumberOfLines(lines);
    label->setTextColor(toolkit::Palette::darkGrey().toQColor());
    return label;
}

toolkit::Button* CloudAlertController::makeButton(QWidget* parent, const QString& name) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(name);
    button->setFont(toolkit::Fonts::bold(kButtonFontSize));
    return button;
}

} // namespace projects
