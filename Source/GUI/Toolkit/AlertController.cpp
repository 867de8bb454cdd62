/*
 * Builds a card with a content column and an action area, places it to suit the style and the
 * window, and turns clicks and keys into one choice. The constructor and the methods that add
 * things fill the content column, while buildActions() throws the action area away and makes it
 * again from actions_. layoutSubviews() measures the card and cardRect() positions it, both by the
 * same three cases: centred, popover or bottom sheet. Button clicks, Return, Esc and clicks beside
 * a sheet all end in select(), where closing_ lets only one choice through.
 */
#include "GUI/Toolkit/AlertController.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TextField.h"

namespace toolkit {

namespace {

QList<AlertController::Observer*>& observers() {
    // One list serves every alert. It holds plain pointers, so an observer has to be removed
    // before it is destroyed.
    static QList<AlertController::Observer*> list;
    return list;
}

// The picture of a picture alert: filled to its frame, rounded.
class PictureView : public QWidget {
public:
    PictureView(const QImage& image, const QSizeF& size, QWidget* parent) : QWidget(parent), image_(image) {
        setFixedSize(size.toSize());
        setObjectName(QStringLiteral("picture"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(clip);
        const QSizeF source = QSizeF(image_.size()) / image_.devicePixelRatio();
        // The image covers the frame and keeps its proportions. At a device ratio of 1, a 300x200
        // image in a 150x150 frame scales to 225x150 and is drawn from x = -37.5, so the clip cuts
        // equal strips off both sides.
        QSizeF fill = source.scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(QPointF((width() - fill.width()) / 2, (height() - fill.height()) / 2), fill),
                          image_);
    }

private:
    QImage image_;
};

QWidget* separator(QWidget* parent, bool vertical) {
    auto* line = new StyledView(parent);
    line->setBackgroundColor(NamedColors::named(NamedColors::kSeparator));
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style, QWidget* parent)
    : ViewController(parent), message_(message), style_(style) {
    setObjectName(QStringLiteral("Alert"));
    ViewController::setTitle(title);
    setFocusPolicy(Qt::StrongFocus);
    setModalInPresentation(true);

    card_ = new StyledView(this);
    card_->setObjectName(QStringLiteral("alertCard"));
    card_->setBackgroundColor(NamedColors::named(NamedColors::kAlertBackground));
    card_->setCornerRadius(14);
    auto* outer = new QVBoxLayout(card_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* contentWidget = new QWidget(card_);
    content_ = new QVBoxLayout(contentWidget);
    content_->setContentsMargins(16, 20, 16, 16);
    content_->setSpacing(6);
    // This has to stay item 0 of the card's layout: buildActions() removes whatever comes after
    // it.
    outer->addWidget(contentWidget);

    // An empty title or message gets no label, so it takes neither room nor spacing in the column.
    if (!title.isEmpty()) {
        auto* label = new AttributedLabel(title, contentWidget);
        label->setObjectName(QStringLiteral("alertTitle"));
        label->setFont(Fonts::system(17, Fonts::Weight::Semibold));
        label->setAlignment(Qt::AlignCenter);
        label->setNumberOfLines(0);
        content_->addWidget(label);
    }
    if (!message.isEmpty()) {
        auto* label = new AttributedLabel(message, contentWidget);
        label->setObjectName(QStringLiteral("alertMessage"));
        label->setFont(Fonts::system(13));
        label->setAlignment(Qt::AlignCenter);
        label->setNumberOfLines(0);
        content_->addWidget(label);
    }
    buildActions();
}

AlertController::~AlertController() = default;

void AlertController::setMessage(const QString& message) {
    message_ = message;
    if (auto* label = card_->findChild<AttributedLabel*>(QStringLiteral("alertMessage")))
        label->setText(message);
    setNeedsLayout(this);
}

// The index returned stays good, since actions are only ever appended. Button pointers fetched
// earlier do not, because every call makes all the buttons anew.
int AlertController::addAction(const QString& title, Action::Style style, std::function<void()> handler) {
    actions_.append(Action{title, style, std::move(handler), true});
    buildActions();
    return static_cast<int>(actions_.size() - 1);
}

void AlertController::setActionEnabled(int index, bool enabled) {
    if (index < 0 || index >= actions_.size()) return;
    // Stored in the action too, so that the next rebuild makes the button in the same state. The
    // cancel action of a popover has no button, hence the null check.
    actions_[index].enabled = enabled;
    if (Button* button = buttons_.value(index)) button->setEnabled(enabled);
}

TextField* AlertController::addTextField(const std::function<void(TextField*)>& configure) {
    auto* box = new StyledView(content_->parentWidget());
    box->setBackgroundColor(NamedColors::named(NamedColors::kBackgroundPrimary));
    box->setBorder(NamedColors::named(NamedColors::kSeparator), 1);
    box->setCornerRadius(4);
    box->setFixedHeight(30);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    auto* field = new TextField(box);
    field->setObjectName(QStringLiteral("alertField%1").arg(fields_.size()));
    field->setFont(Fonts::system(13));
    boxLayout->addWidget(field);
    content_->addWidget(box);
    // The fields form a chain in the order they were added, and the first one takes the focus
    // given to the alert. `configure` runs last, so it can override anything set here.
    if (!fields_.isEmpty() && fields_.last()) fields_.last()->setNextField(field);
    fields_.append(field);
    if (fields_.size() == 1) setFocusProxy(field);
    if (configure) configure(field);
    setNeedsLayout(this);
    return field;
}

QList<TextField*> AlertController::textFields() const {
    QList<TextField*> out;
    for (const QPointer<TextField>& field : fields_)
        if (field) out.append(field);
    return out;
}

void AlertController::setPicture(const QImage& picture, const QSizeF& size) {
    picture_ = picture;
    pictureSize_ = size;
    auto* view = new PictureView(picture, size, content_->parentWidget());
    content_->addWidget(view, 0, Qt::AlignHCenter);
    setNeedsLayout(this);
}

ActivityIndicator* AlertController::setActivity(const QColor& color, bool large) {
    // `large` counts only when the indicator is first made; later calls recolour the same one and
    // make sure it spins.
    if (!activity_) {
        activity_ = new ActivityIndicator(content_->parentWidget(), large ? ActivityIndicator::Size::Large
                                                                          : ActivityIndicator::Size::Medium);
        activity_->setFixedSize(activity_->sizeHint());
        content_->addWidget(activity_, 0, Qt::AlignHCenter);
    }
    activity_->setColor(color);
    activity_->startAnimating();
    setNeedsLayout(this);
    return activity_;
}

ProgressView* AlertController::setProgress(const QColor& progress, const QColor& track, bool withLabel) {
    if (!progress_) {
        progress_ = new ProgressView(content_->parentWidget());
        progress_->setFixedHeight(4);
        content_->addWidget(progress_);
    }
    progress_->setProgressColor(progress);
    progress_->setTrackColor(track);
    // The label can be asked for on a later call than the bar. Once made it stays, even if a
    // further call passes false.
    if (withLabel && !progressLabel_) {
        progressLabel_ = new AttributedLabel(content_->parentWidget());
        progressLabel_->setFont(Fonts::system(12));
        progressLabel_->setAlignment(Qt::AlignCenter);
        content_->addWidget(progressLabel_);
    }
    setNeedsLayout(this);
    return progress_;
}

void AlertController::setTint(const QColor& tint) {
    tint_ = tint;
    // Buttons take their title colour when they are made, so a new tint needs new buttons.
    buildActions();
}

void AlertController::setAnchor(QWidget* widget, const QRect& rect) {
    anchor_ = widget;
    // `rect` is in the widget's own coordinates; a null one stands for the whole widget.
    anchorRect_ = rect.isNull() && widget ? widget->rect() : rect;
    buildActions();
}

bool AlertController::compact() const {
    const QWidget* area = parentWidget() ? parentWidget() : this;
    return SizeClass::forSize(QSizeF(area->size())).horizontal != SizeClass::Regular;
}

bool AlertController::isPopover() const {
    // anchor_ turns null when its widget is destroyed, so an open popover can stop being one;
    // layoutSubviews() notices this and rebuilds.
    return style_ == Style::ActionSheet && anchor_ && !compact();
}

int AlertController::cancelIndex() const {
    for (int i = 0; i < actions_.size(); ++i)
        if (actions_[i].style == Action::Style::Cancel) return i;
    return -1;
}

void AlertController::buildActions() {
    // The action area is made again whenever the actions or the tint change.
    auto* outer = static_cast<QVBoxLayout*>(card_->layout());
    while (outer->count() > 1) {
        QLayoutItem* item = outer->takeAt(1);
        // Deferred deletion keeps a widget whole if the rebuild happens inside one of its own
        // signals.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    if (cancelCard_) cancelCard_->deleteLater();
    cancelCard_ = nullptr;
    buttons_.clear();
    separators_.clear();

    const bool sheet = style_ == Style::ActionSheet;
    const bool popover = isPopover();
    // Remembered so that layoutSubviews() can tell when the buttons were built for the other form.
    builtAsPopover_ = popover;
    const int cancel = cancelIndex();
    auto makeButton = [&](int i, QWidget* parent) {
        const Action& action = actions_[i];
        auto* button = new Button(action.title, parent);
        button->setObjectName(QStringLiteral("alertAction%1").arg(i));
        const bool bold = action.style == Action::Style::Cancel || i == preferred_;
        button->setFont(Fonts::system(17, bold ? Fonts::Weight::Semibold : Fonts::Weight::Regular));
        button->setTitleColor(action.style == Action::Style::Destructive
                                  ? NamedColors::named(NamedColors::kDestructive)
                                  : tint_);
        button->setBackgroundColor(NamedColors::named(NamedColors::kHighlight), Button::State::Highlighted);
        button->setFixedHeight(static_cast<int>(kButtonHeight));
        button->setEnabled(action.enabled);
        // Capturing the index is enough, because an action keeps its place in actions_.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, i] { select(i); });
        return button;
    };

    QList<int> inCard;
    for (int i = 0; i < actions_.size(); ++i)
        if (!(sheet && i == cancel)) inCard.append(i);
    // With Cancel, A and B added in that order, the column shows A, B, Cancel. Two actions keep
    // the order in which they were added, so a cancel action added first lands on the left when
    // they share a row.
    if (!sheet && cancel >= 0 && actions_.size() != 2) {
        // In a stacked alert the cancel action comes last.
        inCard.removeAll(cancel);
        inCard.append(cancel);
    }
    // Indexed by action, not by place on the screen. The entries start null because the loops
    // below fill only the actions that are shown.
    buttons_ = QList<Button*>(actions_.size(), nullptr);

    auto* area = new QWidget(card_);
    // Two buttons share a row only if both titles are narrower than 270 / 2 - 16 = 119. They are
    // measured in semibold, the heavier of the two weights makeButton() uses, so the test holds
    // whichever one is bold.
    const bool sideBySide =
        !sheet && actions_.size() == 2 && std::all_of(actions_.begin(), actions_.end(), [](const Action& a) {
            return Fonts::width(a.title, Fonts::system(17, Fonts::Weight::Semibold)) < kAlertWidth / 2 - 16;
        });
    if (sideBySide) {
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(separator(area, false));
        auto* row = new QHBoxLayout();
        row->setSpacing(0);
        for (int k = 0; k < inCard.size(); ++k) {
            if (k > 0) row->addWidget(separator(area, true));
            buttons_[inCard[k]] = makeButton(inCard[k], area);
            row->addWidget(buttons_[inCard[k]]);
        }
        column->addLayout(row);
    } else {
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int index : inCard) {
            column->addWidget(separator(area, false));
            buttons_[index] = makeButton(index, area);
            column->addWidget(buttons_[index]);
        }
    }
    outer->addWidget(area);

    if (sheet && cancel >= 0 && !popover) {
        // A child of the alert and not of the card, so layoutSubviews() places it by hand. No
        // layout manages it, and a child made after its parent is visible stays hidden until
        // show() is called.
        cancelCard_ = new StyledView(this);
        cancelCard_->setObjectName(QStringLiteral("alertCancelCard"));
        cancelCard_->setBackgroundColor(NamedColors::named(NamedColors::kBackgroundPrimary));
        cancelCard_->setCornerRadius(14);
        auto* layout = new QVBoxLayout(cancelCard_);
        layout->setContentsMargins(0, 0, 0, 0);
        buttons_[cancel] = makeButton(cancel, cancelCard_);
        layout->addWidget(buttons_[cancel]);
        cancelCard_->show();
    }
    setNeedsLayout(this);
}

QAbstractButton* AlertController::actionButton(int index) const {
    return buttons_.value(index);
}

QRect AlertController::cardRect(int cardHeight) const {
    const QMarginsF insets = DeviceProfile::current().safeAreaInsets();
    // An action sheet on a regular window without an anchor has nothing to point at, so it is
    // centred like an alert.
    if (style_ == Style::Alert || (!compact() && !anchor_)) {
        const int w = static_cast<int>(kAlertWidth);
        return QRect((width() - w) / 2, (height() - cardHeight) / 2, w, cardHeight);
    }
    if (isPopover()) {
        const int w = static_cast<int>(kPopoverWidth);
        // The anchor's rectangle goes through window coordinates into the alert's own. mapTo()
        // needs an ancestor, so the anchor has to live in the same window as the alert.
        const QRectF anchor(anchor_->mapTo(window(), anchorRect_.topLeft()) - mapTo(window(), QPoint(0, 0)),
                            anchorRect_.size());
        // Centred on the anchor but kept 8 from both edges: in a width of 1000 with the anchor's
        // centre at 950, 950 - 152 = 798 is pulled back to 688. The inner max keeps the upper
        // bound from falling below the lower one, which std::clamp does not allow.
        const int x = std::clamp(static_cast<int>(std::lround(anchor.center().x() - w / 2.0)), 8,
                                 std::max(8, width() - w - 8));
        int y = static_cast<int>(anchor.bottom()) + 8;
        // Below the anchor if it fits, else above. With a height of 700, an anchor from 600 to 640
        // and a card of 200, y = 648 would end at 848, past 692, so the card goes to 600 - 8 - 200
        // = 392.
        if (y + cardHeight > height() - 8) y = std::max(8, static_cast<int>(anchor.top()) - 8 - cardHeight);
        return QRect(x, y, w, cardHeight);
    }
    const int w = width() - 16;
    const int cancelHeight = cancelCard_ ? static_cast<int>(kButtonHeight) + 8 : 0;
    // Room is kept below the card for the margin, the safe area and the separate cancel card. A
    // height of 800 with an inset of 34 gives 800 - 8 - 34 - 52 = 706 as the card's lower edge.
    const int bottom = height() - 8 - static_cast<int>(insets.bottom()) - cancelHeight;
    return QRect(8, bottom - cardHeight, w, cardHeight);
}

void AlertController::layoutSubviews() {
    if (!card_) return;
    // Whether a sheet is a popover depends on the window it ended up in.
    if (builtAsPopover_ != isPopover()) buildActions();
    // This has to be the width cardRect() will choose, because the height of the wrapped labels is
    // worked out from it.
    const int w = style_ == Style::Alert || (!compact() && !anchor_) ? static_cast<int>(kAlertWidth)
                  : isPopover()                                      ? static_cast<int>(kPopoverWidth)
                                                                     : width() - 16;
    QLayout* layout = card_->layout();
    // Brings the layout up to date with labels and buttons just added before it is measured.
    layout->activate();
    const int h =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : layout->totalSizeHint().height();
    card_->setGeometry(cardRect(h));
    if (cancelCard_)
        cancelCard_->setGeometry(QRect(card_->x(), card_->geometry().bottom() + 1 + 8, card_->width(),
                                       static_cast<int>(kButtonHeight)));
    ViewController::layoutSubviews();
}

void AlertController::viewDidLoad() {
    layoutSubviews();
}

void AlertController::viewWillAppear(bool) {
    layoutSubviews();
    // Observers hear of an alert once, even if it appears again after being covered.
    if (announced_) return;
    announced_ = true;
    // Goes over a copy, so an observer may add or remove observers while being told.
    for (Observer* observer : QList<Observer*>(observers())) observer->alertPresented(this);
}

bool AlertController::select(int index) {
    if (closing_ || index < 0 || index >= actions_.size() || !actions_[index].enabled) return false;
    // Set before the dismissal starts, so a second click or key press during the closing animation
    // is turned away.
    closing_ = true;
    // Copied out, so the completion does not reach back into actions_ when it runs.
    const std::function<void()> handler = actions_[index].handler;
    dismiss(true, [handler] {
        if (handler) handler();
    });
    return true;
}

bool AlertController::cancel() {
    const int index = cancelIndex();
    // Without a cancel action nothing happens, so a click beside such a sheet leaves it open.
    if (index >= 0) return select(index);
    return false;
}

bool AlertController::confirm() {
    // A preferred action that is disabled or out of range makes this false; there is no falling
    // back to a default one.
    if (preferred_ >= 0) return select(preferred_);
    int only = -1;
    // Disabled default actions count here too: one enabled and one disabled still make two, and
    // Return then chooses nothing.
    for (int i = 0; i < actions_.size(); ++i)
        if (actions_[i].style == Action::Style::Default) {
            if (only >= 0) return false; // two defaults and no preferred one: Return is no choice
            only = i;
        }
    return only >= 0 && select(only);
}

void AlertController::addObserver(Observer* observer) {
    // Adding an observer twice has no effect, so it is told once per alert.
    if (!observers().contains(observer)) observers().append(observer);
}

void AlertController::removeObserver(Observer* observer) {
    observers().removeAll(observer);
}

void AlertController::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), isPopover() ? NamedColors::named(NamedColors::kPopoverDimming)
                                         : NamedColors::named(NamedColors::kDimming));
}

void AlertController::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is accepted even when confirm() refuses, so it goes no further up the widget
        // tree.
        confirm();
        event->accept();
        return;
    case Qt::Key_Escape:
        cancel();
        event->accept();
        return;
    default:
        ViewController::keyPressEvent(event);
    }
}

void AlertController::mousePressEvent(QMouseEvent* event) {
    // The dim layer takes every click outside the card; beside a sheet it cancels.
    event->accept();
    // In an alert the click is only swallowed, as an alert waits for an explicit choice.
    if (style_ == Style::ActionSheet) cancel();
}

} // namespace toolkit
