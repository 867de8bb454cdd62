#pragma once
// Named notifications between screens ("didProjectImported", "keyboardWillShow"): a post
// reaches, at once and in the order they registered, the observers of that name. An
// observer belongs to an owner object and is gone with it. Posting inside an observer
// is allowed; observers added during a post see the next one.
//
// The application's centre is defaultCenter(); tests may make their own. Main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <vector>

namespace toolkit {

class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using ObserverId = uint64_t;
    using Handler = std::function<void(const QVariantMap& userInfo)>;

    explicit NotificationCenter(QObject* parent = nullptr);

    // The application's centre, made at first use and parented to the application object.
    static NotificationCenter& defaultCenter();

    ObserverId observe(const QString& name, QObject* owner, Handler handler);
    void remove(ObserverId id);
    // Removes every observer of `owner`.
    void removeAll(const QObject* owner);
    void post(const QString& name, const QVariantMap& userInfo = {});

    size_t observerCount() const { return observers_.size(); }

private:
    struct Observer {
        ObserverId id;
        QString name;
        QPointer<QObject> owner;
        Handler handler;
    };

    std::vector<Observer> observers_;
    ObserverId lastId_ = 0;
};

} // namespace toolkit
