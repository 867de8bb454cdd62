#pragma once
// What the about screen and the support mail say of the machine: its model identifier,
// its marketing name and the operating system's version; and the device family the
// screens lay themselves out for (DeviceEnum).
//
// The identifier is VELMORA_DEVICE_MODEL when set (a simulated device, as the platform
// facade reads it), else the machine name of uname. A device's name comes from a table of
// the known devices' identifiers; the simulator identifiers ("i386", "x86_64", "arm64")
// name the simulated device of SIMULATOR_MODEL_IDENTIFIER. A PC's uname names no device
// ("x86_64" would read "Simulator iOS" everywhere), so modelName() gives the firmware's
// vendor and product there. Stateless except modelName(), made once. Main thread.

#include <QString>
#include <cstddef>

namespace toolkit {

struct DeviceEnum {
    enum class Device { iPhone, iPad };
    using enum Device;

    // iPad for the pad idiom of the device profile (the desktop's), else iPhone.
    static Device current();
};

class DeviceInfo {
public:
    static constexpr const char* kModelVariable = "VELMORA_DEVICE_MODEL";
    static constexpr const char* kSimulatorVariable = "SIMULATOR_MODEL_IDENTIFIER";
    static constexpr const char* kFirmwareFolder = "/sys/class/dmi/id";
    static constexpr const char* kOsReleasePath = "/etc/os-release";

    static QString deviceModelIdentifier();
    // The identifier in a machine-name field of that many bytes: every byte but zero, as
    // an ASCII character.
    static QString identifierFromMachineField(const char* bytes, std::size_t size);

    // The name of the known device of `identifier`; for a simulator identifier,
    // "Simulator " and the name of the simulated device (of "iOS", which is "iOS",
    // without one); else the identifier itself.
    static QString modelName(const QString& identifier);
    // This machine's name, made once: a known device's name; else the firmware's vendor
    // and product when it tells them; else the identifier.
    static QString modelName();
    // modelName() for `identifier` with the firmware's files in `firmwareFolder`.
    static QString modelName(const QString& identifier, const QString& firmwareFolder);

    // "major.minor.patch" of VERSION_ID in /etc/os-release ("12" is "12.0.0"), else of the
    // kernel's release ("6.1.0-18-amd64" is "6.1.0"), else "0.0.0".
    static QString osVersionString();
    static QString osVersionString(const QString& osReleasePath, const QString& kernelRelease);
};

} // namespace toolkit
