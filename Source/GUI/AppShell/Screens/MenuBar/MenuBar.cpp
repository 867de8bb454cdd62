/*
 * Builds a row of five icon buttons and turns a click on each into a full-screen presentation from
 * the host screen. Construction runs through setupView(), which needs the row in place before it
 * can load the icons and connect the clicks. A click handler makes its destination through make()
 * and hands it to present(), which passes it to the host or disposes of it. Layout passes then
 * adjust only the spacing between the buttons.
 */
#include "GUI/AppShell/Screens/MenuBar/MenuBar.h"

#include <QHBoxLayout>
#include <algorithm>
#include <cmath>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/ViewController.h"

namespace shell {

namespace {

// The destinations, by registered name and required class.
constexpr ScreenTarget kProjectsMenu{"ProjectsViewController", "projects::ProjectsViewController"};
constexpr ScreenTarget kCommunityHome{"CommunityHomeViewController",
                                      "community::CommunityHomeViewController"};
constexpr const char* kCommunityIdentifier = "Community";
constexpr ScreenTarget kLibrary{"LibraryViewController", "projects::LibraryViewController"};
constexpr ScreenTarget kWhatsNew{"WhatsNewViewController", "onboarding::WhatsNewViewController"};
constexpr ScreenTarget kHelp{"HelpViewController", "onboarding::HelpViewController"};

// The gap between the buttons the layout starts with (the regular-regular class keeps it).
constexpr int kStartSpacing = 24;
constexpr double kIconPoints = 24;

// The result can be null, so callers must check it or pass it to present(), which ignores null.
toolkit::ViewController* make(const ScreenTarget& target, const char* identifier = "") {
    return instantiateScreen(QString::fromLatin1(target.file), QString::fromLatin1(target.className),
                             QString::fromLatin1(identifier));
}

} // namespace

// Delegates to the deferred constructor for the object name, then builds the content. A subclass
// that came through this constructor would get this class's row, because virtual calls made here
// don't reach its overrides.
MenuBar::MenuBar(QWidget* parent) : MenuBar(Deferred{}, parent) {
    setupView();
}

// Leaves the stack and button pointers null; the subclass constructor has to call setupView()
// before anything uses the buttons.
MenuBar::MenuBar(Deferred, QWidget* parent) : editorpanels::NibBacked<toolkit::StyledView>(parent) {
    setObjectName(QStringLiteral("MenuBar"));
}

// The returned widget has no parent yet, so the caller must take ownership. The stack and button
// members are set here as a side effect.
QWidget* MenuBar::buildRow(double buttonWidth, bool centred) {
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("menuBarContent"));
    auto* row = new QHBoxLayout(content);
    // kMargins covers both sides, so each side gets half: 40 / 2 = 20 points.
    const int margin = static_cast<int>(kMargins / 2);
    row->setContentsMargins(margin, 0, margin, 0);
    horizontalStackView_ = new toolkit::StackView(toolkit::StackView::Axis::Horizontal, content);
    horizontalStackView_->setObjectName(QStringLiteral("horizontalStackView"));
    horizontalStackView_->setAlignment(toolkit::StackView::Alignment::Fill);
    horizontalStackView_->setSpacing(kStartSpacing);
    // Equal stretches on both sides absorb the spare width and hold the row in the middle.
    if (centred) row->addStretch();
    row->addWidget(horizontalStackView_);
    if (centred) row->addStretch();
    auto button = [this, buttonWidth](const char* name) {
        auto* made = new editorpanels::MenuButton(horizontalStackView_);
        made->setObjectName(QString::fromLatin1(name));
        made->setAccessibleName(QString::fromLatin1(name));
        made->setFixedWidth(static_cast<int>(buttonWidth));
        horizontalStackView_->addArrangedSubview(made);
        return made;
    };
    // The order of these calls is the order of the buttons in the row.
    homeButton_ = button("homeButton");
    communityButton_ = button("communityButton");
    libraryButton_ = button("libraryButton");
    newsButton_ = button("newsButton");
    helpButton_ = button("helpButton");
    return content;
}

QWidget* MenuBar::loadViewFromNib() {
    // Each button gets a fifth of the shared width: 175 / 5 = 35 points.
    return buildRow(kButtonsWidth / 5);
}

void MenuBar::setupView() {
    // Must come first: the two calls below dereference the button pointers that buildRow() fills
    // in.
    editorpanels::NibBacked<toolkit::StyledView>::setupView();
    setImages();
    addTargets();
}

void MenuBar::setImages() {
    const double dpr = devicePixelRatioF();
    auto image = [dpr](const char* name) {
        // Requests at least double scale: a display ratio of 1 is raised to 2, while 3 stays 3.
        return toolkit::ImageStore::shared().image(QString::fromLatin1(name),
                                                   QSizeF(kIconPoints, kIconPoints), std::max(dpr, 2.0));
    };
    homeButton_->setImage(image(kHomeImage));
    communityButton_->setImage(image(kCommunityImage));
    libraryButton_->setImage(image(kLibraryImage));
    newsButton_->setImage(image(kNewsImage));
    helpButton_->setImage(image(kHelpImage));
}

// Call once per set of buttons; a second call would connect every click again and run its action
// twice.
void MenuBar::addTargets() {
    connect(homeButton_, &QAbstractButton::clicked, this, &MenuBar::homeButtonTouched);
    connect(communityButton_, &QAbstractButton::clicked, this, &MenuBar::communityButtonTouched);
    connect(libraryButton_, &QAbstractButton::clicked, this, &MenuBar::libraryButtonTouched);
    connect(newsButton_, &QAbstractButton::clicked, this, &MenuBar::newsButtonTouched);
    connect(helpButton_, &QAbstractButton::clicked, this, &MenuBar::helpButtonTouched);
}

void MenuBar::layoutSubviews() {
    toolkit::StyledView::layoutSubviews();
    if (!horizontalStackView_ || toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::RR) return;
    // At a width of 375 the room left is 375 - 40 - 175 = 160, and a quarter of it gives gaps of
    // 40. Below 215 the result is negative, so the next line clamps it to 0.
    const double gap = (width() - kMargins - kButtonsWidth) * kGapShare;
    horizontalStackView_->setSpacing(std::max(0, static_cast<int>(std::lround(gap))));
}

// Takes charge of the destination: with no host left it is deleted here, since nothing else would
// own it.
void MenuBar::present(toolkit::ViewController* destination) {
    if (!destination) return;
    if (!superViewController_) {
        delete destination;
        return;
    }
    superViewController_->present(destination, toolkit::PresentationStyle::FullScreen,
                                  toolkit::Transition::CrossDissolve, true);
}

void MenuBar::homeButtonTouched() {
    // The host is checked before make() so that no screen is built just to be thrown away.
    if (superViewController_) present(make(kProjectsMenu));
}

void MenuBar::communityButtonTouched() {
    if (!superViewController_) return;
    toolkit::ViewController* community = make(kCommunityHome, kCommunityIdentifier);
    // The community screen is presented inside a navigation controller. A failed make() passes
    // null on, so no controller is created around a missing screen.
    present(community ? new toolkit::NavigationController(community) : nullptr);
}

void MenuBar::libraryButtonTouched() {
    if (superViewController_) present(make(kLibrary));
}

void MenuBar::newsButtonTouched() {
    if (superViewController_) present(make(kWhatsNew));
}

void MenuBar::helpButtonTouched() {
    if (superViewController_) present(make(kHelp));
}

} // namespace shell
