// The tutorial mask's layout: where the bot, the card, the close button, the welcome panel
// and the home button go, the card's width and height, the pieces cut by the hole, and
// clicks on a piece's part inside the hole carried to that piece.
#include <QChildEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <cmath>

#include "GUI/Onboarding/TutoCloseButton.h"
#include "GUI/Onboarding/TutorialCard.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/BotView.h"
#include "GUI/Tutorial/TutorialMask.h"
#include "GUI/Tutorial/WelcomeView.h"

namespace tutorial {

namespace {

// A height no card reaches, for measuring a card's content before its height is known.
constexpr int kMeasuringHeight = 4000;

} // namespace

// Counts lines by laying the text out word-wrapped at the label's present width and dividing the
// height used by the line spacing, so the label must already have its final width.
int lineCount(const QLabel& label) {
    if (label.text().isEmpty()) return 0;
    const QFontMetricsF metrics(label.font());
    // The height is far beyond what a label needs, so the width alone decides where the text
    // wraps.
    const QRectF bounds(0, 0, label.width(), 1e6);
    const QRectF used =
        metrics.boundingRect(bounds, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label.text());
    // The last line's height is the font's height, which may pass its line spacing by a
    // fraction of a point: that is no extra line.
    constexpr double kFraction = 0.25;
    // With a line spacing of 20, one line measuring 20.4 gives 1.02 - 0.25 = 0.77, rounded up to
    // 1; two lines at 40.4 give 1.77, rounded up to 2. Without the fraction taken off they would
    // count as 2 and 3.
    return static_cast<int>(std::ceil(used.height() / metrics.lineSpacing() - kFraction));
}

int lineCount(const toolkit::AttributedLabel& label) {
    if (label.text().isEmpty()) return 0;
    return label.lineCount();
}

QRectF TutorialMask::containerRect() const {
    if (!containerView_) return QRectF(rect());
    // The mask covers its container from its top-left corner.
    return QRectF(QPointF(0, 0), QSizeF(containerView_->size()));
}

// In the mask's own coordinates, like containerRect, so pieces can be placed from it without
// mapping.
QRectF TutorialMask::safeArea() const {
    return containerRect().marginsRemoved(toolkit::DeviceProfile::current().safeAreaInsets());
}

// The margin and bar width set here also feed computeCardWidth. Placing comes before clipping
// because clipPiece cuts each piece by its current geometry; the pass over the pieces also catches
// one that stayed put while the hole changed.
void TutorialMask::layoutSubviews() {
    const bool regular = toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::RR;
    margin_ = regular ? 16 : 8;
    viewBarWidth_ = regular ? 50 : 40;
    placePieces();
    clipPieces();
}

// The order matters: the card hangs on the bot's rectangle, and the close button, the welcome
// panel and the closing step's home button hang on the card's. Each rectangle starts from the
// widget's present geometry, so an axis without an active constraint keeps its position.
void TutorialMask::placePieces() {
    const QRectF safe = safeArea();
    const QRectF container = containerRect();
    QRectF bot;
    if (botView_) {
        bot = QRectF(botView_->geometry());
        if (botViewLeadingConstraint.isActive())
            bot.moveLeft(safe.left() + botViewLeadingConstraint.constant());
        if (botViewTopConstraint.isActive()) bot.moveTop(safe.top() + botViewTopConstraint.constant());
        bot.setSize(QSizeF(kBotSide, kBotSide));
        botView_->setGeometry(bot.toRect());
    }

    QRectF card;
    if (tutorialCard_ && botView_) {
        card = QRectF(tutorialCard_->geometry());
        // The size is set before the card is moved: setWidth keeps the left edge, so widening
        // after moveRight would push the right edge off its constraint. Negative values are
        // clamped to an empty card.
        card.setWidth(std::max(0.0, tutorialCardWidthConstraint.valueOr(card.width())));
        card.setHeight(std::max(0.0, tutorialCardHeightConstraint.valueOr(card.height())));
        if (tutorialCardTopConstraint.isActive())
            card.moveTop(bot.top() + tutorialCardTopConstraint.constant());
        if (tutorialCardLeadingConstraint.isActive())
            card.moveLeft(bot.left() + tutorialCardLeadingConstraint.constant());
        else if (tutorialCardTrailingConstraint.isActive())
            card.moveRight(bot.right() + tutorialCardTrailingConstraint.constant());
        tutorialCard_->setGeometry(card.toRect());
    }

    // The button straddles a corner of the card: its top lies kCloseOffset above the card's, and
    // layoutForBotSide gives the side constant that pushes it out sideways by the same amount.
    if (closeButton_ && tutorialCard_) {
        QRectF close(closeButton_->geometry());
        close.setSize(QSizeF(kCloseSide, kCloseSide));
        close.moveTop(card.top() - kCloseOffset);
        if (closeButtonTrailingConstraint.isActive())
            close.moveRight(card.right() + closeButtonTrailingConstraint.constant());
        else if (closeButtonLeadingConstraint.isActive())
            close.moveLeft(card.left() + closeButtonLeadingConstraint.constant());
        closeButton_->setGeometry(close.toRect());
    }

    if (welcomeView_ && tutorialCard_) {
        QRectF welcome(welcomeView_->geometry());
        welcome.setSize(QSizeF(welcomeView_->sizeHint().width(), kWelcomeHeight));
        // The panel's bottom lies kWelcomeOverlap below the card's top, so the two overlap by that
        // much.
        welcome.moveBottom(card.top() + kWelcomeOverlap);
        if (welcomeViewLeadingConstraint.isActive())
            welcome.moveLeft(bot.right() + welcomeViewLeadingConstraint.constant());
        else if (welcomeViewTrailingConstraint.isActive())
            welcome.moveRight(bot.left() + welcomeViewTrailingConstraint.constant());
        welcomeView_->setGeometry(welcome.toRect());
    }

    if (homeButton_ && containerView_) {
        QRectF home(homeButton_->geometry());
        // In the closing step the button is centred across the container, either in its middle or
        // kHomeEndedGap below the card; with no card it keeps its geometry. In other steps it has
        // a fixed place and a square size.
        if (isEndedStep) {
            if (tutorialCard_) {
                home.setSize(QSizeF(kHomeEndedWidth, kHomeEndedHeight));
                home.moveLeft(container.center().x() - home.width() / 2);
                if (homeCentredVertically_)
                    home.moveTop(container.center().y() - home.height() / 2);
                else
                    home.moveTop(card.bottom() + kHomeEndedGap);
            }
        } else {
            home = QRectF(container.left() + homeLeading_, safe.top() + homeTop_, kHomeSide, kHomeSide);
        }
        homeButton_->setGeometry(home.toRect());
    }
}

// Chooses which edges the pieces hang on, without moving them; placePieces reads the result. All
// six constraints are switched off first, because placePieces tests one of each pair before the
// other, and one left over from the previous side could win.
void TutorialMask::layoutForBotSide(BotSide side) {
    for (toolkit::LayoutValue* value :
         {&tutorialCardLeadingConstraint, &tutorialCardTrailingConstraint, &closeButtonLeadingConstraint,
          &closeButtonTrailingConstraint, &welcomeViewLeadingConstraint, &welcomeViewTrailingConstraint})
        value->setActive(false);
    if (!tutorialCard_ || !botView_) return;
    const bool right = side == BotSide::Right;
    toolkit::LayoutValue& card = right ? tutorialCardTrailingConstraint : tutorialCardLeadingConstraint;
    // With the bot on the right, the card's right edge lies kCardInset inside the bot's right edge
    // and the card extends leftwards; on the left it is mirrored. The close button takes the
    // card's far corner, away from the bot.
    card.setConstant(right ? -kCardInset : kCardInset);
    card.setActive(true);
    if (closeButton_) {
        toolkit::LayoutValue& close = right ? closeButtonLeadingConstraint : closeButtonTrailingConstraint;
        close.setConstant(right ? -kCloseOffset : kCloseOffset);
        close.setActive(true);
    }
    if (isWelcomeStep && welcomeView_) {
        toolkit::LayoutValue& welcome = right ? welcomeViewTrailingConstraint : welcomeViewLeadingConstraint;
        welcome.setConstant(0);
        welcome.setActive(true);
        // The square corner points at the bot.
        using Corner = toolkit::StyledView::Corner;
        welcomeView_->roundCorners(Corner::TopLeft | Corner::TopRight |
                                   (right ? Corner::BottomLeft : Corner::BottomRight));
    }
}

// Stores the width in cardWidth as well as returning it. Size classes other than CR get a fixed
// width; in CR it follows the title or the room available.
double TutorialMask::computeCardWidth() {
    if (cardType == CardType::Bot) {
        cardWidth = 0;
        return cardWidth;
    }
    const toolkit::SizeClass::Case sizeClass = toolkit::SizeClass::caseOf(this);
    if (sizeClass != toolkit::SizeClass::Case::CR) {
        cardWidth = sizeClass == toolkit::SizeClass::Case::RR ? kRegularCardWidth : kCompactCardWidth;
        return cardWidth;
    }
    // Without a container or a card there is nothing to measure, so the last width stands.
    if (!containerView_ || !tutorialCard_) return cardWidth;
    const double available =
        toolkit::DeviceProfile::current().isPhone() ? width() : static_cast<double>(containerView_->width());
    if (cardType == CardType::Comment)
        cardWidth = tutorialCard_->titleLabel()->width();
    else
        cardWidth = available - viewBarWidth_ - 3 * margin_ - kCardWidthAllowance;
    return cardWidth;
}

// The card at `width`, its content laid out for it, before its height is known.
void TutorialMask::layoutCardAt(double width) {
    // This really resizes the card, which keeps the measuring height until its geometry is set
    // again, so a placement with the computed height has to follow.
    tutorialCard_->resize(static_cast<int>(std::lround(width)), kMeasuringHeight);
    toolkit::layoutIfNeeded(tutorialCard_);
    // Activating the layout applies it at once instead of waiting for the event loop, so the label
    // widths read next are current.
    if (QLayout* layout = tutorialCard_->stackView()->layout()) layout->activate();
}

// The height depends on the width, so the width constraint must be up to date before the call. The
// result is kept in cardHeight, which is also the answer when there is no card.
double TutorialMask::computeCardHeight() {
    if (!tutorialCard_) return cardHeight;
    if (cardType == CardType::Gif) {
        // A width of 320 and a ratio of 1.6 give a height of 200. A missing, zero or negative
        // ratio leaves the last height, which avoids dividing by zero.
        if (gifRatio && *gifRatio > 0) cardHeight = computeCardWidth() / *gifRatio;
        return cardHeight;
    }
    const double width = tutorialCardWidthConstraint.valueOr(tutorialCard_->width());
    layoutCardAt(width);
    toolkit::AttributedLabel* title = tutorialCard_->titleLabel();
    toolkit::StackView* stack = tutorialCard_->stackView();
    // Counting lines needs the layout just made, and the spacing must change before the stack is
    // measured below to count in its height. isHidden tells an explicitly hidden title from one
    // whose card is merely not shown yet.
    if (!title->isHidden() && lineCount(*title) == 1) stack->setSpacing(kOneLineStackSpacing);
    const int stackWidth =
        static_cast<int>(std::lround(width - 2 * onboarding::TutorialCard::kContentMargin));
    QLayout* layout = stack->layout();
    int stackHeight = stack->compressedFittingSize().height();
    // Wrapped text grows taller as it narrows, so a layout that supports it is asked for its
    // height at the real content width; the fitting size serves the others.
    if (layout && layout->hasHeightForWidth()) stackHeight = layout->heightForWidth(std::max(0, stackWidth));
    cardHeight = stackHeight + kCardVerticalPadding;
    return cardHeight;
}

// --- The pieces under the hole

void TutorialMask::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

// A piece over the hole is cut by the hole's circle, so the target shows through it. The
// hidden holder paints nothing and keeps its whole square for the target's clicks.
void TutorialMask::clipPiece(QWidget* piece) {
    if (!piece || piece == hiddenTargetHolderView_ || piece == pulseRingView()) return;
    const QRect frame = piece->geometry();
    // A piece the hole no longer touches must lose its old mask, or the cut would stay visible in
    // it.
    if (holeRegion_.isEmpty() || !holeRegion_.intersects(frame)) {
        if (!piece->mask().isEmpty()) piece->clearMask();
        return;
    }
    // A mask is in the piece's own coordinates: for a piece at (100, 50), the hole's point (120,
    // 60) becomes (20, 10).
    piece->setMask(QRegion(piece->rect()) - holeRegion_.translated(-frame.topLeft()));
}

void TutorialMask::clipPieces() {
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child)) clipPiece(widget);
}

