#pragma once
// The views a collection view keeps off the screen, by reuse identifier, and the
// factories that make new ones when a pool is empty. take() hands back a pooled view
// prepared for reuse (a new token, prepareForReuse()) or a new one; put() hides a view
// and pools it. The views stay children of the collection view's viewport, which owns
// them; the pool only points at them. Main thread.

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace toolkit {

class CollectionReusableView;

class ReusePool {
public:
    using Factory = std::function<CollectionReusableView*()>;

    void registerFactory(const QString& identifier, Factory factory);
    bool hasFactory(const QString& identifier) const { return factories_.contains(identifier); }

    // A pooled view of `identifier`, else a new one from its factory (tagged with the
    // identifier); null when the identifier has no factory.
    CollectionReusableView* take(const QString& identifier);
    // Hides `view` and keeps it for its identifier. A view already pooled stays once.
    void put(CollectionReusableView* view);
    bool contains(const CollectionReusableView* view) const;
    int pooledCount(const QString& identifier) const;

private:
    QHash<QString, Factory> factories_;
    QHash<QString, std::vector<QPointer<CollectionReusableView>>> pooled_;
};

} // namespace toolkit
