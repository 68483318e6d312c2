/*
 * Starts a private session bus, the accessibility launcher and the registry one after another,
 * each in its own process group, and stops them in reverse. Each stage needs the one before: the
 * launcher is reached over the session bus, which then tells the address of the accessibility bus,
 * where the registry must appear. Readiness is found by polling, first for the socket file and
 * then for the owner of a bus name. FGroups holds the process groups in starting order, which both
 * signalling and stopping rely on.
 */
#include "AccessibilityBus.h"

#include "PrivateHome.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

// The limit for each single wait, not for the whole start.
constexpr auto Generous = std::chrono::seconds(60);

// Asks the group to end, gives its leader 5 seconds and then kills it. A group halted by SIGSTOP
// does not act on SIGTERM, so the kill is what ends it. A negative number makes kill address the
// whole group.
void StopGroup(pid_t Group)
{
    kill(-Group, SIGTERM);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // WNOHANG returns 0 while the leader runs and its pid once it has ended, which also reaps it.
    while (waitpid(Group, nullptr, WNOHANG) != Group) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(-Group, SIGKILL);
            waitpid(Group, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Children the leader left behind (the launcher's own bus) go with the group.
    kill(-Group, SIGKILL);
}

// Returns a connection that the caller must release, or nullptr if any step fails. Being a bus
// client makes it say hello to the daemon, without which the daemon answers no calls.
sd_bus* Connect(const std::string& Address)
{
    sd_bus* Bus = nullptr;
    if (sd_bus_new(&Bus) < 0) return nullptr;
    if (sd_bus_set_address(Bus, Address.c_str()) < 0 || sd_bus_set_bus_client(Bus, 1) < 0 ||
        sd_bus_start(Bus) < 0) {
        sd_bus_unref(Bus);
        return nullptr;
    }
    return Bus;
}

// A call that fails counts as no owner, so a polling caller simply tries again.
bool HasOwner(sd_bus* Bus, const std::string& Name)
{
    sd_bus_message* Reply = nullptr;
    int Owned = 0;
    if (sd_bus_call_method(Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", nullptr, &Reply, "s", Name.c_str()) >= 0)
        sd_bus_message_read(Reply, "b", &Owned);
    sd_bus_message_unref(Reply);
    return Owned != 0;
}

std::string AccessibilityAddressOn(const std::string& SessionAddress)
{
    sd_bus* Session = Connect(SessionAddress);
    if (!Session) throw std::runtime_error("cannot reach the private session bus");
    sd_bus_message* Reply = nullptr;
    const char* Address = nullptr;
    std::string Found;
    if (sd_bus_call_method(Session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                           &Reply, "") >= 0 &&
        sd_bus_message_read(Reply, "s", &Address) >= 0)
        Found = Address;
    // Address points into the reply, so the text has to be copied to Found before the reply is
    // released.
    sd_bus_message_unref(Reply);
    sd_bus_flush_close_unref(Session);
    if (Found.empty()) throw std::runtime_error("the accessibility bus has no address");
    return Found;
}

} // namespace

AccessibilityBus::AccessibilityBus(const std::string& DisplayName, bool OnRootWindow)
{
    const std::filesystem::path Socket = PrivateHome() / "session-bus";
    FSessionAddress = "unix:path=" + Socket.string();
    FGroups.push_back(
        Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + FSessionAddress},
              DisplayName));
    const auto Deadline = std::chrono::steady_clock::now() + Generous;
    // Running out of time is not reported here; AwaitName below throws if the session bus cannot
    // be used.
    while (!std::filesystem::exists(Socket) && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // An empty display name makes Start remove DISPLAY, so the launcher has no root window on
    // which to name the bus.
    FGroups.push_back(Start({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
                            OnRootWindow ? DisplayName : std::string()));
    AwaitName(FSessionAddress, "org.a11y.Bus");
    FAccessibilityAddress = AccessibilityAddressOn(FSessionAddress);
    FGroups.push_back(Start({"/usr/libexec/at-spi2-registryd"}, DisplayName));
    AwaitName(FAccessibilityAddress, "org.a11y.atspi.Registry");
}

AccessibilityBus::~AccessibilityBus()
{
    // Clients go first and the session bus last, so no program loses its bus while it is still
    // running.
    for (auto It = FGroups.rbegin(); It != FGroups.rend(); ++It) StopGroup(*It);
}

void AccessibilityBus::Signal(Part Which, int Number) const
{
    // The value of Part is the index into FGroups, so the constructor must start the parts in the
    // order of the enum; clients come after them, from index 3.
    kill(-FGroups.at(static_cast<std::size_t>(Which)), Number);
}

std::vector<std::string> AccessibilityBus::Environment() const
{
    return {"DBUS_SESSION_BUS_ADDRESS=" + FSessionAddress};
}

void AccessibilityBus::StartClient(const std::vector<std::string>& Command, const std::string& DisplayName,
                                   const std::vector<std::string>& Variables)
{
    FGroups.push_back(Start(Command, DisplayName, Variables));
}

pid_t AccessibilityBus::Start(const std::vector<std::string>& Command, const std::string& DisplayName,
                              const std::vector<std::string>& Variables) const
{
    const pid_t Pid = fork();
    if (Pid != 0) return Pid;
    // The child leads a group numbered like its own pid, which is why the pid returned to the
    // parent also serves as the group.
    setpgid(0, 0);
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
    if (DisplayName.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", DisplayName.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", FSessionAddress.c_str(), 1);
    // putenv keeps the pointer instead of copying; the strings live in the child's memory until
    // the exec. Coming last, they win over the values set above.
    for (const std::string& Variable : Variables) putenv(const_cast<char*>(Variable.c_str()));
    std::vector<char*> Arguments;
    for (const std::string& A : Command) Arguments.push_back(const_cast<char*>(A.c_str()));
    Arguments.push_back(nullptr);
    execvp(Arguments[0], Arguments.data());
    // Reached only if the program could not be started. _exit skips the exit handlers and buffered
    // output that the child copied from the test process.
    _exit(127);
}

void AccessibilityBus::AwaitName(const std::string& BusAddress, const std::string& Name) const
{
    const auto Deadline = std::chrono::steady_clock::now() + Generous;
    while (std::chrono::steady_clock::now() < Deadline) {
        // Every try connects anew, because the daemon may not be accepting connections yet.
        if (sd_bus* Bus = Connect(BusAddress)) {
            const bool Owned = HasOwner(Bus, Name);
            sd_bus_flush_close_unref(Bus);
            if (Owned) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error(Name + " did not appear on its bus");
}

} // namespace e2e
