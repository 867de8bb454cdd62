#pragma once
// What a screen shows in the navigation bar while it is on top: a title or a title view
// (centred), items on the left and on the right, whether the back item shows, and a
// search field under the title, which may be a search controller's bar. The screen owns
// its item; the item owns its bar button items and the title view and search field it is
// given, but not a search controller (nor its bar). Main thread.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace toolkit {

class BarButtonItem;
class SearchController;

class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // Shown in place of the title (taken over).
    QWidget* titleView() const;
    void setTitleView(QWidget* view);

    QList<BarButtonItem*> leftItems() const { return left_; }
    QList<BarButtonItem*> rightItems() const { return right_; }
    // The items are taken over; those they replace are deleted.
    void setLeftItems(const QList<BarButtonItem*>& items);
    void setRightItems(const QList<BarButtonItem*>& items);
    void setLeftItem(BarButtonItem* item);
    void setRightItem(BarButtonItem* item);
    BarButtonItem* leftItem() const { return left_.isEmpty() ? nullptr : left_.first(); }
    BarButtonItem* rightItem() const { return right_.isEmpty() ? nullptr : right_.first(); }

    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool hides);
    // With left items, whether the back item shows before them.
    bool leftItemsSupplementBackButton() const { return supplementBack_; }
    void setLeftItemsSupplementBackButton(bool supplement);
    // The back item's text on the screen above this one; empty: this item's title.
    QString backTitle() const { return backTitle_; }
    void setBackTitle(const QString& title);
    // How the back item on the screen above this one shows: with its text, or (Minimal)
    // as the bare arrow.
    enum class BackButtonDisplayMode { Default, Minimal };
    BackButtonDisplayMode backButtonDisplayMode() const { return backMode_; }
    void setBackButtonDisplayMode(BackButtonDisplayMode mode);

    enum class SearchPlacement { SearchField, TitleView };

    // The search field, or the search controller's bar when it stands there.
    QWidget* searchField() const;
    void setSearchField(QWidget* field);
    // Puts the controller's bar in the search field or in place of the title (before a
    // field or a title view given here), and makes this item's screen the one its results
    // cover. Null takes the controller away, and its bar with it.
    void setSearchController(SearchController* controller,
                             SearchPlacement placement = SearchPlacement::SearchField);
    SearchController* searchController() const;

signals:
    void changed();

private:
    void searchRowChanged();
    void adopt(QList<BarButtonItem*>& list, const QList<BarButtonItem*>& items);

    QString title_;
    QPointer<QWidget> titleView_;
    QList<BarButtonItem*> left_;
    QList<BarButtonItem*> right_;
    bool hidesBack_ = false;
    bool supplementBack_ = false;
    QString backTitle_;
    BackButtonDisplayMode backMode_ = BackButtonDisplayMode::Default;
    QPointer<QWidget> search_;
    QPointer<SearchController> searchController_;
    SearchPlacement searchPlacement_ = SearchPlacement::SearchField;
};

} // namespace toolkit
