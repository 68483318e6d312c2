// A private session bus with the accessibility bus on it, as a desktop session starts them:
// dbus-daemon, at-spi-bus-launcher (which starts the accessibility bus's own daemon) and the
// registry, all stopped when the object goes. Programs reach them through Environment().
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

class AccessibilityBus
{
public:
    // With OnRootWindow the launcher also names the bus on the X display's root window
    // (AT_SPI_BUS), as it does in an X session; without, programs ask the session bus.
    AccessibilityBus(const std::string& DisplayName, bool OnRootWindow);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // "NAME=value" for the programs that use the buses.
    std::vector<std::string> Environment() const;
    // The parts, in the order they start: each one's process group can be sent a signal
    // (SIGSTOP, SIGCONT), as a peer that stops answering.
    enum class Part
    {
        SessionBus,
        AccessibilityBus, // the launcher and the bus daemon it started
        Registry,
    };
    void Signal(Part Which, int Number) const;
    // Where clients of the accessibility bus itself connect.
    const std::string& AccessibilityAddress() const { return FAccessibilityAddress; }

    // Starts a client of the buses on the display (with Variables, "NAME=value", set for it
    // alone), stopped with the buses.
    void StartClient(const std::vector<std::string>& Command, const std::string& DisplayName,
                     const std::vector<std::string>& Variables);

private:
    // Starts a program in a process group of its own, so that stopping it stops its children.
    pid_t Start(const std::vector<std::string>& Command, const std::string& DisplayName,
                const std::vector<std::string>& Variables = {}) const;
    void AwaitName(const std::string& BusAddress, const std::string& Name) const;

    std::string FSessionAddress;
    std::string FAccessibilityAddress;
    std::vector<pid_t> FGroups;
};

} // namespace e2e
