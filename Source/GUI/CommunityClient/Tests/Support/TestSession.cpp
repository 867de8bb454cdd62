/*
 * Gives a test a real stored session over a temporary defaults file and a secure store that fails
 * on demand. The store passes calls to an in-memory one unless the item's name is in a refusal
 * set. TestSession swaps its session in on construction and the former one back on destruction.
 */
#include "GUI/CommunityClient/Tests/Support/TestSession.h"

#include <fstream>
#include <sstream>

#include "Platform/Logger.h"

namespace community::testing {

RefusingSecureStore::RefusingSecureStore() : inner_(platform::SecureStore::inMemory()) {}

bool RefusingSecureStore::refused(const std::set<std::string>& names, const std::string& name) {
    // An empty string in the set stands for every item, so refusing "" blocks all names.
    return names.count(std::string()) > 0 || names.count(name) > 0;
}

std::optional<std::string> RefusingSecureStore::read(const std::string& name) {
    ++reads_;
    return inner_->read(name);
}

bool RefusingSecureStore::write(const std::string& name, const std::string& secret) {
    if (refused(refusedWrites_, name)) {
        VMR_LOG_ERROR("Secure store: item \"%s\" not stored (refused for the test)", name.c_str());
        return false;
    }
    return inner_->write(name, secret);
}

bool RefusingSecureStore::remove(const std::string& name) {
    // A refused removal still succeeds for an item that is not there, since nothing had to be
    // removed. The inner store is asked directly, so reads() does not count this look.
    if (refused(refusedRemovals_, name)) return !inner_->read(name).has_value();
    return inner_->remove(name);
}

void RefusingSecureStore::acceptAll() {
    refusedWrites_.clear();
    refusedRemovals_.clear();
}

TestSession::TestSession()
    : defaults_(std::make_unique<platform::UserDefaults>(folder_ / platform::UserDefaults::kFileName)),
      session_(std::make_shared<StoredSession>(*defaults_, store_)),
      previous_(StoredSession::install(session_)) {}

TestSession::~TestSession() {
    StoredSession::install(std::move(previous_));
}

std::string TestSession::defaultsFileBytes() const {
    std::ifstream in(defaults_->path(), std::ios::binary);
    std::ostringstream bytes;
    // If the file does not open, nothing is inserted and the result is "".
    bytes << in.rdbuf();
    return bytes.str();
}

platform::UserDefaults TestSession::reopenedDefaults() const {
    return platform::UserDefaults(defaults_->path());
}

} // namespace community::testing
