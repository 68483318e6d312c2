// A private headless weston (pixman renderer, one 1024 x 768 output, no seat) in a folder of
// the test's and a runtime folder of its own, removed at the end.
#pragma once

#include "Child.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class WestonSession
{
public:
    // Extra are weston's options beside the headless ones.
    WestonSession(const std::string& Name, const std::vector<std::string>& Extra = {});
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // True once weston takes clients.
    bool Started() const { return FStarted; }
    const std::string& Directory() const { return FDirectory; }
    // The variables a client of this compositor runs with.
    const std::vector<std::string>& Environment() const { return FEnvironment; }

private:
    std::string FDirectory;
    std::string FRuntime;
    std::vector<std::string> FEnvironment;
    std::optional<Child> FWeston;
    bool FStarted = false;
};

} // namespace e2e
