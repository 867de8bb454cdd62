/*
 * Delivers named posts by direct call to handlers kept in one list in the order they registered.
 * post() first notes the ids that match, then finds each one again just before calling it, so
 * handlers may add or remove observers meanwhile.
 */
#include "GUI/Toolkit/NotificationCenter.h"

#include <QCoreApplication>
#include <algorithm>

namespace toolkit {

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent) {}

NotificationCenter& NotificationCenter::defaultCenter() {
    static QPointer<NotificationCenter> center;
    // The application object deletes its centre as a child; the QPointer then reads null and a
    // later call makes a new one.
    if (!center) center = new NotificationCenter(QCoreApplication::instance());
    return *center;
}

NotificationCenter::ObserverId NotificationCenter::observe(const QString& name, QObject* owner,
                                                           Handler handler) {
    // Ids count up from 1 and are not reused, so the owner's destroyed connection, which outlives
    // remove(), cannot hit a newer observer.
    const ObserverId id = ++lastId_;
    observers_.push_back(Observer{id, name, owner, std::move(handler)});
    // Dropped as soon as the owner goes, so the list does not keep dead entries.
    connect(owner, &QObject::destroyed, this, [this, id] { remove(id); });
    return id;
}

void NotificationCenter::remove(ObserverId id) {
    observers_.erase(
        std::remove_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; }),
        observers_.end());
}

void NotificationCenter::removeAll(const QObject* owner) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [owner](const Observer& o) { return o.owner == owner; }),
                     observers_.end());
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
    std::vector<ObserverId> ids;
    for (const Observer& o : observers_)
        if (o.name == name) ids.push_back(o.id);
    for (ObserverId id : ids) {
        // Looked up again: an earlier observer may have removed this one or its owner.
        auto it = std::find_if(observers_.begin(), observers_.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it == observers_.end() || !it->owner) continue;
        // The handler is copied because it may remove its own entry or make the vector reallocate
        // while it runs.
        Handler handler = it->handler;
        handler(userInfo);
    }
}

} // namespace toolkit
