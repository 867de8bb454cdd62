/*
 * Builds the bar's widgets from a navigation item and places them by hand, without a Qt layout. A
 * change of content goes through rebuild(), which first gives back or deletes the widgets of its
 * previous run, then makes new ones and ends in relayout(). A change of size needs relayout()
 * alone, which moves what exists and creates nothing. Both share the view lists and the space
 * lists that run parallel to them, so a view and its space must be added and cleared together.
 */
#include "GUI/Toolkit/NavigationBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationItem.h"

namespace toolkit {

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    largeTitleRow_ = new QWidget(this);
    largeTitleRow_->setObjectName(QStringLiteral("largeTitleRow"));
    // Lets clicks on the row fall through to what lies beneath; the title label below gets the
    // same treatment.
    largeTitleRow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    largeTitleRow_->hide();
    titleLabel_ = new AttributedLabel(this);
    titleLabel_->setObjectName(QStringLiteral("title"));
    titleLabel_->setFont(Fonts::system(17, Fonts::Weight::Semibold));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setTextColor(titleColor_);
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavigationBar::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void NavigationBar::setGradient(const QColor& from, const QColor& to) {
    gradient_ = std::make_pair(from, to);
    update();
}

void NavigationBar::clearGradient() {
    gradient_.reset();
    update();
}

void NavigationBar::setTitleColor(const QColor& color) {
    titleColor_ = color;
    applyTitleColor();
}

void NavigationBar::setLargeTitleAttributes(const LargeTitleAttributes& attributes) {
    largeAttributes_ = attributes;
    applyTitleColor();
    relayout();
}

void NavigationBar::applyTitleColor() {
    // The large title's own colour counts only while large titles are on and a colour was set;
    // otherwise the bar's title colour applies. Setters of any of these three inputs must
    // therefore call this again.
    titleLabel_->setTextColor(large_ && largeAttributes_.color ? *largeAttributes_.color : titleColor_);
}

void NavigationBar::setTintColor(const QColor& color) {
    tint_ = color;
    // The tint is handed to the buttons when they are made, so a new tint means making them again;
    // a repaint would not reach them.
    rebuild();
}

void NavigationBar::setPrefersLargeTitles(bool large) {
    large_ = large;
    // The title moves between the bar and the large title's row. Either way it stays the
    // first of its siblings, so whoever looks for the bar's first label finds the title.
    QWidget* parent = large ? largeTitleRow_ : static_cast<QWidget*>(this);
    if (titleLabel_->parentWidget() != parent) {
        // QWidget::setParent() hides the widget it moves, so the label's explicit visibility is
        // saved first and restored after. A label hidden in favour of a title view thus stays
        // hidden.
        const bool shown = !titleLabel_->isHidden();
        titleLabel_->setParent(parent);
        titleLabel_->setVisible(shown);
    }
    titleLabel_->lower();
    largeTitleRow_->lower();
    largeTitleRow_->setVisible(large);
    titleLabel_->setFont(large ? Fonts::system(34, Fonts::Weight::Bold)
                               : Fonts::system(17, Fonts::Weight::Semibold));
    titleLabel_->setAlignment(large ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    applyTitleColor();
    updateGeometry();
    relayout();
}

void NavigationBar::setItem(NavigationItem* item, bool showsBack, const QString& backTitle) {
    if (item_ != item) {
        // Cuts the old item's link to this bar, or its later changes would still rebuild a bar
        // that shows another item. The connection is made only when the item differs, so setting
        // the same item twice doesn't connect it twice.
        if (item_) disconnect(item_, nullptr, this, nullptr);
        item_ = item;
        if (item) connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    showsBack_ = showsBack;
    backTitle_ = backTitle;
    // Runs even for the same item, because the back item's presence or text may have changed.
    rebuild();
}

Button* NavigationBar::backButton() const {
    return backButton_;
}

QWidget* NavigationBar::titleWidget() const {
    if (item_ && item_->titleView()) return item_->titleView();
    return titleLabel_;
}

double NavigationBar::topInset() const {
    return DeviceProfile::current().safeAreaInsets().top();
}

double NavigationBar::preferredHeight() const {
    // With an inset of 20, a large title and a search field this gives 20 + 44 + 52 + 52 = 168.
    // relayout() counts back from this sum to place the search field, so a new row has to be added
    // in both places.
    double height = topInset() + kRowHeight;
    if (large_) height += kLargeTitleHeight;
    if (item_ && item_->searchField()) height += kSearchHeight;
    return height;
}

void NavigationBar::releaseBorrowed() {
    // Views that belong to the item go back to it; the bar deletes only its own buttons.
    for (const QPointer<QWidget>& view : borrowed_)
        if (view && view->parent() == this) {
            view->hide();
            view->setParent(nullptr);
        }
    borrowed_.clear();
    // Custom views are in these lists too. The loop above has already cleared their parent, so the
    // parent test skips them and only views made for this bar are deleted; swapping the two loops
    // would destroy the item's own views.
    for (const QList<QPointer<QWidget>>* list : {&leftViews_, &rightViews_})
        for (const QPointer<QWidget>& view : *list)
            if (view && view->parent() == this) view->deleteLater();
    leftViews_.clear();
    rightViews_.clear();
    leftSpaces_.clear();
    rightSpaces_.clear();
    // Deferred deletion matters here: a click on this button can lead through backTapped to a
    // rebuild while the button is still emitting its signal.
    if (backButton_) backButton_->deleteLater();
    backButton_ = nullptr;
}

void NavigationBar::rebuild() {
    releaseBorrowed();
    if (!item_) {
        titleLabel_->setText(QString());
        relayout();
        return;
    }
    const bool left = !item_->leftItems().isEmpty();
    // Left items take the back button's place unless the item says that they supplement it.
    if (showsBack_ && !item_->hidesBackButton() && (!left || item_->leftItemsSupplementBackButton())) {
        auto* back = new Button(this);
        back->setObjectName(QStringLiteral("back"));
        back->setSymbol(QStringLiteral("chevron.left"));
        back->setTitle(backTitle_);
        back->setTitleColor(tint_);
        back->setFont(Fonts::system(17));
        back->setImageSpacing(2);
        back->setContentInsets(QMarginsF(0, 0, 4, 0));
        // The width comes from the size hint, so symbol, title, font and insets must be set before
        // this. The button fills the row's height, which is why relayout() puts it at the top of
        // the row without centring it.
        back->resize(back->sizeHint().width(), static_cast<int>(kRowHeight));
        connect(back, &QAbstractButton::clicked, this, &NavigationBar::backTapped);
        back->show();
        backButton_ = back;
    }
    auto place = [this](const QList<BarButtonItem*>& items, QList<QPointer<QWidget>>& views,
                        QList<double>& spaces) {
        // Fixed spaces add up until the next view takes them: spaces of 10 and 5 before a button
        // store 15 for it. A space after the last view has no view to carry it and is dropped.
        double pending = 0;
        for (BarButtonItem* item : items) {
            if (item->kind() == BarButtonItem::Kind::FixedSpace) {
                pending += item->width();
                continue;
            }
            if (item->kind() == BarButtonItem::Kind::FlexibleSpace) continue;
            QWidget* view = item->makeView(tint_, this);
            if (!view) continue;
            // Marks the view as the item's property, so that releaseBorrowed() hands it back
            // instead of deleting it.
            if (item->kind() == BarButtonItem::Kind::Custom) borrowed_.append(view);
            view->show();
            views.append(view);
            spaces.append(pending);
            pending = 0;
        }
    };
    place(item_->leftItems(), leftViews_, leftSpaces_);
    place(item_->rightItems(), rightViews_, rightSpaces_);
    if (QWidget* titleView = item_->titleView()) {
        titleView->setParent(this);
        titleView->show();
        borrowed_.append(titleView);
        titleLabel_->hide();
    } else {
        titleLabel_->setText(item_->title());
        titleLabel_->show();
    }
    if (QWidget* search = item_->searchField()) {
        search->setParent(this);
        search->show();
        borrowed_.append(search);
    }
    relayout();
    updateGeometry();
}

void NavigationBar::relayout() {
    const double top = topInset();
    const double row = kRowHeight;
    auto centreY = [&](QWidget* view) {
        // With an inset of 20, a view 30 high lands at 20 + (44 - 30) / 2 = 27.
        return static_cast<int>(std::lround(top + (row - view->height()) / 2));
    };

    double leftEnd = kMargin;
    if (backButton_) {
        backButton_->move(static_cast<int>(leftEnd), static_cast<int>(top));
        leftEnd += backButton_->width() + kMargin;
    }
    for (qsizetype i = 0; i < leftViews_.size(); ++i) {
        QWidget* view = leftViews_[i];
        // A view deleted elsewhere leaves a null entry, which keeps the indices in step with the
        // spaces; its space is skipped with it.
        if (!view) continue;
        leftEnd += leftSpaces_[i];
        view->move(static_cast<int>(leftEnd), centreY(view));
        leftEnd += view->width() + kMargin;
    }
    // Runs from the right edge inwards, so the first right item is the outermost. In a bar 320
    // wide, a first view 30 wide goes to 312 - 30 = 282, and the next one must end at 274.
    double rightStart = width() - kMargin;
    for (qsizetype i = 0; i < rightViews_.size(); ++i) {
        QWidget* view = rightViews_[i];
        if (!view) continue;
        rightStart -= rightSpaces_[i] + view->width();
        view->move(static_cast<int>(rightStart), centreY(view));
        rightStart -= kMargin;
    }

    QWidget* title = item_ && item_->titleView() ? item_->titleView() : static_cast<QWidget*>(titleLabel_);
    if (large_) {
        const QRect largeRow(0, static_cast<int>(std::lround(top + row)), width(),
                             static_cast<int>(kLargeTitleHeight));
        largeTitleRow_->setGeometry(largeRow);
    }
    if (large_ && title == titleLabel_) {
        const int indent = static_cast<int>(std::lround(largeAttributes_.firstLineIndent.value_or(0)));
        // These coordinates are relative to the large title's row, the label's parent in this
        // mode, hence y = 0 without the inset. The indent moves the left edge and shrinks the
        // width equally, so the right margin of 16 stays.
        titleLabel_->setGeometry(
            QRect(16 + indent, 0, std::max(0, width() - 32 - indent), static_cast<int>(kLargeTitleHeight)));
    } else if (title) {
        const double natural = title == titleLabel_ ? titleLabel_->sizeHint().width() : title->width();
        const double lowest = leftEnd;
        const double highest = rightStart;
        const double available = std::max(0.0, highest - lowest);
        const double w = std::min(natural, available);
        double x = (width() - w) / 2; // centred on the bar, then kept clear of the items
        // In a bar 320 wide, a title 100 wide would be centred at 110; if the left items end at
        // 150 it moves to 150. The inner max keeps the upper bound from falling below the lower
        // one when the items leave no room, which std::clamp requires.
        x = std::clamp(x, lowest, std::max(lowest, highest - w));
        const double h = title == titleLabel_ ? row : std::min<double>(title->height(), row);
        title->setGeometry(QRect(static_cast<int>(std::lround(x)),
                                 static_cast<int>(std::lround(top + (row - h) / 2)),
                                 static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))));
    }
    if (item_ && item_->searchField()) {
        // The field is 36 high and starts 8 below the top of the 52-high search row, which leaves
        // 8 beneath it.
        const double y = preferredHeight() - kSearchHeight;
        item_->searchField()->setGeometry(QRect(static_cast<int>(kMargin), static_cast<int>(y + 8),
                                                std::max(0, width() - static_cast<int>(2 * kMargin)), 36));
    }
}

void NavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// The fill covers the whole rectangle, so the hairline has to be painted after it.
void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (gradient_) {
        QLinearGradient linear(QPointF(0, 0.2 * height()), QPointF(width(), 0.5 * height()));
        linear.setColorAt(0, gradient_->first);
        linear.setColorAt(1, gradient_->second);
        painter.fillRect(rect(), linear);
    } else {
        painter.fillRect(rect(), background_);
    }
    // The hairline under the bar.
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), NamedColors::named(NamedColors::kBarSeparator));
}

} // namespace toolkit
