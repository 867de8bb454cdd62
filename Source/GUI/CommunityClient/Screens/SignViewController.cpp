/*
 * Builds the sign-in screen, keeps its two account views in the same mode, and handles
 * orientation, keyboard room and closing. The views are created in viewDidLoad and get their
 * delegate and mode on each appearance, so properties set before loading take effect then. Taps
 * come back through the delegate methods, which either switch the mode or start a flow. The flows
 * end in dismissController once the session is stored. Layout passes call
 * updateLayoutForOrientation again and again, and it returns early when nothing has changed.
 */
#include "GUI/CommunityClient/Screens/SignViewController.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QRectF>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVariantMap>
#include <utility>
#include <variant>

#include "GUI/Account/DescriptionView.h"
#include "GUI/Account/SignView.h"
#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/CommunityAlerts.h"
#include "GUI/AppShell/FirstLaunchData.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/Encryption.h"
#include "GUI/CommunityClient/Localization.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/SessionWrite.h"
#include "GUI/CommunityClient/StoredSession.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/KeyboardTracker.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/TextField.h"

namespace community {

namespace sign_view_controller_detail {

// Constructed during static initialization, so the name can be looked up without any code calling
// into this file. The factory makes the screen without a parent.
const toolkit::ScreenRegistry::Registration kRegistration(QStringLiteral("SignViewController"), {},
                                                          [] { return new SignViewController; });

// The navigation bar's gradient in the virtual-reality theme.
QColor gradientStart() {
    return toolkit::Color::fromRgb8(149, 29, 107, 1.0, toolkit::Color::Space::DisplayP3).toQColor();
}
QColor gradientEnd() {
    return toolkit::Color::fromRgb8(42, 3, 116, 1.0, toolkit::Color::Space::DisplayP3).toQColor();
}

} // namespace sign_view_controller_detail

using namespace sign_view_controller_detail;

SignViewController::SignViewController(QWidget* parent) : toolkit::ViewController(parent) {
    setObjectName(QStringLiteral("SignViewController"));
    // Made here and not with the views, because stackViewVerticalCenterConstraint() dereferences
    // it without a check and may be called before loading. It starts inactive, which matches the
    // top-to-bottom stack that buildViews creates.
    verticalCenter_ = std::make_unique<toolkit::LayoutValue>(
        this, QStringLiteral("stackViewVerticalCenterConstraint"), 0.0, false);
}

SignViewController::~SignViewController() = default;

// Stores the mode only; the views take it in viewWillAppear. For example 0 gives signUp, while 1
// and 7 both give logIn.
void SignViewController::setSignTypeValue(int value) {
    signType_ = value == 0 ? account::SignType::signUp : account::SignType::logIn;
}

// Must run before anything that touches the view pointers, which are null until then. Starts in
// the portrait arrangement: a fixed top space of zero and an expanding bottom space hold the stack
// at the top.
void SignViewController::buildViews() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    scrollView_ = new QScrollArea(this);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    // Lets the scroll area stretch the content to the viewport, which gives the expanding spacers
    // height to fill when the forms are short.
    scrollView_->setWidgetResizable(true);
    scrollView_->setFrameShape(QFrame::NoFrame);
    root->addWidget(scrollView_);

    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    topSpace_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    bottomSpace_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    stackView_ = new QBoxLayout(QBoxLayout::TopToBottom);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(0);
    descriptionView_ = new account::DescriptionView(content_);
    signView_ = new account::SignView(content_);
    stackView_->addWidget(descriptionView_);
    stackView_->addWidget(signView_);
    column->addItem(topSpace_);
    column->addLayout(stackView_);
    column->addItem(bottomSpace_);
    // Done after the content has its layout, as QScrollArea expects. The scroll area takes
    // ownership of the content here, which had no parent until now.
    scrollView_->setWidget(content_);

