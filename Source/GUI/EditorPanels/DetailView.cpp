/*
 * Shows one catalogue object in a scrolling column: title row, 3D preview, thumbnail with AR, VR
 * and favourite buttons, and a block of texts. configure stores the record in object_, fills the
 * widgets and hands the object's id to the preview scene. The render view draws through
 * drawInRect, the handler that setupGL installs; pans on it pass shouldBegin and reach handlePan,
 * which feeds the scene and asks for a redraw. Back, AR and VR taps go to the delegate, while the
 * star changes the core and configures the view again.
 */
#include "GUI/EditorPanels/DetailView.h"

#include <QHBoxLayout>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <cmath>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/Types.h"
#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

namespace {

constexpr int kDetailMargin = 12;
constexpr int kDetailSpacing = 10;
constexpr int kDetailTitleRowHeight = 44;
constexpr int kDetailColorViewHeight = 4;
constexpr int kDetailFooterHeight = 24;
constexpr int kDetailTitlePoints = 17;
constexpr int kDetailTextPoints = 15;
constexpr double kDetailScrollToTopDuration = 0.3;

toolkit::Button* detailRoundButton(QWidget* parent, const char* name) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(DetailView::kRoundButtonSide, DetailView::kRoundButtonSide);
    button->setBackgroundColor(Qt::transparent);
    return button;
}