// Watches the container and the mask's pieces. It returns true, which stops an event, only for
// mouse events carried to a piece.
bool TutorialMask::eventFilter(QObject* watched, QEvent* event) {
    if (containerObject_ && watched == containerObject_.data()) {
        if (event->type() == QEvent::UpdateRequest) windowWillRedraw();
        if (event->type() == QEvent::Show && windowHidden_) {
            windowHidden_ = false;
            updatePulse();
        }
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A filter stays installed when a piece is moved to another parent, so parentage is checked
    // for each event.
    if (!widget || (widget != this && widget->parentWidget() != this)) return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The mask travels with the piece, so after a move or resize outside layoutSubviews the
        // cut must be made again to stay on the hole.
        if (widget != this) clipPiece(widget);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Only what lands on the mask or the hidden holder may belong to a piece; a
        // carried event propagating back up is left alone.
        if (forwarding_ || (widget != this && widget != hiddenTargetHolderView_)) return false;
        return forwardToPiece(widget, event);
    default:
        break;
    }
    return false;
}

// The part of a piece inside the hole is not painted, so its clicks land on the hidden
// holder under it; they still belong to the piece, which gets them with what follows the
// press.
bool TutorialMask::forwardToPiece(QWidget* receiver, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint inMask = receiver->mapTo(this, mouse->position().toPoint());
    // The second press of a double click arrives as MouseButtonDblClick, after the first release
    // has cleared the target, so it must choose one again.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // Only a press chooses the piece. Moves and the release go to the same one even outside the
    // hole, as with Qt's own mouse grab.
    if (press) {
        forwardedTo_ = nullptr;
        if (!holeRegion_.contains(inMask)) return false;
        const QObjectList pieces = children();
        // Children are listed from bottom to top in stacking order, so walking backwards finds the
        // topmost piece under the point.
        for (auto it = pieces.crbegin(); it != pieces.crend() && !forwardedTo_; ++it) {
            auto* piece = qobject_cast<QWidget*>(*it);
            if (!piece || piece == receiver || piece == hiddenTargetHolderView_ || piece->isHidden() ||
                piece->testAttribute(Qt::WA_TransparentForMouseEvents) || !piece->geometry().contains(inMask))
                continue;
            QWidget* inner = piece->childAt(piece->mapFrom(this, inMask));
            forwardedTo_ = inner ? inner : piece;
        }
    }
    // With no piece there, the event goes on to its receiver, which is how a click reaches the
    // holder.
    if (!forwardedTo_) return false;
    QPointer<QWidget> target = forwardedTo_;
    QMouseEvent carried(event->type(), QPointF(target->mapFrom(this, inMask)), mouse->scenePosition(),
                        mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                        mouse->pointingDevice());
    // Qt passes an ignored mouse event up to the parent. Without this flag the mask's filter would
    // carry it to the piece again, without end.
    forwarding_ = true;
    QCoreApplication::sendEvent(target, &carried);
    forwarding_ = false;
    if (event->type() == QEvent::MouseButtonRelease) forwardedTo_ = nullptr;
    // Stops the original event, so the same click does not also act on the widget under the piece.
    return true;
}

} // namespace tutorial
