#pragma once
// The calls that the device services make up into the application core: a picked file
// or project, a picked contact, the screen-recording state, low memory, and the two
// texts the platform cannot make itself (the product name and a localised text; the
// localisation table lives above the platform). The application core implements it and
// registers it with DeviceServices at start-up; until then, and in tests, the services
// use HeadlessApplicationHooks. Main thread.

#include <map>
#include <string>
#include <vector>

namespace platform {

// A picked contact: key ("Lastname", "Email", "ISOCountry", ...) to text.
using ContactMap = std::map<std::string, std::string>;

class ApplicationHooks {
public:
    virtual ~ApplicationHooks() = default;

    // A picked image's path; "" when the pick was cancelled or the image was lost.
    virtual void filePicked(const std::string& path) = 0;
    // A project document the user picked for import; imported and opened by the core.
    virtual void importPickedProject(const std::string& path) = 0;
    virtual void contactSelected(const ContactMap& contact) = 0;
    virtual void screenRecordingChanged(bool recording) = 0;
    virtual void memoryWarning() = 0;
    // The application's display name (the title of the services' alerts).
    virtual std::string productName() = 0;
    // The text of a localisation key in the user's language.
    virtual std::string localize(const std::string& key) = 0;
};

// The hooks of a run without an application core: every event is recorded (tests read
// `calls`); the product name is "Velmora" and a key stands for its own text.
class HeadlessApplicationHooks : public ApplicationHooks {
public:
    struct Call {
        std::string operation; // "filePicked", "importPickedProject", "contactSelected", ...
        std::vector<std::string> arguments;
    };

    void filePicked(const std::string& path) override;
    void importPickedProject(const std::string& path) override;
    // Recorded with one "key=value" argument per entry, and the map kept in `contacts`.
    void contactSelected(const ContactMap& contact) override;
    // Recorded with the argument "true" or "false".
    void screenRecordingChanged(bool recording) override;
    void memoryWarning() override;
    std::string productName() override;
    std::string localize(const std::string& key) override;

    std::vector<Call> calls;
    std::vector<ContactMap> contacts;
};

} // namespace platform
