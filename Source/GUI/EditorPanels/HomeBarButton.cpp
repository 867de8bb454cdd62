/*
 * Builds one entry of the side menu: a wide button showing an icon and a title, with a narrow
 * strip on its right for a close or back control. The constructor creates every part, including
 * both controls. The entry is blank until configure gives it its icon, title, action and choice of
 * control.
 */
#include "GUI/EditorPanels/HomeBarButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kEntryInset = 12;
constexpr int kEntrySpacing = 12;

} // namespace

HomeBarButton::HomeBarButton(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* HomeBarButton::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("homeBarButtonContent"));

    button_ = new toolkit::Button(content);
    button_->setObjectName(QStringLiteral("button"));
    // Fills the entry's whole height, so the clickable area is not limited to the icon and text.
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The picture and the title are drawn by views inside the button that take no input,
    // so that the title can wrap and a click anywhere on them is the button's.
    imageView_ = new toolkit::ImageView(button_);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    imageView_->setFixedSize(HomeBarSmallButton::kIconPoints, HomeBarSmallButton::kIconPoints);
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel_ = new toolkit::AttributedLabel(button_);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(toolkit::Fonts::system(kTitleFontSize));
    titleLabel_->setTextColor(Qt::white);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inside = new QHBoxLayout(button_);
    inside->setContentsMargins(kEntryInset, 0, 0, 0);
    inside->setSpacing(kEntrySpacing);
    inside->addWidget(imageView_, 0, Qt::AlignVCenter);
    inside->addWidget(titleLabel_, 1, Qt::AlignVCenter);

    accessoryView_ = new QWidget(content);
    accessoryView_->setObjectName(QStringLiteral("accessoryView"));
    // The strip keeps its width even when both controls are hidden, so titles have the same room
    // and line up in all entries.
    accessoryView_->setFixedWidth(kAccessoryWidth);
    closeButton_ = new HomeCloseButton(accessoryView_);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    backButton_ = new HomeBackButton(accessoryView_);
    backButton_->setObjectName(QStringLiteral("backButton"));
    auto* accessories = new QVBoxLayout(accessoryView_);
    accessories->setContentsMargins(0, 0, 0, 0);
    accessories->setSpacing(0);
    // Both controls share the column; showAccessory hides what is not wanted, and the remaining
    // one takes the space.
    accessories->addWidget(closeButton_);
    accessories->addWidget(backButton_);

    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(button_, 1);
    row->addWidget(accessoryView_);
    return content;
}

void HomeBarButton::setupView() {
    // Creates the parts that the lines below dereference.
    NibBacked<toolkit::StyledView>::setupView();
    setBackgroundColor(Qt::transparent);
    button_->setBackgroundColor(Qt::transparent);
    accessoryView_->setAutoFillBackground(false);
    static_cast<toolkit::StyledView*>(view())->setBackgroundColor(
        toolkit::Palette::vmraMainColor().toQColor());
    setMinimumHeight(kHeight);
    // An entry keeps its height: the column grows by its entries, never by stretching them.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Meant to be called once per entry. A further call would replace the icon and title, but add its
// action to the earlier one.
void HomeBarButton::configure(const QString& image, const QString& title, QObject* target,
                              std::function<void()> action, HomeBarButtonAccessory accessory) {
    imageName_ = image;
    imageView_->setImage(homeBarIcon(image));
    titleLabel_->setText(title);
    // The button has no text of its own, since the title is a separate label, so assistive
    // technology needs the name set here.
    button_->setAccessibleName(title);
    button_->setToolTip(title);
    // An empty action makes no connection. The target is the connection's context: once it is
    // destroyed, clicks no longer reach the action.
    if (action) connect(button_, &QAbstractButton::clicked, target, std::move(action));
    showAccessory(accessory);
}

// Controls are only hidden here and never shown again, so the choice is final. Asking for close
// and later for back would leave both hidden.
void HomeBarButton::showAccessory(HomeBarButtonAccessory accessory) {
    switch (accessory) {
    case HomeBarButtonAccessory::close:
        backButton_->hide();
        break;
    case HomeBarButtonAccessory::back:
        closeButton_->hide();
        break;
    case HomeBarButtonAccessory::none:
        closeButton_->hide();
        backButton_->hide();
        break;
    }
}

QSize HomeBarButton::sizeHint() const {
    const QSize content = view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
    // The fixed vertical policy takes its height from this hint, so it has to be kHeight even when
    // a wrapped title makes the content ask for more.
    return QSize(content.width(), kHeight);
}

} // namespace editorpanels
