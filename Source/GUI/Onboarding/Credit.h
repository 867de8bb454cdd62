#pragma once
// One row of the credits table: a role's title and the names in it, separated by line
// feeds.

#include <QString>

namespace onboarding {

struct Credit {
    QString title;
    QString name;
};

} // namespace onboarding
