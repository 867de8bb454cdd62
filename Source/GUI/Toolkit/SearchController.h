#pragma once
// A search bar with the state of a search: active from the moment editing begins in its
// bar until the user cancels (or setActive(false)). While active, the results screen (when
// there is one) covers the screen the search belongs to; nothing dims that screen. Every
// search the bar asks for, and the activation itself, reach the listeners of
// updateSearchResults with the bar's text.
//
// The bar stands in a NavigationItem's search field or title view
// (NavigationItem::setSearchController), which makes the item's screen the one the results
// cover. The controller owns its bar (placed, the bar is the navigation bar's child for a
// while, and goes with the controller) and the results screen it is given. Owned by the
// screen that makes it; main thread.

#include <QObject>
#include <QPointer>
#include <QString>

namespace toolkit {

class SearchBar;
class ViewController;

class SearchController : public QObject {
    Q_OBJECT
public:
    explicit SearchController(QObject* parent = nullptr);
    ~SearchController() override;

    SearchBar* searchBar() const { return bar_; }

    // Taken over; the one it replaces is deleted.
    void setSearchResultsController(ViewController* results);
    ViewController* searchResultsController() const { return results_; }

    // The screen the results cover.
    void setPresentationContext(ViewController* screen) { context_ = screen; }
    ViewController* presentationContext() const { return context_; }

    bool isActive() const { return active_; }
    // Deactivating ends the bar's editing as its cancel button does.
    void setActive(bool active);

signals:
    void activeChanged(bool active);
    void updateSearchResults(const QString& text);

private:
    void showResults(bool shown);

    QPointer<SearchBar> bar_;
    QPointer<ViewController> results_;
    QPointer<ViewController> context_;
    bool active_ = false;
};

} // namespace toolkit
