/*
 * Ties a search bar's signals to an active flag and moves a results screen in and out of its
 * context to match. setActive() is the one place the flag changes, whether the bar or the caller
 * starts it. The bar, results and context are held by pointers that clear when their object dies,
 * so they are tested before use.
 */
#include "GUI/Toolkit/SearchController.h"

#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

SearchController::SearchController(QObject* parent) : QObject(parent), bar_(new SearchBar()) {
    connect(bar_, &SearchBar::editingBegan, this, [this] { setActive(true); });
    // Searches asked for while inactive are dropped.
    connect(bar_, &SearchBar::searchRequested, this, [this](const QString& text) {
        if (active_) emit updateSearchResults(text);
    });
    connect(bar_, &SearchBar::cancelled, this, [this] { setActive(false); });
}

SearchController::~SearchController() {
    delete bar_.data();
    // A results screen shown in its context belongs to that screen's children now.
    if (results_ && !results_->parentViewController()) delete results_.data();
}

void SearchController::setSearchResultsController(ViewController* results) {
    if (results == results_) return;
    if (results_) {
        results_->removeFromParent();
        results_->deleteLater();
    }
    results_ = results;
    if (!results) return;
    results->hide();
    if (active_) showResults(true);
}

void SearchController::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // The bar's cancel button and the flag go together.
    if (!active && bar_ && bar_->isEditing()) {
        bar_->cancel(); // comes back here through cancelled(), already inactive
    }
    showResults(active);
    emit activeChanged(active);
    // Listeners get the current text at once; bar_ is tested again because activeChanged() has
    // just run their code.
    if (active && bar_) emit updateSearchResults(bar_->text());
}

// Without a context, even a request to show leaves the results detached and hidden.
void SearchController::showResults(bool shown) {
    if (!results_) return;
    if (shown && context_) {
        context_->addChild(results_);
        results_->setGeometry(context_->rect());
        results_->raise();
        results_->show();
        return;
    }
    results_->removeFromParent();
    results_->hide();
}

} // namespace toolkit
