// Publishes the accessible model on the AT-SPI2 accessibility bus, through sd-bus: the
// program's tree under the desktop, the calls a screen reader makes on it, and the events of
// what changed. It connects once the first window is up, from the loop; every step of the
// connection is asynchronous, and without a bus the program goes on as if it had none.
#pragma once

#include <systemd/sd-bus.h>

#include "accessibility/ChangeTracker.h"
#include "forms/LoopObserver.h"

#include <cstdint>
#include <map>
#include <string>

namespace vcl {

class Display;

namespace atspi {

class Bridge : public LoopObserver
{
public:
    Bridge() = default;
    ~Bridge() override;
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    void LoopTurn() override;

    // The object a path names; false when it names none (any more).
    bool Resolve(const char* Path, const TControl*& Object) const;
    bool Resolve(sd_bus_message* Call, const TControl*& Object) const;
    std::string PathOf(const TControl* Object);
    // Appends a reference to Object, (so): this connection's name and Object's path.
    int AppendReference(sd_bus_message* Reply, const TControl* Object);
    // The application's parent: the desktop, once the registry has embedded the program.
    int AppendDesktop(sd_bus_message* Reply) const;
    std::int32_t& ApplicationId() { return FApplicationId; }

private:
    void Start();
    void OpenAccessibilityBus(const std::string& Address);
    void AskSessionBus();
    static int OnAddress(sd_bus_message* Reply, void* Self, sd_bus_error* Error);
    static int OnEmbedded(sd_bus_message* Reply, void* Self, sd_bus_error* Error);
    void Serve(sd_bus* Bus);
    // Stops serving Bus and closes it.
    void Disconnect(sd_bus*& Bus);
    void Embed();
    void Publish();
    void ForgetGone();

    bool FStarted = false;
    sd_bus* FSession = nullptr;
    // The session bus answered (FAddress: the accessibility bus's address, if it gave one).
    bool FSessionDone = false;
    std::string FAddress;
    sd_bus* FBus = nullptr;
    bool FEmbedAsked = false;
    std::string FDesktopName;
    std::string FDesktopPath;
    std::int32_t FApplicationId = 0;
    a11y::ChangeTracker FTracker;
    std::map<const TControl*, std::uint32_t> FIds;
    std::map<std::uint32_t, const TControl*> FObjects;
    std::uint32_t FNextId = 1;
};

} // namespace atspi
} // namespace vcl