    // A press on the background ends editing and goes on to whatever is under it.
    installEventFilter(this);
    // An event filter sees only the events of the object it is installed on, so the content and
    // both account views each need it besides the screen itself.
    content_->installEventFilter(this);
    descriptionView_->installEventFilter(this);
    signView_->installEventFilter(this);
    // Dragging the scroll area does too.
    for (QScrollBar* bar : {scrollView_->verticalScrollBar(), scrollView_->horizontalScrollBar()})
        connect(bar, &QScrollBar::sliderPressed, this, [this] { shell::dismissKeyboard(*this); });
}

// The order matters: the views come first because the theme is handed to them, and the gradient
// follows configureNavigationBar so that the plain main colour does not replace it.
void SignViewController::viewDidLoad() {
    buildViews();
    descriptionView_->setShouldDisplayVRTheme(shouldDisplayVRTheme_);
    signView_->setShouldDisplayVRTheme(shouldDisplayVRTheme_);

    const QColor white(Qt::white);
    // The sign-up title is provisional; applySignType sets the one for the actual mode when the
    // screen appears.
    shell::configureNavigationBar(*this, toolkit::Texts::get(kSignUpTitle),
                                  toolkit::Palette::vmraMainColor().toQColor(), white, false);
    if (shouldDisplayVRTheme_) {
        // Null when the screen is not inside a navigation stack; there is then no bar to paint.
        if (toolkit::NavigationController* navigation = navigationController())
            shell::applyGradientBackground(*navigation->navigationBar(), gradientStart(), gradientEnd());
    }
    if (!shouldHideCloseButton_) shell::setDismissButton(*this, white, QString());
    observeKeyboard();
    toolkit::Defaults::standard().setFlag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuToProfile),
                                          false);
    // Does nothing while the screen has no host window; viewDidLayoutSubviews repeats the call
    // later.
    updateLayoutForOrientation();
}

// Sets the delegates and the mode at each appearance. The mode comes from signType_, so a switch
// made by the user survives the screen being covered and shown again.
void SignViewController::viewWillAppear(bool) {
    descriptionView_->setDelegate(this);
    signView_->setDelegate(this);
    signView_->setSuperViewController(this);
    applySignType(signType_);
}

void SignViewController::viewDidLayoutSubviews() {
    updateLayoutForOrientation();
}

// Runs however the screen goes away, after a stored sign-in as well as after a plain close.
void SignViewController::viewWillDisappear(bool) {
    shell::refreshCurrentUser(*this);
}

void SignViewController::viewDidDisappear(bool) {
    delete keyboardObserver_.data();
}

bool SignViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) shell::dismissKeyboard(*this);
    return toolkit::ViewController::eventFilter(watched, event);
}

// Does not store the type. A caller that wants the mode to last must set signType_ as well, or the
// next viewWillAppear brings the stored one back.
void SignViewController::applySignType(account::SignType type) {
    setTitle(toolkit::Texts::get(type == account::SignType::logIn ? kLogInTitle : kSignUpTitle));
    descriptionView_->setSignType(type);
    signView_->setSignType(type);
}

void SignViewController::didTapSignButton(QWidget*) {
    signType_ = signType_ == account::SignType::logIn ? account::SignType::signUp : account::SignType::logIn;
    applySignType(signType_);
}

void SignViewController::didTapSignInButton(QWidget*) {
    signIn();
}

void SignViewController::didTapSignUpButton(QWidget*) {
    signUp();
}

// ---- Layout

