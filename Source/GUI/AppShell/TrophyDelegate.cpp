/*
 * Keeps a shared cell holding the delegate's address; weak references lapse when it dies.
 */
#include "GUI/AppShell/TrophyDelegate.h"

namespace shell {

TrophyDelegate::TrophyDelegate() : self_(std::make_shared<TrophyDelegate*>(this)) {}

TrophyDelegate::~TrophyDelegate() = default;

void TrophyDelegate::didAddNewTrophyInQueue(TrophyBannerView*) {}

} // namespace shell
