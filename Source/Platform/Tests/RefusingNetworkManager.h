#pragma once
// A network manager that refuses every request, as a transport does when it cannot make
// one, or a network a test never reaches. A test's transport derives from it to answer
// only what it is about.

#include <string>

#include "Platform/NetworkManager.h"

namespace velmora_test {

class RefusingNetworkManager : public platform::NetworkManager {
public:
    using NetworkManager::get;
    bool get(const std::string&, const platform::NetworkHeaders&, platform::NetworkCallback) override {
        return false;
    }
    bool post(const std::string&, const platform::NetworkHeaders&, const std::string&,
              platform::NetworkCallback) override {
        return false;
    }
};

} // namespace velmora_test
