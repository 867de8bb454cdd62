/*
 * Runs a three-mode button made of two pictures and a title under one transparent button. The
 * constructor builds the content through setupView, which also connects the click and sets the
 * closed mode. Each click goes to buttonTouched, which picks the next mode, records it, tells the
 * delegate and hands the mode to animateToMode. That method swaps the picture and fades the change
 * in, while menuMode_ decides what the following click means.
 */
#include "GUI/EditorPanels/HomeButtonView.h"

#include <QHBoxLayout>

#include "GUI/EditorPanels/HomeButtons.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kButtonViewInset = 12;
constexpr int kButtonViewTitleFontSize = 15;
constexpr int kButtonViewHeight = 48;

toolkit::ImageView* makeButtonViewImage(QWidget* parent, const char* name) {
    auto* view = new toolkit::ImageView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    view->setFixedSize(HomeBarSmallButton::kIconPoints, HomeBarSmallButton::kIconPoints);
    return view;
}

} // namespace

// A virtual call made in a constructor stops at this class: a setupView overridden further down
// would not run from here.
HomeButtonView::HomeButtonView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

// Fills the fields that setupView works on. The back picture stays empty here, because the mode
// decides between the close and back artwork.
QWidget* HomeButtonView::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("homeButtonViewContent"));
    menuImageView_ = makeButtonViewImage(content, "menuImageView");
    menuImageView_->setImage(homeBarIcon(kMenuImage));
    backImageView_ = makeButtonViewImage(content, "backImageView");
    titleLabel_ = new toolkit::AttributedLabel(content);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::system(kButtonViewTitleFontSize));
    titleLabel_->setTextColor(Qt::white);
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(kButtonViewInset, 0, kButtonViewInset, 0);
    row->setSpacing(kButtonViewInset);
    row->addWidget(menuImageView_, 0, Qt::AlignVCenter);
    row->addWidget(backImageView_, 0, Qt::AlignVCenter);
    row->addWidget(titleLabel_, 1, Qt::AlignVCenter);

    // Over the pictures and the title, so that the whole view is the button.
    button_ = new toolkit::Button(content);
    button_->setObjectName(QStringLiteral("button"));
    button_->setBackgroundColor(Qt::transparent);
    toolkit::pinEdges(button_, content);
    button_->raise();
    return content;
}

void HomeButtonView::setupView() {
    // Must come first: the lines below use the content and the controls in it.
    NibBacked<toolkit::StyledView>::setupView();
    static_cast<toolkit::StyledView*>(view())->setBackgroundColor(
        toolkit::Palette::vmraMainColor().toQColor());
    setBackgroundColor(Qt::transparent);
    titleLabel_->setText(toolkit::Texts::get(kTitle));
    // The button lies over the title and is given no text here, so it takes the title as its
    // accessible name.
    button_->setAccessibleName(toolkit::Texts::get(kTitle));
    connect(button_, &QAbstractButton::clicked, this, [this] { buttonTouched(); });
    menuMode_ = MenuMode::small;
    toolkit::Animator::shared().crossDissolve(this, kDuration, [this] { showClosed(); });
}

void HomeButtonView::showClosed() {
    menuImageView_->show();
    backImageView_->hide();
    titleLabel_->hide();
}

void HomeButtonView::setBackImage(const QString& name) {
    backImageName_ = name;
    backImageView_->setImage(homeBarIcon(name));
}

// From the closed state the first click records home and sends didTapMenuButton; the second
// records small and sends didTapCloseButton. The mode is recorded before the delegate is told, so
// a receiver that asks for menuMode() reads the new one. Without a delegate the mode and the
// animation still change.
void HomeButtonView::buttonTouched() {
    MenuMode next = MenuMode::home;
    HomeBarDelegate* receiver = delegate();
    switch (menuMode_.value_or(MenuMode::small)) {
    case MenuMode::home:
        next = MenuMode::small;
        menuMode_ = next;
        if (receiver) receiver->didTapCloseButton(button_);
        break;
    case MenuMode::share:
        next = MenuMode::home;
        menuMode_ = next;
        if (receiver) receiver->didTapMenuBackButton(button_);
        break;
    case MenuMode::small:
        next = MenuMode::home;
        menuMode_ = next;
        if (receiver) receiver->didTapMenuButton(button_);
        break;
    }
    animateToMode(next);
}

// Only the small branch records its mode. For home and share the caller sets menuMode_ as well, as
// buttonTouched does, or the next click acts on the old mode.
void HomeButtonView::animateToMode(MenuMode mode) {
    toolkit::Animator& animator = toolkit::Animator::shared();
    QWidget* content = view();
    switch (mode) {
    case MenuMode::home:
        // A picture does not animate: it changes at once, then the content dissolves.
        setBackImage(kCloseImage);
        animator.crossDissolve(content, kDuration, [this] {
            menuImageView_->hide();
            backImageView_->show();
            titleLabel_->hide();
        });
        break;
    // Adds the title and changes the artwork, but does not show backImageView_. It therefore
    // expects to follow the home mode, which has already made that view visible.
    case MenuMode::share:
        setBackImage(kBackImage);
        animator.crossDissolve(content, kDuration, [this] { titleLabel_->show(); });
        break;
    case MenuMode::small:
        menuMode_ = MenuMode::small;
        animator.crossDissolve(this, kDuration, [this] { showClosed(); });
        break;
    }
}

// The height is at least 48: a content height of 24 gives 48, one of 60 stays 60. The base hint
// serves as long as there is no content.
QSize HomeButtonView::sizeHint() const {
    const QSize content = view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
    return QSize(content.width(), std::max(content.height(), kButtonViewHeight));
}

} // namespace editorpanels
