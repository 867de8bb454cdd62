#include "GUI/Onboarding/OnboardingArc.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Palette.h"

namespace onboarding {

namespace {

constexpr double kArcPi = std::numbers::pi;

// Adds to `path` a line from its current point to the start of the arc, then the arc
// itself, from `start` to `end` (radians) going clockwise on the screen. Angles measured
// clockwise with y growing downwards are Qt's counter-clockwise degrees negated, and a
// clockwise sweep is a negative one.
void addClockwiseArc(QPainterPath& path, QPointF centre, double radius, double start, double end) {
    double sweep = std::fmod(end - start, 2 * kArcPi);
    if (sweep < 0) sweep += 2 * kArcPi;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    const double toDegrees = 180 / kArcPi;
    path.arcTo(box, -start * toDegrees, -sweep * toDegrees);
}

QPainterPath topOutline(const QRectF& f, double a) {
    QPainterPath path;
    const double h = f.height();
    path.moveTo(f.left(), h / a);
    path.lineTo(f.left(), f.top());
    path.lineTo(f.right(), f.top());
    path.lineTo(f.right(), h / a);
    return path;
}

QPainterPath sideOutline(const QRectF& f, double a) {
    QPainterPath path;
    const double w = f.width();
    path.moveTo(w / a, f.bottom());
    path.lineTo(f.left(), f.bottom());
    path.lineTo(f.left(), f.top());
    path.lineTo(w / a, f.top());
    return path;
}

} // namespace

OnboardingArc::OnboardingArc(QWidget* parent) : QWidget(parent), emptyView_(std::make_unique<QWidget>()) {
    setObjectName(QStringLiteral("onboardingArc"));
    // Clear: only the shape is painted. Clicks go through to the page.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyView_->setObjectName(QStringLiteral("view"));
    // Empty until the page stores its own view: no size, so nothing is drawn.
    emptyView_->setGeometry(QRect());
}

OnboardingArc::~OnboardingArc() = default;

QWidget* OnboardingArc::view() const {
    return view_ ? view_.data() : emptyView_.get();
}

void OnboardingArc::setView(QWidget* view) {
    view_ = view;
    update();
}

QPainterPath OnboardingArc::topArcPath(const QRectF& frame, double a, double b, double c) {
    QPainterPath path = topOutline(frame, a);
    const double w = frame.width();
    const double h = frame.height();
    addClockwiseArc(path, QPointF(w / 2, h / b), h / c, 0, kArcPi);
    return path;
}

QPainterPath OnboardingArc::raisedTopArcPath(const QRectF& frame, double a, double b, double c) {
    QPainterPath path = topOutline(frame, a);
    const double w = frame.width();
    const double h = frame.height();
    addClockwiseArc(path, QPointF(w / 2, -h / b), h / c, 0, kArcPi);
    return path;
}

QPainterPath OnboardingArc::sideArcPath(const QRectF& frame, double a, double b, double c) {
    QPainterPath path = sideOutline(frame, a);
    const double w = frame.width();
    const double h = frame.height();
    addClockwiseArc(path, QPointF(w / b, h / 2), w / c, 3 * kArcPi / 2, kArcPi / 2);
    return path;
}

QPainterPath OnboardingArc::offsetSideArcPath(const QRectF& frame, double a, double b) {
    QPainterPath path = sideOutline(frame, a);
    const double w = frame.width();
    const double h = frame.height();
    addClockwiseArc(path, QPointF(-w / a, h / 2), w / b, 3 * kArcPi / 2, kArcPi / 2);
    return path;
}

OnboardingArc::Choice OnboardingArc::chooseArc(const Context& context) {
    using Case = toolkit::SizeClass::Case;
    if (!context.pad) {
        if (context.sizeClass == Case::CR) return {Shape::Top, 2.15, 8.3, 3};
        return {Shape::Side, 2.65, 28, 3};
    }
    if (context.portrait) return {Shape::Top, 2.25, 35, 2.4};
    const double s = context.screenWidth;
    const double w = context.width;
    if (context.sizeClass == Case::RR) {
        if (w == s) return {Shape::Side, 2.25, 35, 2.4};
        if (w > s / 2) return {Shape::OffsetSide, 7, 1.7, 0};
        if (w > s / 3 && w < s / 2) return {Shape::Top, 2.15, 8.3, 3};
        // A window of a third of the screen or less, or of exactly half of it.
        return {};
    }
    const int* raisedEnd = std::end(kRaisedArcHeights);
    if (std::find(std::begin(kRaisedArcHeights), raisedEnd, context.nativeHeight) != raisedEnd)
        return {Shape::RaisedTop, 5, 8.3, 2};
    return {Shape::Top, 2.15, 8.3, 3};
}

QPainterPath OnboardingArc::pathFor(const Choice& choice, const QRectF& frame) {
    switch (choice.shape) {
    case Shape::Top:
        return topArcPath(frame, choice.a, choice.b, choice.c);
    case Shape::RaisedTop:
        return raisedTopArcPath(frame, choice.a, choice.b, choice.c);
    case Shape::Side:
        return sideArcPath(frame, choice.a, choice.b, choice.c);
    case Shape::OffsetSide:
        return offsetSideArcPath(frame, choice.a, choice.b);
    case Shape::None:
        break;
    }
    return {};
}

OnboardingArc::Context OnboardingArc::currentContext() const {
    const toolkit::DeviceProfile& device = toolkit::DeviceProfile::current();
    Context context;
    context.pad = !device.isPhone();
    context.portrait = !device.isLandscape(window());
    context.sizeClass = toolkit::SizeClass::caseOf(this);
    context.screenWidth = device.screenSize().width();
    context.width = view()->width();
    context.nativeHeight = device.nativeHeight();
    return context;
}

QPainterPath OnboardingArc::currentPath() const {
    // The page's frame, taken where the arc stands (it covers the page): the page's own
    // position in its container moves while the page slides in and must not move the shape.
    const QRectF frame(QPointF(0, 0), QSizeF(view()->size()));
    return pathFor(chooseArc(currentContext()), frame);
}

void OnboardingArc::layoutSubviews() {
    update();
}

void OnboardingArc::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    drawArc(painter);
}

void OnboardingArc::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    toolkit::runLayout(this);
}

void OnboardingArc::drawArc(QPainter& painter) {
    const QPainterPath path = currentPath();
    if (path.isEmpty()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, toolkit::Palette::vmraSecondColor().toQColor());
}

} // namespace onboarding
