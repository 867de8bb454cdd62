/*
 * Recycles views by identifier: take() prefers a pooled view and falls back to the registered
 * factory, while put() hides a view and files it under the identifier that view carries. The pool
 * holds guarded pointers, so a view deleted elsewhere leaves a null entry that take() drops and
 * pooledCount() skips.
 */
#include "GUI/Toolkit/ReusePool.h"

#include <algorithm>

#include "GUI/Toolkit/CollectionReusableView.h"

namespace toolkit {

void ReusePool::registerFactory(const QString& identifier, Factory factory) {
    // A second factory for the same identifier replaces the first; views already pooled stay.
    factories_.insert(identifier, std::move(factory));
}

CollectionReusableView* ReusePool::take(const QString& identifier) {
    auto pooled = pooled_.find(identifier);
    if (pooled != pooled_.end())
        while (!pooled->empty()) {
            QPointer<CollectionReusableView> view = pooled->back();
            pooled->pop_back();
            if (!view) continue; // deleted with its owner meanwhile
            view->beginReuse();
            return view;
        }
    auto factory = factories_.constFind(identifier);
    if (factory == factories_.constEnd()) return nullptr;
    CollectionReusableView* view = (*factory)();
    // put() files the view by this identifier, so it must match the one take() searches.
    if (view) view->setReuseIdentifier(identifier);
    return view;
}

void ReusePool::put(CollectionReusableView* view) {
    // A view pooled twice could be handed to two takers at once.
    if (!view || contains(view)) return;
    view->hide();
    pooled_[view->reuseIdentifier()].emplace_back(view);
}

bool ReusePool::contains(const CollectionReusableView* view) const {
    auto pooled = pooled_.constFind(view->reuseIdentifier());
    if (pooled == pooled_.constEnd()) return false;
    return std::any_of(pooled->begin(), pooled->end(),
                       [view](const QPointer<CollectionReusableView>& p) { return p.data() == view; });
}

int ReusePool::pooledCount(const QString& identifier) const {
    auto pooled = pooled_.constFind(identifier);
    if (pooled == pooled_.constEnd()) return 0;
    return static_cast<int>(
        std::count_if(pooled->begin(), pooled->end(),
                      [](const QPointer<CollectionReusableView>& p) { return !p.isNull(); }));
}

} // namespace toolkit
