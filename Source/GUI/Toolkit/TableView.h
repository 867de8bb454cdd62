#pragma once
// A list: a CollectionView whose items are rows as wide as the view, one under the other,
// in sections with titles (or views of their own) pinned above them while they pass, and
// footers below. A row is as high as the table's row height, as the delegate says, or as
// its cell wants (kAutomatic; measured once per row and width); a row of height 0 is
// hidden. Rows are usually TableViewCells, with their accessories and selection look; a
// deselection by code can fade the highlight out.
//
// Owned by its parent; main thread.

#include <map>

#include "GUI/Toolkit/CollectionView.h"

namespace toolkit {

class TableViewDataSource;
class TableViewDelegate;

class TableView : public CollectionView {
    Q_OBJECT
public:
    static constexpr double kAutomatic = -1;
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultSectionHeaderHeight = 28;
    static constexpr double kDefaultSectionFooterHeight = 28;
    // How long a deselection's highlight takes to fade, in seconds.
    static constexpr double kDeselectDuration = 0.3;
    // The pool of the titles' views.
    static constexpr const char* kTitleViewIdentifier = "TableHeaderFooterView";

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    TableViewDataSource* tableDataSource() const { return tableDataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* tableDelegate() const { return tableDelegate_; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double height);

    // Animated: the row's highlight fades out through the Animator.
    void deselectItem(const IndexPath& path, bool animated) override;

protected:
    CollectionReusableView* makeSupplementaryView(Kind kind, const IndexPath& path) override;
    void dataWillReload() override;

private:
    double rowHeightAt(const IndexPath& path);
    double fittedHeight(const IndexPath& path);
    double sectionViewHeight(Kind kind, int section);
    QString titleOf(Kind kind, int section);

    TableViewDataSource* tableDataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    double rowHeight_ = kDefaultRowHeight;
    double headerHeight_ = kDefaultSectionHeaderHeight;
    double footerHeight_ = kDefaultSectionFooterHeight;
    // Fitted heights at the width they were measured at.
    std::map<IndexPath, double> fitted_;
    double fittedWidth_ = -1;
};

} // namespace toolkit
