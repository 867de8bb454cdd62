/*
 * Keeps the listener list and the current instance of a catalogue database that downloads nothing;
 * the application joins the list in the constructor and leaves it in the destructor.
 */
#include "Core/Application/OnlineDatabase.h"

#include <algorithm>

#include "Core/Application/Application.h"
#include "Platform/Logger.h"
#include "Platform/NetworkManager.h"

namespace core {

OnlineDatabase::OnlineDatabase(std::unique_ptr<platform::NetworkManager> network)
    : mNetwork(std::move(network)) {
    sInstance = this;
    if (Application* application = Application::getInstance())
        addListener(static_cast<OnlineDatabaseListener*>(application));
}

OnlineDatabase::~OnlineDatabase() {
    if (Application* application = Application::getInstance())
        removeListener(static_cast<OnlineDatabaseListener*>(application));
    // Destroyed while getInstance() still answers this object.
    mNetwork.reset();
    if (sInstance == this) sInstance = nullptr;
}

void OnlineDatabase::deleteLocalDatabase() {
    VMR_LOG_INFO("OnlineDatabase::deleteLocalDatabase() -> define ONLINE_DATABASE is not defined");
}

void OnlineDatabase::addListener(OnlineDatabaseListener* listener) {
    mListeners.push_back(listener);
}

void OnlineDatabase::removeListener(OnlineDatabaseListener* listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    // The slot is nulled, not erased, so the other entries keep their positions; whoever walks
    // listeners() has to skip nulls.
    if (found != mListeners.end()) *found = nullptr;
}

} // namespace core
