#pragma once
// Puts a fake behind a toolkit service's factory while it lives (Interface::setFactory),
// keeping a weak pointer to each fake made; afterwards the factory gives the real
// implementation again. `Args` are the factory's arguments, passed to the fake's
// constructor.
#include <QPointer>
#include <memory>
#include <vector>

namespace toolkit {

template <class Fake, class Interface, class... Args> class FakeInstallation {
public:
    FakeInstallation() {
        Interface::setFactory([this](Args... args) {
            auto made = std::make_unique<Fake>(args...);
            made_.emplace_back(made.get());
            return made;
        });
    }
    ~FakeInstallation() { Interface::setFactory({}); }
    FakeInstallation(const FakeInstallation&) = delete;
    FakeInstallation& operator=(const FakeInstallation&) = delete;

    // The fakes made so far (null once deleted), and the last one.
    const std::vector<QPointer<Fake>>& made() const { return made_; }
    Fake* last() const { return made_.empty() ? nullptr : made_.back().data(); }

private:
    std::vector<QPointer<Fake>> made_;
};

} // namespace toolkit
