/*
 * Connects the program to the accessibility bus and maps controls to object paths and back.
 * LoopTurn drives it: the first turn looks for the bus address, from the display or by asking the
 * session bus, and a later turn opens the bus if the session bus had to be asked. Once that
 * connection is ready the registry is asked to embed the program, and its answer starts the
 * publishing of changes. Incoming calls reach the handlers of the other files through FindObject,
 * which resolves the path first. FIds and FObjects are the two directions of one numbering and
 * must change together.
 */
#include "platform/linux/atspi/AtspiBridge.h"

#include "accessibility/AccessibleActions.h"
#include "platform/DisplayWatches.h"
#include "platform/linux/AccessibilityBusAddress.h"
#include "platform/linux/atspi/AtspiCodes.h"
#include "platform/linux/atspi/AtspiEvents.h"
#include "platform/linux/atspi/AtspiInterfaces.h"
#include "vcl/Forms.h"

#include <systemd/sd-bus.h>

#include <charconv>
#include <cstring>

namespace vcl::atspi {
namespace {

// The bus's descriptor served by the display's wait; false where the display cannot.
bool Watch(int Fd, std::function<void()> Ready)
{
    auto* Watches = OfferedBy<DisplayWatches>(Application->Display());
    return Watches && Watches->WatchDescriptor(Fd, std::move(Ready));
}

// Closed without flushing what is queued: a flush waits, without a time limit, for a bus that
// has not finished its handshake or does not read what was sent (a stopped peer), and the
// program would never end. The bus sees the connection go either way.
void Release(sd_bus*& Bus)
{
    if (Bus) sd_bus_close_unref(Bus);
    Bus = nullptr;
}

} // namespace

Bridge::~Bridge()
{
    // The display is gone by now: only the connections are left to close.
    Release(FSession);
    Release(FBus);
}

// A turn does its steps in this order: start once, finish with the session bus, publish, serve.
// Publishing comes before serving so that sd_bus_process can write out in the same turn what the
// events queued.
void Bridge::LoopTurn()
{
    if (!FStarted) {
        // Set before Start, so an attempt that fails is not repeated on later turns.
        FStarted = true;
        Start();
    }
    if (FSessionDone) {
        FSessionDone = false;
        // Serve may already have let the session bus go after an error, hence the test.
        if (FSession) Disconnect(FSession);
        // An empty address means the session bus gave none; the bridge then stays without a
        // connection and later turns return early.
        if (!FAddress.empty()) OpenAccessibilityBus(FAddress);
    }
    if (!FBus) return;
    // Changes are held back until the registry has answered, since the desktop's name is filled in
    // by OnEmbedded.
    if (!FDesktopName.empty()) Publish();
    Serve(FBus);
}

void Bridge::Start()
{
    // An address obtained here makes the session bus unnecessary.
    if (std::optional<std::string> Address = AccessibilityBusNamedByDisplay())
        return OpenAccessibilityBus(*Address);
    AskSessionBus();
}

// The session bus names the accessibility bus; nothing is waited for.
void Bridge::AskSessionBus()
{
    if (sd_bus_open_user(&FSession) < 0) {
        FSession = nullptr;
        return;
    }
    const int Fd = sd_bus_get_fd(FSession);
    if (Fd < 0 || !Watch(Fd, [this] { Serve(FSession); }) ||
        sd_bus_call_method_async(FSession, nullptr, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                 "GetAddress", OnAddress, this, "") < 0) {
        Release(FSession);
        return;
    }
    // Moves the handshake forward at once instead of waiting for the descriptor to wake the
    // display's wait.
    Serve(FSession);
}

int Bridge::OnAddress(sd_bus_message* Reply, void* Self, sd_bus_error*)
{
    auto& B = *static_cast<Bridge*>(Self);
    const char* Address = nullptr;
    if (!sd_bus_message_is_method_error(Reply, nullptr) && sd_bus_message_read(Reply, "s", &Address) >= 0 &&
        Address)
        B.FAddress = Address;
    // The session bus is closed from the loop, outside its own callback.
    B.FSessionDone = true;
    return 0;
}

void Bridge::OpenAccessibilityBus(const std::string& Address)
{
    if (sd_bus_new(&FBus) < 0) {
        FBus = nullptr;
        return;
    }
    int R = sd_bus_set_address(FBus, Address.c_str());
    // As a bus client, sd-bus introduces itself to the bus and is given the unique name that Embed
    // and AppendReference send.
    if (R >= 0) R = sd_bus_set_bus_client(FBus, 1);
    if (R >= 0) R = sd_bus_start(FBus);
    if (R >= 0) R = RegisterAccessible(FBus, *this);
    if (R >= 0) R = RegisterComponent(FBus, *this);
    if (R >= 0) R = RegisterText(FBus, *this);
    // A failure in any step above ends here as -1, so that there is one way out, which closes the
    // half-made connection. The descriptor is watched last, when nothing else can fail.
    const int Fd = R >= 0 ? sd_bus_get_fd(FBus) : -1;
    if (Fd < 0 || !Watch(Fd, [this] { Serve(FBus); })) {
        Release(FBus);
        return;
    }
    Serve(FBus);
}

void Bridge::Serve(sd_bus* Bus)
{
    if (!Bus) return;
    int Processed = 0;
    // sd_bus_process handles one step at a time and returns a positive number while there may be
    // more, so it is called until the queue is empty.
    while ((Processed = sd_bus_process(Bus, nullptr)) > 0) {
    }
    // A bus that went away would keep its descriptor readable for good: it is let go.
    if (Processed < 0) return Disconnect(Bus == FBus ? FBus : FSession);
    // The unique name exists once the handshake is over. FEmbedAsked keeps the request to a single
    // one, although Serve runs on many turns.
    if (Bus == FBus && !FEmbedAsked && sd_bus_is_ready(FBus) > 0) Embed();
}

void Bridge::Disconnect(sd_bus*& Bus)
{
    // The watch is removed first: its descriptor is read from the bus, which Release closes.
    if (auto* Watches = OfferedBy<DisplayWatches>(Application->Display()))
        Watches->StopWatching(sd_bus_get_fd(Bus));
    Release(Bus);
}

// The registry puts the program under the desktop and tells who the desktop is.
void Bridge::Embed()
{
    FEmbedAsked = true;
    const char* Unique = nullptr;
    if (sd_bus_get_unique_name(FBus, &Unique) < 0) return;
    sd_bus_call_method_async(FBus, nullptr, "org.a11y.atspi.Registry", RootPath, "org.a11y.atspi.Socket",
                             "Embed", OnEmbedded, this, "(so)", Unique, RootPath);
}

int Bridge::OnEmbedded(sd_bus_message* Reply, void* Self, sd_bus_error*)
{
    auto& B = *static_cast<Bridge*>(Self);
    const char* Name = nullptr;
    const char* Path = nullptr;
    // On an error FDesktopName stays empty, so no events are published, while calls on the objects
    // are still served.
    if (sd_bus_message_is_method_error(Reply, nullptr) ||
        sd_bus_message_read(Reply, "(so)", &Name, &Path) < 0)
        return 0;
    B.FDesktopName = Name;
    B.FDesktopPath = Path;
    // Sends what the tracker has to report without waiting for the next turn.
    B.Publish();
    return 0;
}

void Bridge::Publish()
{
    bool WindowGone = false;
    for (const a11y::Change& C : FTracker.Changes()) {
        Emit(FBus, *this, C);
        WindowGone = WindowGone || C.Type == a11y::Change::Kind::WindowDestroyed;
    }
    // Done after the loop, because the events of a destroyed window still need its number: had it
    // been forgotten, PathOf would have given the window a new path.
    if (WindowGone) ForgetGone();
}

void Bridge::ForgetGone()
{
    for (auto It = FIds.begin(); It != FIds.end();) {
        if (a11y::InTree(It->first)) {
            ++It;
            continue;
        }
        FObjects.erase(It->second);
        It = FIds.erase(It);
    }
}

// Gives an object its number the first time it is mentioned and the same one afterwards. The first
// object gets 1, so its path is the prefix followed by "/1". Numbers are not reused when objects
// are forgotten, so an old path does not come to name a newer object.
std::string Bridge::PathOf(const TControl* Object)
{
    if (!Object) return RootPath;
    auto [It, Added] = FIds.try_emplace(Object, FNextId);
    if (Added) FObjects[FNextId++] = Object;
    return std::string(PathPrefix) + "/" + std::to_string(It->second);
}

// True with a null Object means the application; false leaves Object untouched. A path that was
// given out can still fail, because the object must be in the tree at the time of the call.
bool Bridge::Resolve(const char* Path, const TControl*& Object) const
{
    if (!Path) return false;
    if (std::strcmp(Path, RootPath) == 0) {
        Object = nullptr;
        return true;
    }
    const std::size_t Prefix = std::strlen(PathPrefix);
    // The character after the prefix is read only once the prefix has matched, so a shorter path
    // is not read past its end.
    if (std::strncmp(Path, PathPrefix, Prefix) != 0 || Path[Prefix] != '/') return false;
    std::uint32_t Id = 0;
    const char* Digits = Path + Prefix + 1;
    const char* End = Digits + std::strlen(Digits);
    // The whole rest must be digits: "12" passes, while "12x" stops at the x. An empty rest or a
    // number too large for 32 bits leaves Id at 0, which is not found below because numbering
    // starts at 1.
    if (std::from_chars(Digits, End, Id).ptr != End) return false;
    const auto Found = FObjects.find(Id);
    if (Found == FObjects.end() || !a11y::InTree(Found->second)) return false;
    Object = Found->second;
    return true;
}

int Bridge::AppendReference(sd_bus_message* Reply, const TControl* Object)
{
    const char* Unique = nullptr;
    if (int R = sd_bus_get_unique_name(FBus, &Unique); R < 0) return R;
    return sd_bus_message_append(Reply, "(so)", Unique, PathOf(Object).c_str());
}

int Bridge::AppendDesktop(sd_bus_message* Reply) const
{
    if (FDesktopName.empty()) return sd_bus_message_append(Reply, "(so)", "", "/org/a11y/atspi/null");
    return sd_bus_message_append(Reply, "(so)", FDesktopName.c_str(), FDesktopPath.c_str());
}

// Null stands for the application and also for a path that does not resolve. Handlers can take it
// as the application because FindObject has turned unresolved paths away before they run.
const TControl* ObjectAt(const char* Path, void* Owner)
{
    const TControl* Object = nullptr;
    static_cast<const Bridge*>(Owner)->Resolve(Path, Object);
    return Object;
}

const TControl* ObjectOf(sd_bus_message* Call, void* Owner)
{
    return ObjectAt(sd_bus_message_get_path(Call), Owner);
}

// sd-bus calls this before a handler, to learn whether the path has the interface. 0 makes it
// treat the interface as absent there; 1 hands Found to the handler as its Owner.
int FindObject(sd_bus*, const char* Path, const char* Name, void* Owner, void** Found, sd_bus_error*)
{
    const TControl* Object = nullptr;
    if (!static_cast<const Bridge*>(Owner)->Resolve(Path, Object)) return 0;
    for (const std::string& Interface : InterfacesOf(Object))
        if (Interface == Name) {
            *Found = Owner;
            return 1;
        }
    return 0;
}

// The one place that decides what an object supports. A new interface needs an entry here as well
// as a table, or FindObject will refuse its calls.
std::vector<std::string> InterfacesOf(const TControl* Object)
{
    std::vector<std::string> Names{"org.a11y.atspi.Accessible"};
    if (!Object) {
        Names.emplace_back("org.a11y.atspi.Application");
        return Names;
    }
    Names.emplace_back("org.a11y.atspi.Component");
    if (!a11y::ActionsOf(Object).empty()) Names.emplace_back("org.a11y.atspi.Action");
    if (a11y::TextBoxOf(Object)) {
        Names.emplace_back("org.a11y.atspi.Text");
        Names.emplace_back("org.a11y.atspi.EditableText");
    }
    return Names;
}

int AddInterfaces(sd_bus* Bus, Bridge& Owner,
                  std::initializer_list<std::pair<const char*, const sd_bus_vtable*>> Tables)
{
    // A fallback table covers the prefix and all paths below it, so objects need no registration
    // of their own as they come and go.
    for (const auto& [Name, Table] : Tables)
        if (int R = sd_bus_add_fallback_vtable(Bus, nullptr, PathPrefix, Name, Table, FindObject, &Owner);
            R < 0)
            return R;
    return 0;
}

int ReplyWith(sd_bus_message* Call, const std::function<int(sd_bus_message*)>& Fill)
{
    sd_bus_message* Reply = nullptr;
    if (int R = sd_bus_message_new_method_return(Call, &Reply); R < 0) return R;
    // When Fill fails, the partial reply is dropped unsent and the negative result goes back to
    // sd-bus, which answers the caller with an error. The reference to the reply is released on
    // both ways.
    int R = Fill(Reply);
    if (R >= 0) R = sd_bus_send(nullptr, Reply, nullptr);
    sd_bus_message_unref(Reply);
    return R;
}

} // namespace vcl::atspi
