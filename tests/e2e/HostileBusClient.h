// A client of the accessibility bus that means no good: it calls the program's objects with
// every extreme number each argument can hold, and edits its boxes with more than they take.
// Every call waits for its answer a few seconds at most.
#pragma once

#include <systemd/sd-bus.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class HostileBusClient
{
public:
    explicit HostileBusClient(const std::string& AccessibilityAddress);
    ~HostileBusClient();
    HostileBusClient(const HostileBusClient&) = delete;
    HostileBusClient& operator=(const HostileBusClient&) = delete;

    struct Object
    {
        std::string Bus;
        std::string Path;
        std::string Name;
        std::vector<std::string> Interfaces;
        bool Has(const std::string& Interface) const;
    };
    // Every object of the applications on the bus, found from the desktop down.
    std::vector<Object> Objects();
    // The first object with the name and the interface, or none.
    std::optional<Object> Find(const std::string& Name, const std::string& Interface);

    // Every method of Text, EditableText, Component and Action that takes numbers, called
    // on Object with INT_MIN, -1, 0, a small value and INT_MAX in each int argument (and the
    // like in each unsigned one), in every combination; pressing and focusing are left out.
    // Returns how many calls were answered, with a value or an error.
    struct Burst
    {
        int Sent = 0;
        int Answered = 0;
    };
    Burst ExtremeCalls(const Object& Target);

    // The boolean answers of the calls of the same names; none when no answer came.
    std::optional<bool> SetTextContents(const Object& Box, const std::string& Text);
    std::optional<bool> InsertText(const Object& Box, int Position, const std::string& Text);
    std::optional<bool> GrabFocus(const Object& Target);
    std::optional<int> CharacterCount(const Object& Box);

private:
    std::vector<std::pair<std::string, std::string>> Children(const std::string& Bus,
                                                              const std::string& Path);
    std::optional<bool> AnswerOf(sd_bus_message* Call);

    sd_bus* FBus = nullptr;
};

} // namespace e2e