toolkit::AttributedLabel* detailLabel(QWidget* parent, const char* name, int points) {
    auto* made = new toolkit::AttributedLabel(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setFont(toolkit::Fonts::system(points));
    made->setTextColor(Qt::white);
    made->setNumberOfLines(0);
    return made;
}

QString detailText(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

DetailView::DetailView(QWidget* parent) : NibBacked<QWidget>(parent) {
    setObjectName(QStringLiteral("DetailView"));
    setupView();
}

// The draw handler captures this, and the render view is still alive here, because QWidget deletes
// its children only later, in its own destructor. The check is needed because a QPointer turns
// null if the render view went first.
DetailView::~DetailView() {
    // No frame may be drawn into a view that is going.
    if (glkView_) glkView_->setDraw(this, {});
}

QWidget* DetailView::loadViewFromNib() {
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("detailViewContent"));
    scrollView_ = new QScrollArea(content);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    // The stack follows the viewport's size instead of keeping its own, and scrolls when it needs
    // more height.
    scrollView_->setWidgetResizable(true);
    // Hidden bars still hold the scroll position, which titleButtonTouched animates.
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->viewport()->setAutoFillBackground(false);

    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(kDetailSpacing);

    auto* titleRow = new QWidget(stackView_);
    titleRow->setObjectName(QStringLiteral("titleRow"));
    titleRow->setFixedHeight(kDetailTitleRowHeight);
    backButton_ = detailRoundButton(titleRow, "backButton");
    titleButton_ = new toolkit::Button(titleRow);
    titleButton_->setObjectName(QStringLiteral("titleButton"));
    titleButton_->setBackgroundColor(Qt::transparent);
    titleButton_->setTitleColor(Qt::black);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(kDetailMargin, 0, kDetailMargin, 0);
    titleLayout->addWidget(backButton_);
    titleLayout->addWidget(titleButton_, 1);

    glkView_ = new toolkit::RenderView(stackView_);
    glkView_->setObjectName(QStringLiteral("glkView"));
    glkView_->setFixedHeight(kPreviewHeight);

    auto* thumbnailRow = new QWidget(stackView_);
    thumbnailRow->setObjectName(QStringLiteral("thumbnailRow"));
    imageView_ = new toolkit::ImageView(thumbnailRow);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    imageView_->setFixedSize(kThumbnailSide, kThumbnailSide);
    arButton_ = detailRoundButton(thumbnailRow, "arButton");
    vrButton_ = detailRoundButton(thumbnailRow, "vrButton");
    favoriteButton_ = detailRoundButton(thumbnailRow, "favoriteButton");
    auto* thumbnailLayout = new QHBoxLayout(thumbnailRow);
    thumbnailLayout->setContentsMargins(kDetailMargin, 0, kDetailMargin, 0);
    thumbnailLayout->setSpacing(kDetailSpacing);
    thumbnailLayout->addWidget(imageView_);
    // The stretch pushes the three buttons to the right edge and leaves the thumbnail on the left.
    thumbnailLayout->addStretch(1);
    thumbnailLayout->addWidget(arButton_);
    thumbnailLayout->addWidget(vrButton_);
    thumbnailLayout->addWidget(favoriteButton_);

    colorView_ = new QWidget(stackView_);
    colorView_->setObjectName(QStringLiteral("colorView"));
    colorView_->setFixedHeight(kDetailColorViewHeight);

    dimensionView_ = new toolkit::StyledView(stackView_);
    dimensionView_->setObjectName(QStringLiteral("dimensionView"));
    titleLabel_ = detailLabel(dimensionView_, "titleLabel", kDetailTitlePoints);
    dimensionsLabel_ = detailLabel(dimensionView_, "dimensionsLabel", kDetailTextPoints);
    tagsLabel_ = detailLabel(dimensionView_, "tagsLabel", kDetailTextPoints);
    auto* dimensionLayout = new QVBoxLayout(dimensionView_);
    dimensionLayout->setContentsMargins(kDetailMargin, kDetailMargin, kDetailMargin, kDetailMargin);
    dimensionLayout->setSpacing(kDetailSpacing / 2);
    dimensionLayout->addWidget(titleLabel_);
    dimensionLayout->addWidget(dimensionsLabel_);
    dimensionLayout->addWidget(tagsLabel_);

    footerView_ = new QWidget(stackView_);
    footerView_->setObjectName(QStringLiteral("footerView"));
    footerView_->setFixedHeight(kDetailFooterHeight);

    stackView_->addArrangedSubview(titleRow);
    stackView_->addArrangedSubview(glkView_);
    stackView_->addArrangedSubview(thumbnailRow);
    stackView_->addArrangedSubview(colorView_);
    stackView_->addArrangedSubview(dimensionView_);
    stackView_->addArrangedSubview(footerView_);
    scrollView_->setWidget(stackView_);

    auto* fill = new QVBoxLayout(content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scrollView_);
    return content;
}

void DetailView::setupView() {
    // The base call must come first, since the steps below use the children that loadViewFromNib
    // makes, down to the pan that is attached to glkView_.
    NibBacked<QWidget>::setupView();
    setAutoFillBackground(false);
    view()->setAutoFillBackground(false);
    stackView_->setAutoFillBackground(false);
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    configureAppearance();
    addTargets();
    setupGL();

    // The recognizer sits on the preview alone. With this view as its delegate, shouldBegin can
    // refuse a drag before handlePan sees it.
    pan_ = new toolkit::PanRecognizer(glkView_);
    pan_->setObjectName(QStringLiteral("previewPan"));
    pan_->setDelegate(this);
    pan_->addTarget(this, [this](toolkit::GestureRecognizer& recognizer) { handlePan(recognizer); });

    // Drags scroll the content, as a finger does; the content stops at its ends.
    QScroller::grabGesture(scrollView_->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(scrollView_->viewport());
    // scrollerProperties returns a copy, so the changes count only once setScrollerProperties
    // writes them back.
    QScrollerProperties properties = scroller->scrollerProperties();
    // With no delay a press reaches the child under it at once, instead of being held back while
    // the scroller waits to see whether a drag follows.
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}

void DetailView::configureAppearance() {
    backButton_->setImage(QString::fromLatin1(kBackImage));
    backButton_->setAccessibleName(toolkit::Texts::get(toolkit::TextKey{"TOOLKIT_BACK"}));
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    dimensionView_->setBackgroundColor(main);
    dimensionView_->setCornerRadius(kDimensionCornerRadius,
                                    toolkit::StyledView::TopLeft | toolkit::StyledView::TopRight);
    arButton_->setBackgroundColor(main);
    // Half of the fixed side turns the filled square into a circle.
    arButton_->setCornerRadius(kRoundButtonSide / 2.0);
    arButton_->setContentInsets(QMarginsF(kArImageInset, kArImageInset, kArImageInset, kArImageInset));
    arButton_->setImage(QString::fromLatin1(kArImage));
    vrButton_->setImage(QString::fromLatin1(kVrImage));
    favoriteButton_->setTitleColor(main);
    favoriteSymbol_ = QString::fromLatin1(kStarSymbol);
    favoriteButton_->setSymbol(favoriteSymbol_);
    // Filled in by configure(), never shown.
    tagsLabel_->hide();
}

void DetailView::addTargets() {
    connect(backButton_, &toolkit::Button::clicked, this, [this] { backButtonTouched(); });
    connect(titleButton_, &toolkit::Button::clicked, this, [this] { titleButtonTouched(); });
    connect(arButton_, &toolkit::Button::clicked, this, [this] { arButtonTouched(); });
    connect(vrButton_, &toolkit::Button::clicked, this, [this] { vrButtonTouched(); });
    connect(favoriteButton_, &toolkit::Button::clicked, this, [this] { favoriteButtonTouched(); });
}

void DetailView::setupGL() {
    // The render view's context shares the application's one context, where the core made
    // its GL objects; without GL (Qt's offscreen platform) the view shows its placeholder.
    toolkit::GlContext::makeCurrent();
    glkView_->setDraw(this, [this](const QRectF& points) { drawInRect(points); });
    glkView_->requestRedraw();
}

void DetailView::configure(const bindings::ObjectInformation& record) {
    // Kept as a copy for favoriteButtonTouched, which needs the whole record after this call has
    // returned.
    object_ = record;
    const QString title = detailText(record.getTitle());
    titleButton_->setTitle(title);
    // The title button shows the title in both cases; only the label switches to the id when
    // catalogue ids are on.
    titleLabel_->setText(shell::AppGlobals::shared().showsCatalogueIds ? detailText(record.getId()) : title);
    dimensionsLabel_->setText(detailText(record.getLocatedDimensions()));
    tagsLabel_->setText(detailText(record.getTagId()));
    vrButton_->setVisible(record.hasVRMapping());
    bindings::Application* app = shell::AppGlobals::shared().app();
    // Without an application the star stays hollow; with one, an answer other than kNotFavorite
    // fills it.
    const bool favorite = app && app->isFavoriteObject(record.getId()) != kNotFavorite;
    favoriteSymbol_ = QString::fromLatin1(favorite ? kStarFillSymbol : kStarSymbol);
    favoriteButton_->setSymbol(favoriteSymbol_);
    imageView_->setImage(toolkit::ImageOps::toQImage(record.getObjectThumbnail()));
    // The scene may be missing; the texts and the thumbnail are filled either way. It gets only
    // the id, not the record.
    if (bindings::ObjectPreviewScene* preview = shell::AppGlobals::shared().objectPreviewScene())
        preview->setModel(record.getId());
}

// Requests a redraw and ends a running timer. Since the timer is released as well as stopped, a
// second call finds none and only asks for the redraw.
void DetailView::glkViewNeedsDisplay() {
    glkView_->requestRedraw();
    if (renderingTimer_) {
        renderingTimer_->stop();
        renderingTimer_.reset();
    }
}

// Draws one frame: the core is advanced by the constant step kUpdateElapsed, whatever time has
// really passed, the target is cleared, the scene is rendered and blitted, and the core is told of
// the swap. The clear must come before the scene, or it would wipe the picture.
void DetailView::drawInRect(const QRectF& points) {
    bindings::Application* app = shell::AppGlobals::shared().app();
    if (app) app->update(kUpdateElapsed);

    // GL calls need a current context, so without one the clear is skipped.
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* gl = context->functions();
        gl->glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }

    const double s = toolkit::DeviceProfile::current().scale();
    // The render view reports points, the scene takes pixels. At a scale of 2, a rectangle of 300
    // by 200 points at (0, 10) becomes 600 by 400 pixels at (0, 20).
    const bindings::RectF pixels{points.x() * s, points.y() * s, points.width() * s, points.height() * s};
    if (bindings::ObjectPreviewScene* preview = shell::AppGlobals::shared().objectPreviewScene()) {
        preview->render(pixels);
        preview->blit(pixels);
    }

    if (app) app->onFrameSwapped();
}

// Lets the preview take only pans that go at least as fast sideways as up or down, which leaves
// steeper drags to scroll the column. A velocity of (30, -10) begins, since 30 >= 10; (10, -30)
// does not; equal speeds such as (20, 20) do. A recognizer that is not a pan may begin.
bool DetailView::shouldBegin(toolkit::GestureRecognizer& recognizer) {
    auto* pan = qobject_cast<toolkit::PanRecognizer*>(&recognizer);
    if (!pan) return true;
    const QPointF velocity = pan->velocity();
    return std::abs(velocity.x()) >= std::abs(velocity.y());
}

void DetailView::handlePan(toolkit::GestureRecognizer& recognizer) {
    auto* pan = qobject_cast<toolkit::PanRecognizer*>(&recognizer);
    bindings::ObjectPreviewScene* preview = shell::AppGlobals::shared().objectPreviewScene();
    if (!pan || !preview) return;
    // The scene gets the pan's translation, not a position in the view, and without the scaling
    // that drawInRect applies.
    const QPointF moved = pan->translation();
    const bindings::PointF point{moved.x(), moved.y()};
    switch (pan->state()) {
    case toolkit::GestureRecognizer::State::Began:
        preview->touchBegan(point);
        break;
    case toolkit::GestureRecognizer::State::Changed:
        preview->touchMoved(point);
        break;
    case toolkit::GestureRecognizer::State::Ended:
        preview->touchEnd(point);
        break;
    // Other states send nothing to the scene and skip the redraw.
    default:
        return;
    }
    glkView_->requestRedraw();
}

void DetailView::backButtonTouched() {
    // Passes itself along so that the receiver can tell which view was left; DetailTextureView
    // sends the same call.
    if (BrowserDelegate* receiver = delegate()) receiver->didTapDetailBackButton(backButton_, this);
}

// Scrolls back to the start by animating the value property of both scroll bars to 0.
void DetailView::titleButtonTouched() {
    toolkit::Animator::Timing timing;
    timing.duration = kDetailScrollToTopDuration;
    toolkit::Animator::shared().animate(
        {{scrollView_->verticalScrollBar(), "value", 0}, {scrollView_->horizontalScrollBar(), "value", 0}},
        timing);
}

void DetailView::arButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapArButton(arButton_);
}

void DetailView::vrButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapVRButtonFromDetailView();
}

void DetailView::favoriteButtonTouched() {
    if (!object_) return;
    bindings::Application* app = shell::AppGlobals::shared().app();
    if (!app) return;
    const std::string id = object_->getId();
    // A toggle: an object that is not yet a favourite is added, one that is gets removed.
    if (app->isFavoriteObject(id) == kNotFavorite)
        app->addFavoriteObject(id);
    else
        app->removeFavoriteObject(id);
    // configure assigns its argument to object_, so it gets a separate copy rather than a
    // reference to the member it overwrites. The call rereads the star from the core and also sets
    // the preview's model again.
    const bindings::ObjectInformation record = *object_;
    configure(record);
}

} // namespace editorpanels
