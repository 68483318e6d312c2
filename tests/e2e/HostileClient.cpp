/*
 * Sends another program's windows bursts of X events and property writes that break the usual
 * conventions between clients. The bursts go over one connection and share one unmapped window,
 * which holds the lists that MULTIPLE requests name and serves as one of the requestors. Events go
 * out through Send, which only queues them in Xlib; the XSync that ends each burst makes the
 * server process them all before the count is returned. The program may still have the events
 * unread at that point.
 */
#include "HostileClient.h"

#include <X11/Xatom.h>

#include <stdexcept>
#include <vector>

namespace e2e {
namespace {

// A window id that no client has.
constexpr Window NoSuchWindow = 0x7FFFFFF;

} // namespace

// The error handler set here belongs to the whole process, not to this connection. It replaces
// Xlib's default, which would exit at the first error, and it stays in place after the object is
// gone.
HostileClient::HostileClient(const std::string& DisplayName) : FDisplay(XOpenDisplay(DisplayName.c_str()))
{
    if (!FDisplay) throw std::runtime_error("cannot connect to " + DisplayName);
    // Most of what it sends fails; it does not care.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    FWindow = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
}

HostileClient::~HostileClient()
{
    // Closing the connection also makes the server destroy FWindow and the lists kept on it.
    XCloseDisplay(FDisplay);
}

// With an empty Mask the server delivers the event to the client that created W; with a mask, to
// the clients that selected those events on W. Propagation is off, so no parent window gets it
// instead.
void HostileClient::Send(Window W, XEvent& E, long Mask)
{
    XSendEvent(FDisplay, W, False, Mask, &E);
}

// Xlib takes format 32 data as an array of long, even where long has 64 bits, hence the element
// type. The count passed is of single values, not of pairs, so a list of odd length can be
// written.
void HostileClient::WritePairs(Atom Property, const std::vector<long>& Values)
{
    XChangeProperty(FDisplay, FWindow, Property, Intern("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Values.data()), static_cast<int>(Values.size()));
}

// Builds SelectionRequest events by hand, which the server would otherwise make from
// XConvertSelection, so owner, requestor and selection need not fit together. The count is 5
// requestors x 4 selections x 9 targets x 7 properties x 3 times = 3780.
int HostileClient::SelectionRequests(Window Owner)
{
    const long Utf8 = static_cast<long>(Intern("UTF8_STRING"));
    const long Multiple = static_cast<long>(Intern("MULTIPLE"));
    const long Into = static_cast<long>(Intern("HOSTILE_INTO"));
    // Three values: one whole pair, then a target with no property to go with it.
    WritePairs(Intern("HOSTILE_ODD"), {Utf8, Into, Utf8});
    // A MULTIPLE list whose own targets are MULTIPLE; the second pair leads on to the odd list
    // above.
    WritePairs(Intern("HOSTILE_RECURSIVE"),
               {Multiple, Into, Multiple, static_cast<long>(Intern("HOSTILE_ODD"))});
    // Three pairs: one without a property, one without a target, and one whose target is a bare
    // number instead of an interned atom.
    WritePairs(Intern("HOSTILE_NONE"), {Utf8, None, 0, Into, 12345678, Into});
    std::vector<long> Long;
    for (int I = 0; I < 5000; ++I) Long.insert(Long.end(), {Utf8, Into});
    // 5000 equal pairs, 10000 values, all to be converted into the same property.
    WritePairs(Intern("HOSTILE_LONG"), Long);
    const std::string Garbage(100, '\x7f');
    // The type says ATOM_PAIR but the format is 8, so a reader that checks only the type would
    // take 100 bytes for atoms.
    XChangeProperty(FDisplay, FWindow, Intern("HOSTILE_GARBAGE"), Intern("ATOM_PAIR"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Garbage.data()), static_cast<int>(Garbage.size()));

    // The lists above are written on FWindow alone, so it is the requestor with which a MULTIPLE
    // request can reach them.
    const Window Requestors[] = {None, DefaultRootWindow(FDisplay), NoSuchWindow, Owner, FWindow};
    const Atom Selections[] = {XA_PRIMARY, Intern("CLIPBOARD"), Intern("HOSTILE_SELECTION"), None};
    const Atom Targets[] = {Intern("TARGETS"),
                            Intern("MULTIPLE"),
                            Intern("TIMESTAMP"),
                            Intern("UTF8_STRING"),
                            XA_STRING,
                            Intern("TEXT"),
                            Intern("INCR"),
                            Intern("HOSTILE_TARGET"),
                            None};
    const Atom Properties[] = {None,
                               Intern("HOSTILE_INTO"),
                               Intern("HOSTILE_ODD"),
                               Intern("HOSTILE_RECURSIVE"),
                               Intern("HOSTILE_NONE"),
                               Intern("HOSTILE_LONG"),
                               Intern("HOSTILE_GARBAGE")};
    const Time Times[] = {CurrentTime, 1, 0xFFFFFFFF};
    int Sent = 0;
    for (Window Requestor : Requestors)
        for (Atom Selection : Selections)
            for (Atom Target : Targets)
                for (Atom Property : Properties)
                    for (Time When : Times) {
                        XEvent E{};
                        E.xselectionrequest.type = SelectionRequest;
                        E.xselectionrequest.owner = Owner;
                        E.xselectionrequest.requestor = Requestor;
                        E.xselectionrequest.selection = Selection;
                        E.xselectionrequest.target = Target;
                        E.xselectionrequest.property = Property;
                        E.xselectionrequest.time = When;
                        Send(Owner, E);
                        ++Sent;
                    }
    XSync(FDisplay, False);
    return Sent;
}

// Sends 9 types x 3 formats x 5 first values = 135 messages.
int HostileClient::ClientMessages(Window W)
{
    const Atom Types[] = {Intern("WM_PROTOCOLS"),    Intern("_NET_WM_STATE"),  Intern("_NET_ACTIVE_WINDOW"),
                          Intern("_NET_WM_PING"),    Intern("XdndEnter"),      Intern("_XIM_XCONNECT"),
                          Intern("HOSTILE_MESSAGE"), Intern("VCL_CLOCK_TICK"), None};
    const long Protocols[] = {0, static_cast<long>(Intern("_NET_WM_PING")),
                              static_cast<long>(Intern("WM_TAKE_FOCUS")),
                              static_cast<long>(Intern("HOSTILE_PROTOCOL")), -1};
    // In any format but 32, WM_DELETE_WINDOW's number is no close request.
    const long Close = static_cast<long>(Intern("WM_DELETE_WINDOW"));
    int Sent = 0;
    for (Atom Type : Types)
        for (int Format : {8, 16, 32})
            for (long First : Protocols) {
                XEvent E{};
                E.xclient.type = ClientMessage;
                E.xclient.window = W;
                E.xclient.message_type = Type;
                E.xclient.format = Format;
                // None of Protocols is WM_DELETE_WINDOW, so no format 32 message asks W to close;
                // the test needs the window open afterwards.
                E.xclient.data.l[0] = Format == 32 ? First : Close;
                E.xclient.data.l[1] = CurrentTime;
                // A ping carries its window in this value; the round with -1 names a window that
                // does not exist.
                E.xclient.data.l[2] = static_cast<long>(First == -1 ? NoSuchWindow : W);
                E.xclient.data.l[3] = -1;
                E.xclient.data.l[4] = First;
                Send(W, E);
                ++Sent;
            }
    XSync(FDisplay, False);
    return Sent;
}

// Makes three requests for each of the 10 properties, 30 in all: write, delete, write again.
int HostileClient::PropertyChanges(Window W)
{
    const Window Root = DefaultRootWindow(FDisplay);
    const std::string Junk = "\xff\xfe junk \x01";
    const std::string Large(1 << 20, 'x');
    const struct
    {
        Window Of;
        const char* Name;
        const char* Type;
        int Format;
        const std::string& Data;
    } Writes[] = {
        {W, "WM_STATE", "WM_STATE", 8, Junk},
        {W, "_NET_WM_STATE", "ATOM", 8, Junk},
        {W, "_NET_WM_USER_TIME", "CARDINAL", 16, Junk},
        {W, "_NET_WM_ICON", "CARDINAL", 8, Junk},
        {W, "WM_PROTOCOLS", "ATOM", 8, Junk},
        {W, "VCL_SELECTION_TRANSFER", "INCR", 8, Junk},
        {W, "HOSTILE_LARGE", "STRING", 8, Large},
        {Root, "_NET_SUPPORTING_WM_CHECK", "WINDOW", 8, Junk},
        {Root, "_NET_ACTIVE_WINDOW", "WINDOW", 8, Junk},
        {Root, "XIM_SERVERS", "ATOM", 8, Junk},
    };
    int Sent = 0;
    for (const auto& Write : Writes) {
        // The length counts elements of Format bits, not bytes: the 9 bytes of Junk make 9
        // elements in format 8 but 4 in format 16, the last byte being left out.
        XChangeProperty(FDisplay, Write.Of, Intern(Write.Name), Intern(Write.Type), Write.Format,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(Write.Data.data()),
                        static_cast<int>(Write.Data.size() / static_cast<std::size_t>(Write.Format / 8)));
        XDeleteProperty(FDisplay, Write.Of, Intern(Write.Name));
        // The property has just been deleted, so appending creates it anew. Each one,
        // HOSTILE_LARGE and those of the root included, is left holding Junk.
        XChangeProperty(FDisplay, Write.Of, Intern(Write.Name), Intern(Write.Type), Write.Format,
                        PropModeAppend, reinterpret_cast<const unsigned char*>(Junk.data()),
                        static_cast<int>(Junk.size() / static_cast<std::size_t>(Write.Format / 8)));
        Sent += 3;
    }
    XSync(FDisplay, False);
    return Sent;
}

int HostileClient::ConfigureNotices(Window W)
{
    // Notices that come together are taken as one, the last: the large one comes last.
    const int Sizes[][2] = {{0, 0}, {1, 1}, {-5, -5}, {65535, 1}, {1, 65535}, {20000, 20000}};
    int Sent = 0;
    for (const auto& Size : Sizes) {
        XEvent E{};
        E.xconfigure.type = ConfigureNotify;
        E.xconfigure.event = W;
        E.xconfigure.window = W;
        // The protocol carries sizes as unsigned 16-bit numbers, so -5 reaches the program as
        // 65531.
        E.xconfigure.width = Size[0];
        E.xconfigure.height = Size[1];
        Send(W, E, StructureNotifyMask);
        ++Sent;
    }
    XSync(FDisplay, False);
    return Sent;
}

} // namespace e2e
