/*
 * Checks who receives a post: observers are picked by name, dropped along with the QObject that
 * owns them, and may be added or removed from inside a callback while a post is under way.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <vector>

#include "GUI/Toolkit/NotificationCenter.h"

using toolkit::NotificationCenter;

TEST(NotificationCenter, DeliversToObserversOfTheNameUntilTheirOwnerIsGone) {
    NotificationCenter center;
    auto owner = std::make_unique<QObject>();
    QObject other;
    std::vector<QString> received;
    center.observe("didProjectImported", owner.get(),
                   [&](const QVariantMap& info) { received.push_back(info.value("url").toString()); });
    center.observe("didIDFAResponded", &other, [&](const QVariantMap&) { received.push_back("other"); });

    center.post("didProjectImported", {{"url", "/tmp/a.vmra"}});
    EXPECT_EQ(received, std::vector<QString>{"/tmp/a.vmra"});

    // Destroying the owner is enough to drop its observer; the count of 1 left is the one owned by
    // other.
    owner.reset();
    EXPECT_EQ(center.observerCount(), 1u);
    center.post("didProjectImported", {{"url", "/tmp/b.vmra"}});
    EXPECT_EQ(received, std::vector<QString>{"/tmp/a.vmra"});
}

TEST(NotificationCenter, ObserversMayChangeTheListWhileAPostIsDelivered) {
    NotificationCenter center;
    QObject first, second;
    auto late = std::make_unique<QObject>();
    std::vector<int> order;
    NotificationCenter::ObserverId secondId = 0;
    center.observe("n", &first, [&](const QVariantMap&) {
        order.push_back(1);
        center.remove(secondId); // removed before its turn
        center.observe("n", late.get(),
                       [&](const QVariantMap&) { order.push_back(3); }); // sees the next post
    });
    secondId = center.observe("n", &second, [&](const QVariantMap&) { order.push_back(2); });
    center.post("n");
    EXPECT_EQ(order, std::vector<int>{1});
    // Without the first observer, no further late one is registered, so this post appends a single
    // 3 and the order ends as 1, 3.
    center.removeAll(&first);
    center.post("n");
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}
