/*
 * Builds the three small picture buttons and turns their clicks into delegate operations. The
 * shared base creates the content, loads the picture and connects clicked to the virtual touched.
 * Each concrete class supplies a picture name and its own touched, and calls setupView in its
 * constructor.
 */
#include "GUI/EditorPanels/HomeButtons.h"

#include <QHBoxLayout>

#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

QImage homeBarIcon(const QString& name) {
    return requiredIcon(name, QSizeF(HomeBarSmallButton::kIconPoints, HomeBarSmallButton::kIconPoints),
                        toolkit::DeviceProfile::current().scale());
}

// Only stores the names. A new subclass must call setupView itself: until then imageView_ is null
// and setImage has nothing to draw in.
HomeBarSmallButton::HomeBarSmallButton(QWidget* parent, const char* imageViewName, const QString& imageName)
    : NibBacked<toolkit::Button>(parent), imageViewName_(QString::fromLatin1(imageViewName)),
      imageName_(imageName) {}

QWidget* HomeBarSmallButton::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(objectName().isEmpty() ? QStringLiteral("homeBarButtonContent")
                                                  : objectName() + QStringLiteral("Content"));
    imageView_ = new toolkit::ImageView(content);
    imageView_->setObjectName(imageViewName_);
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    imageView_->setFixedSize(kIconPoints, kIconPoints);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(imageView_, 0, Qt::AlignCenter);
    return content;
}

// Call it once per button, since a second call would connect the click again and send each
// operation twice. The cast below relies on loadViewFromNib returning a StyledView, which an
// override has to keep to.
void HomeBarSmallButton::setupView() {
    NibBacked<toolkit::Button>::setupView();
    // The content takes no input, so the whole area acts as the button.
    view()->setAttribute(Qt::WA_TransparentForMouseEvents);
    static_cast<toolkit::StyledView*>(view())->setBackgroundColor(
        toolkit::Palette::vmraMainColor().toQColor());
    setBackgroundColor(Qt::transparent);
    // Passes the member as its own new value; the assignment leaves it unchanged and the picture
    // gets loaded.
    setImage(imageName_);
    // touched is looked up at the time of the click, so the concrete class's version runs.
    connect(this, &QAbstractButton::clicked, this, [this] { touched(); });
}

void HomeBarSmallButton::setImage(const QString& name, State) {
    imageName_ = name;
    imageView_->setImage(homeBarIcon(name));
}

// 24 * 2 gives 48 by 48, which leaves 12 points around the centred picture.
QSize HomeBarSmallButton::sizeHint() const {
    return QSize(kIconPoints * 2, kIconPoints * 2);
}

HomeButton::HomeButton(QWidget* parent) : HomeBarSmallButton(parent, "menuImageView", kImageName) {
    setupView();
}

// The delegate is looked up on each click; with none set, or one already gone, the click does
// nothing.
void HomeButton::touched() {
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapMenuButton(this);
}

HomeCloseButton::HomeCloseButton(QWidget* parent) : HomeBarSmallButton(parent, "closeImageView", kImageName) {
    setupView();
}

void HomeCloseButton::touched() {
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapCloseButton(this);
}

HomeBackButton::HomeBackButton(QWidget* parent) : HomeBarSmallButton(parent, "backImageView", kImageName) {
    setupView();
}

void HomeBackButton::touched() {
    if (HomeBarDelegate* receiver = delegate()) receiver->didTapMenuBackButton(this);
}

} // namespace editorpanels