void SignViewController::updateLayoutForOrientation() {
    // The stack is null before buildViews, and the size class and orientation are read only once
    // the screen is in a window.
    if (!stackView_ || !hostWindow()) return;
    if (traitCollection().toCase() != toolkit::SizeClass::Case::RR) return;
    const bool landscape = toolkit::DeviceProfile::current().isLandscape(window());
    const QBoxLayout::Direction direction = landscape ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Both values already match the orientation, so there is nothing to do. They are set before
    // the forced layout below, so if that layout leads back here through viewDidLayoutSubviews,
    // the nested call stops at this line.
    if (stackView_->direction() == direction && verticalCenter_->isActive() == landscape) return;

    stackView_->setDirection(direction);
    for (QWidget* part : {static_cast<QWidget*>(descriptionView_), static_cast<QWidget*>(signView_)}) {
        // Side by side the two share the width equally, whatever their own sizes ask.
        QSizePolicy policy = part->sizePolicy();
        policy.setHorizontalPolicy(landscape ? QSizePolicy::Ignored : QSizePolicy::Preferred);
        part->setSizePolicy(policy);
        // Equal factors split the row: with 1000 points and no spacing each view gets 500, as far
        // as their minimum widths allow. In portrait the factor returns to 0.
        stackView_->setStretchFactor(part, landscape ? 1 : 0);
        // The empty alignment in portrait lets each view fill its cell again.
        stackView_->setAlignment(part, landscape ? Qt::AlignVCenter : Qt::Alignment());
    }
    verticalCenter_->setActive(landscape);
    // Centred: room above and below; else the stack from the top.
    topSpace_->changeSize(0, 0, QSizePolicy::Minimum,
                          landscape ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    // A spacer's changeSize does not tell its layout, so the stack and the column are invalidated
    // by hand; otherwise they could go on using cached sizes.
    stackView_->invalidate();
    if (QLayout* column = content_->layout()) column->invalidate();
    toolkit::layoutIfNeeded(this);
    if (QLayout* column = content_->layout()) column->activate();
}

// ---- Keyboard

void SignViewController::observeKeyboard() {
    // Removes an earlier observer first, so a second call does not leave two sets reacting to the
    // same keyboard. The QPointer is null on the first call, and deleting null does nothing.
    delete keyboardObserver_.data();
    keyboardObserver_ = new QObject(this);
    toolkit::NotificationCenter& center = toolkit::NotificationCenter::defaultCenter();
    center.observe(QLatin1String(toolkit::KeyboardTracker::kWillShow), keyboardObserver_,
                   [this](const QVariantMap& info) { keyboardWillShow(info); });
    center.observe(QLatin1String(toolkit::KeyboardTracker::kWillHide), keyboardObserver_,
                   [this](const QVariantMap&) { keyboardWillHide(); });
}

void SignViewController::keyboardWillShow(const QVariantMap& userInfo) {
    const auto found = userInfo.constFind(QLatin1String(toolkit::KeyboardTracker::kFrameEndKey));
    // Without a usable end frame the insets stay as they are.
    if (found == userInfo.constEnd() || !found->canConvert<QRectF>()) return;
    const QRectF frame = found->toRectF();
    QMarginsF insets = contentInsets_;
    // Replaces the bottom inset and does not add to it, so repeated notifications do not pile up:
    // a keyboard 300 high gives 320 each time. The other three sides keep their values.
    insets.setBottom(frame.height() + kKeyboardMargin);
    setContentInsets(insets);
}

void SignViewController::keyboardWillHide() {
    setContentInsets(QMarginsF());
}

// Before the views exist the value is only remembered. The widget's margins are whole numbers, so
// 320.4 is applied as 320 while contentInsets() still returns 320.4.
void SignViewController::setContentInsets(const QMarginsF& insets) {
    contentInsets_ = insets;
    if (content_) content_->setContentsMargins(insets.toMargins());
}

// ---- Closing

void SignViewController::dismissController() {
    toolkit::Defaults defaults = toolkit::Defaults::standard();
    if (defaults.flag(QString::fromLatin1(shell::FirstLaunchData::kFirstLaunch))) {
        defaults.setFlag(QString::fromLatin1(shell::FirstLaunchData::kHasBeenLaunchedBefore), true);
        defaults.setFlag(QString::fromLatin1(shell::FirstLaunchData::kFirstLaunch), false);
        defaults.setFlag(QString::fromLatin1(shell::FirstLaunchData::kProjectsMenuTutorialProject), true);
    }
    shell::dismissController(*this);
}

} // namespace community
