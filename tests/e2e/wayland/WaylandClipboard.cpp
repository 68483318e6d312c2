#include "WaylandClipboard.h"

#include "Child.h"
#include "SwaySession.h"

#include <chrono>
#include <thread>

namespace e2e {
namespace {

constexpr int ToolMilliseconds = 20000;

} // namespace

std::optional<std::string> PasteText(const std::vector<std::string>& Environment,
                                     const std::string& Directory, bool Primary)
{
    const std::string Pasted = Directory + "/pasted";
    const std::string Command =
        std::string("wl-paste -n") + (Primary ? " --primary" : "") + " > '" + Pasted + "'";
    Child Paste({"sh", "-c", Command}, Environment, Directory + "/paste.log");
    if (Paste.Wait(ToolMilliseconds) != 0) return std::nullopt;
    return Slurp(Pasted);
}

// Without a data-control protocol (mutter) wl-copy takes the focus with a surface of its own to
// set the selection, which the compositor may refuse: the offer is made again until it holds.
bool OfferText(const std::vector<std::string>& Environment, const std::string& Directory,
               const std::string& Text, bool Primary)
{
    std::vector<std::string> Command = {"wl-copy"};
    if (Primary) Command.push_back("--primary");
    Command.insert(Command.end(), {"--", Text});
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(ToolMilliseconds);
    while (std::chrono::steady_clock::now() < GiveUpAt) {
        Child Copy(Command, Environment, Directory + "/copy.log");
        if (Copy.Wait(ToolMilliseconds) != 0) return false;
        const auto RetryAt = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < RetryAt) {
            if (PasteText(Environment, Directory, Primary) == Text) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return false;
}

} // namespace e2e
