/*
 * Runs a private headless weston for as long as the object lives, its socket in a temporary
 * runtime directory and its log in a named one that outlasts it; clients reach it through the same
 * environment weston itself is given.
 */
#include "WestonSession.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace e2e {

WestonSession::WestonSession(const std::string& Name, const std::vector<std::string>& Extra)
    : FDirectory(std::string(WAYLAND_E2E_DIR) + "/" + Name)
{
    std::filesystem::remove_all(FDirectory);
    std::filesystem::create_directories(FDirectory);
    // A Unix socket's path is limited to about 108 bytes, which a deep build directory could
    // exceed.
    char Runtime[] = "/tmp/vcl-weston-XXXXXX";
    if (!mkdtemp(Runtime)) return;
    FRuntime = Runtime;
    FEnvironment = {"HOME=" + FDirectory, "XDG_RUNTIME_DIR=" + FRuntime, "WAYLAND_DISPLAY=wayland-test",
                    "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    std::vector<std::string> Command = {"weston",       "--backend=headless-backend.so",
                                        "--use-pixman", "--socket=wayland-test",
                                        "--width=1024", "--height=768",
                                        "--idle-time=0"};
    Command.insert(Command.end(), Extra.begin(), Extra.end());
    FWeston.emplace(Command, FEnvironment, FDirectory + "/weston.log");
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // FStarted keeps the last check's result, so it stays false when the 20 seconds run out.
    while (!(FStarted = std::filesystem::exists(FRuntime + "/wayland-test")) &&
           std::chrono::steady_clock::now() < GiveUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

WestonSession::~WestonSession()
{
    // The child goes before the directory that holds its socket.
    FWeston.reset();
    if (!FRuntime.empty()) std::filesystem::remove_all(FRuntime);
}

} // namespace e2e
