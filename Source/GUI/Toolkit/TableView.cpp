/*
 * Turns a flow layout into a list by feeding it sizes through callbacks. The layout asks for each
 * row's and title's size; the answer comes from the delegate if there is one, else from the
 * table's own heights, and kAutomatic passes the question on to a measured cell or to whether a
 * title exists. Whatever changes those answers must invalidate the layout, or it keeps working
 * with the old sizes. Measured heights are cached until the data reloads or the width changes.
 */
#include "GUI/Toolkit/TableView.h"

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/TableHeaderFooterView.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"

namespace toolkit {

TableView::TableView(QWidget* parent) : CollectionView(parent) {
    FlowLayout& layout = collectionLayout();
    layout.setLineSpacing(0);
    layout.setItemSpacing(0);
    layout.setSectionInsets(QMarginsF());
    layout.setPinsSectionHeaders(true);
    // Each row takes the full viewport width, which leaves no room for a second item on its line.
    layout.setItemSizeFunction([this](const IndexPath& path) {
        return QSizeF(collectionLayout().viewportSize().width(), rowHeightAt(path));
    });
    layout.setHeaderSizeFunction(
        [this](int section) { return QSizeF(0, sectionViewHeight(Kind::Header, section)); });
    layout.setFooterSizeFunction(
        [this](int section) { return QSizeF(0, sectionViewHeight(Kind::Footer, section)); });
    // Headers and footers are registered under separate kinds with the same identifier, so
    // makeSupplementaryView() can dequeue either one without a delegate.
    for (Kind kind : {Kind::Header, Kind::Footer})
        registerSupplementaryView(kind, QString::fromLatin1(kTitleViewIdentifier),
                                  [] { return new TableHeaderFooterView(); });
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, NamedColors::named(NamedColors::kBackgroundPrimary));
    viewport()->setPalette(p);
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource) {
    tableDataSource_ = dataSource;
    CollectionView::setDataSource(dataSource);
}

// The delegate is kept twice: here with its table type for heights and title views, and in the
// base class for the collection's own calls.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    CollectionView::setDelegate(delegate);
    invalidateLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    invalidateLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    headerHeight_ = height;
    invalidateLayout();
}

void TableView::setSectionFooterHeight(double height) {
    footerHeight_ = height;
    invalidateLayout();
}

// The cache is keyed by position, and after a reload another row may stand at the same path.
void TableView::dataWillReload() {
    fitted_.clear();
}

double TableView::rowHeightAt(const IndexPath& path) {
    const double height = tableDelegate_ ? tableDelegate_->heightForRow(*this, path) : rowHeight_;
    // kAutomatic is -1, so it must be tested before the clamp below turns negative heights into 0.
    // It may come from the delegate or from the table's own row height.
    if (height == kAutomatic) return fittedHeight(path);
    return std::max(0.0, height);
}

// Measures a row by borrowing a real cell, so the first request for a path costs a full cell
// configuration and later ones a map lookup.
double TableView::fittedHeight(const IndexPath& path) {
    const double width = collectionLayout().viewportSize().width();
    // One width serves the whole cache: going from 375 to 812 drops every height, since text may
    // wrap differently.
    if (width != fittedWidth_) {
        fitted_.clear();
        fittedWidth_ = width;
    }
    if (auto it = fitted_.find(path); it != fitted_.end()) return it->second;
    // The row's cell, configured by the data source, measured, and put back at once.
    CollectionViewCell* cell = makeCell(path);
    const int w = static_cast<int>(width);
    const double height = cell->hasHeightForWidth() ? cell->heightForWidth(w) : cell->sizeHint().height();
    // Without this the measuring cell would never return to the pool, and each measured row would
    // cost one more cell.
    recycle(cell, Kind::Cell);
    fitted_[path] = std::max(0.0, height);
    return fitted_[path];
}

QString TableView::titleOf(Kind kind, int section) {
    if (!tableDataSource_) return {};
    return kind == Kind::Header ? tableDataSource_->titleForHeader(*this, section)
                                : tableDataSource_->titleForFooter(*this, section);
}

// With the default heights, kAutomatic gives 28 for a titled section and 0 for an untitled one; a
// delegate's 0 hides even a titled header.
double TableView::sectionViewHeight(Kind kind, int section) {
    double height = kAutomatic;
    if (tableDelegate_)
        height = kind == Kind::Header ? tableDelegate_->heightForHeader(*this, section)
                                      : tableDelegate_->heightForFooter(*this, section);
    if (height != kAutomatic) return std::max(0.0, height);
    if (titleOf(kind, section).isEmpty()) return 0;
    return kind == Kind::Header ? headerHeight_ : footerHeight_;
}

CollectionReusableView* TableView::makeSupplementaryView(Kind kind, const IndexPath& path) {
    if (tableDelegate_) {
        CollectionReusableView* own = kind == Kind::Header
                                          ? tableDelegate_->viewForHeader(*this, path.section)
                                          : tableDelegate_->viewForFooter(*this, path.section);
        if (own) return own;
    }
    const QString title = titleOf(kind, path.section);
    if (title.isEmpty()) return nullptr;
    // The cast gives null if another class was registered under this identifier; the title is then
    // skipped and the result is null.
    auto* view = qobject_cast<TableHeaderFooterView*>(
        dequeueSupplementaryView(kind, QString::fromLatin1(kTitleViewIdentifier), path));
    if (view) view->setTitle(title);
    return view;
}

void TableView::deselectItem(const IndexPath& path, bool animated) {
    CollectionView::deselectItem(path, animated);
    auto* cell = qobject_cast<TableViewCell*>(visibleCell(path));
    // There is nothing to fade for a row off screen, a cell of another class, or a style that
    // never showed the highlight.
    if (!animated || !cell || cell->selectionStyle() == TableViewCell::SelectionStyle::None) return;
    // From the highlight back to the resting background.
    const QColor resting = cell->stateBackground();
    // The fade starts after the base call because setSelected() on the cell stops its animations
    // and would end it at once.
    cell->setBackgroundColor(NamedColors::named(NamedColors::kHighlight));
    Animator::shared().animate(cell, "backgroundColor", resting, Animator::Timing{kDeselectDuration});
}

} // namespace toolkit
