// The dialogs' and boxes' windows are kept when their forms go and taken by the next ones: what a
// kept window carries is what a new one would, command after command, under every window
// manager, and no window is left behind.
// GoogleTest and the layer's display come before Xlib, whose macros would break them.
#include <gtest/gtest.h>

#include "platform/linux/x11/X11WindowProperties.h"

#include "ProgramOnDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A property as the server holds it: its type, format and bytes.
struct PropertyValue
{
    std::string Type;
    int Format = 0;
    std::vector<unsigned char> Bytes;

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;
};

std::string AtomName(::Display* Dpy, Atom A)
{
    if (A == None) return "None";
    char* Name = XGetAtomName(Dpy, A);
    std::string Text = Name ? Name : "";
    if (Name) XFree(Name);
    return Text;
}

std::optional<PropertyValue> ReadProperty(::Display* Dpy, Window W, Atom Property)
{
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(Dpy, W, Property, 0, 1 << 20, False, AnyPropertyType, &Type, &Format, &Count,
                           &After, &Data) != Success ||
        Type == None) {
        if (Data) XFree(Data);
        return std::nullopt;
    }
    // Format-32 data comes as longs, whatever their size.
    const std::size_t Unit = Format == 32 ? sizeof(long) : static_cast<std::size_t>(Format / 8);
    PropertyValue Value{AtomName(Dpy, Type), Format, std::vector<unsigned char>(Data, Data + Count * Unit)};
    XFree(Data);
    return Value;
}

// Every property of W, by name.
std::map<std::string, PropertyValue> AllProperties(::Display* Dpy, Window W)
{
    std::map<std::string, PropertyValue> All;
    int Count = 0;
    Atom* Names = XListProperties(Dpy, W, &Count);
    for (int I = 0; I < Count; ++I)
        if (auto Value = ReadProperty(Dpy, W, Names[I])) All[AtomName(Dpy, Names[I])] = *Value;
    if (Names) XFree(Names);
    return All;
}

// What the program writes on its windows (and the desktop a manager puts them on), present or
// absent; a window manager's own marks (its frame, the actions it allows) are left out.
std::map<std::string, std::optional<PropertyValue>> ProgramsProperties(::Display* Dpy, Window W, bool Manager)
{
    std::vector<std::string> Names = {"WM_NAME",           "WM_ICON_NAME",        "_NET_WM_NAME",
                                      "_NET_WM_ICON_NAME", "WM_NORMAL_HINTS",     "WM_HINTS",
                                      "WM_CLASS",          "WM_CLIENT_MACHINE",   "_NET_WM_PID",
                                      "WM_PROTOCOLS",      "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS",
                                      "_NET_WM_ICON",      "WM_TRANSIENT_FOR",    "_NET_WM_DESKTOP"};
    // A window manager adds states of its own (focused, say) as it pleases.
    if (!Manager) Names.push_back("_NET_WM_STATE");
    std::map<std::string, std::optional<PropertyValue>> Found;
    for (const std::string& Name : Names)
        Found[Name] = ReadProperty(Dpy, W, XInternAtom(Dpy, Name.c_str(), False));
    return Found;
}

// What a user sees of a window: its properties, its size and, without a manager moving it, its
// place.
struct WindowRecord
{
    std::map<std::string, std::optional<PropertyValue>> Properties;
    std::pair<int, int> Size;
    std::pair<int, int> Place;

    friend bool operator==(const WindowRecord&, const WindowRecord&) = default;
};

class WindowReuse : public e2e::ProgramOnDisplay
{
protected:
    bool Managed() const { return GetParam() != e2e::WindowManager::Without; }

    WindowRecord Record(Window W)
    {
        WindowRecord R{ProgramsProperties(X.Connection(), W, Managed()), X.Size(W), {}};
        if (!Managed()) {
            XWindowAttributes Attributes{};
            XGetWindowAttributes(X.Connection(), W, &Attributes);
            R.Place = {Attributes.x, Attributes.y};
        }
        return R;
    }

    // Alt+R, Esc, the box dismissed; the dialog's and the box's records as they were shown,
    // and the dialog's pixels: as first seen, or once they equal Like's (the caret blinks).
    struct Command
    {
        WindowRecord Dialog;
        WindowRecord Box;
        vcl::PixelBuffer DialogPixels;
    };
    Command RunCommand(const vcl::PixelBuffer* Like = nullptr)
    {
        Command C;
        const Window Dialog = OpenDialog();
        if (Dialog == None) return C;
        C.Dialog = Record(Dialog);
        C.DialogPixels = Like ? X.WaitForPixels(Dialog, *Like) : X.Pixels(Dialog);
        X.Key("Escape");
        const Window Box = X.WaitForWindow("OptionApp");
        EXPECT_TRUE(Box != None && X.WaitForFocus(Box)) << "no message box";
        if (Box == None) return C;
        C.Box = Record(Box);
        ExpectBox("50");
        return C;
    }

    // The program's windows mapped (Shown) or not.
    std::vector<Window> ProgramsWindowList(bool Shown)
    {
        std::vector<Window> Found;
        for (const Window W : ProgramsWindowList()) {
            XWindowAttributes Attributes{};
            if (XGetWindowAttributes(X.Connection(), W, &Attributes) &&
                (Attributes.map_state != IsUnmapped) == Shown)
                Found.push_back(W);
        }
        return Found;
    }
    // How many withdrawn windows the display keeps for the next forms.
    static constexpr std::size_t KeptAtMost = 3;

    // The windows anywhere in the tree that carry the program's process id.
    std::vector<Window> ProgramsWindowList()
    {
        std::vector<Window> Found;
        const Atom Pid = XInternAtom(X.Connection(), "_NET_WM_PID", False);
        std::vector<Window> Pending{DefaultRootWindow(X.Connection())};
        while (!Pending.empty()) {
            const Window W = Pending.back();
            Pending.pop_back();
            const std::optional<PropertyValue> Value = ReadProperty(X.Connection(), W, Pid);
            long Owner = 0;
            if (Value && Value->Bytes.size() == sizeof(long))
                std::memcpy(&Owner, Value->Bytes.data(), sizeof Owner);
            if (Owner == App.Pid()) Found.push_back(W);
            Window Root, Parent, *Children = nullptr;
            unsigned Many = 0;
            if (!XQueryTree(X.Connection(), W, &Root, &Parent, &Children, &Many)) continue;
            Pending.insert(Pending.end(), Children, Children + Many);
            if (Children) XFree(Children);
        }
        return Found;
    }
};

TEST_P(WindowReuse, LaterCommandsWindowsCarryWhatTheFirstsDid)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const Command First = RunCommand();
    for (int Round = 2; Round <= 3; ++Round) {
        const Command Later = RunCommand(&First.DialogPixels);
        EXPECT_EQ(Later.Dialog, First.Dialog) << "the dialog of command " << Round;
        EXPECT_EQ(Later.Box, First.Box) << "the box of command " << Round;
        EXPECT_TRUE(Later.DialogPixels.Pixels == First.DialogPixels.Pixels)
            << "the dialog of command " << Round << " shows other pixels";
    }
    CloseAndExpectZero();
}

TEST_P(WindowReuse, ManyCommandsLeaveNoWindowBehind)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    for (int Round = 0; Round < 13; ++Round) RunCommand();
    // Whether a window manager has let a withdrawn window go by the next command is its own
    // affair, so a command may make a new window; but once the last box has gone only the main
    // window is shown, and only the few kept stay hidden.
    EXPECT_TRUE(X.WaitUntil([&] { return ProgramsWindowList(true).size() == 1; }))
        << ProgramsWindowList(true).size() << " windows shown";
    EXPECT_LE(ProgramsWindowList(false).size(), KeptAtMost);
    CloseAndExpectZero();
}

// Another client may destroy any window, those kept unmapped too: the next dialog and box come
// up as the first ones did, in windows of their own.
TEST_P(WindowReuse, KeptWindowsThatAnotherClientDestroyedAreNotTaken)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const Command First = RunCommand();
    X.Sync();
    for (const Window W : ProgramsWindowList(false)) XDestroyWindow(X.Connection(), W);
    X.Sync();
    const Command Later = RunCommand();
    EXPECT_EQ(Later.Dialog, First.Dialog);
    EXPECT_EQ(Later.Box, First.Box);
    CloseAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Display, WindowReuse, testing::ValuesIn(e2e::EveryDisplay()), e2e::DisplayName);

// A window written for one form and then for another carries what a window written for the
// second alone does: what differs is sent, what the second lacks is taken off.
struct Rewrite
{
    const char* Name;
    vcl::SurfaceSpec Before;
    bool BeforeOwned;
    vcl::SurfaceSpec After;
    bool AfterOwned;
};

void PrintTo(const Rewrite& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const vcl::IconImage& TestIcon(std::uint32_t Colour)
{
    static std::map<std::uint32_t, vcl::IconImage> Icons;
    vcl::IconImage& Icon = Icons[Colour];
    Icon = {2, 2, std::vector<std::uint32_t>(4, Colour)};
    return Icon;
}

vcl::SurfaceSpec DialogLook(const char* Caption, bool CloseBox, const vcl::IconImage* Icon)
{
    return {.Caption = Caption,
            .Bounds = Bounds(40, 30, 289, 160),
            .Dialog = true,
            .Sizeable = false,
            .CloseBox = CloseBox,
            .MinimizeBox = false,
            .MaximizeBox = false,
            .Icon = Icon};
}

vcl::SurfaceSpec MainLook(const vcl::IconImage* Icon)
{
    return {.Caption = "MainForm", .IconName = "OptionApp", .Bounds = Bounds(10, 10, 537, 315), .Icon = Icon};
}

class RewrittenWindow : public testing::TestWithParam<Rewrite>
{
protected:
    RewrittenWindow() : Server(e2e::WindowManager::Without), Dpy(XOpenDisplay(Server.Name().c_str())) {}
    ~RewrittenWindow() override { XCloseDisplay(Dpy); }

    Window NewWindow() { return XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 10, 10, 0, 0, 0); }

    e2e::XServer Server;
    ::Display* Dpy;
};

TEST_P(RewrittenWindow, CarriesWhatANewWindowWould)
{
    ASSERT_NE(Dpy, nullptr);
    const vcl::X11Atoms Atoms(Dpy);
    const vcl::X11WindowProperties Properties(Dpy, Atoms, {"optionapp", "OptionApp", "host", 42});
    const Window Owner = NewWindow();
    const Rewrite& Case = GetParam();
    const Window Kept = NewWindow();
    vcl::X11WrittenProperties Written;
    Properties.Write(Kept, Case.Before, Case.BeforeOwned ? Owner : None, Written);
    Properties.Write(Kept, Case.After, Case.AfterOwned ? Owner : None, Written);
    const Window Fresh = NewWindow();
    vcl::X11WrittenProperties FreshWritten;
    Properties.Write(Fresh, Case.After, Case.AfterOwned ? Owner : None, FreshWritten);
    XSync(Dpy, False);
    EXPECT_EQ(AllProperties(Dpy, Kept), AllProperties(Dpy, Fresh));
    EXPECT_EQ(Written, FreshWritten) << "what the window is said to carry";
}

const Rewrite Rewrites[] = {
    {"SpareToDialog", DialogLook("", false, nullptr), false, DialogLook("Option", false, &TestIcon(1)), true},
    {"DialogToBox", DialogLook("Option", false, &TestIcon(1)), true,
     DialogLook("OptionApp", true, &TestIcon(1)), true},
    {"BoxToDialog", DialogLook("OptionApp", true, &TestIcon(1)), true,
     DialogLook("Option", false, &TestIcon(1)), true},
    {"IconDropped", DialogLook("Option", false, &TestIcon(1)), true, DialogLook("Option", false, nullptr),
     true},
    {"IconChanged", DialogLook("Option", false, &TestIcon(1)), true,
     DialogLook("Option", false, &TestIcon(2)), true},
    {"OwnerDropped", DialogLook("Option", false, nullptr), true, MainLook(nullptr), false},
    {"MainToDialog", MainLook(&TestIcon(1)), false, DialogLook("Option", false, &TestIcon(1)), true},
    {"DialogToMain", DialogLook("Option", false, &TestIcon(1)), true, MainLook(&TestIcon(1)), false},
    {"NonAsciiCaption", DialogLook("Größe", false, nullptr), true, DialogLook("Option", false, nullptr),
     true},
    {"ToNonAsciiCaption", DialogLook("Option", false, nullptr), true, DialogLook("Größe", false, nullptr),
     true},
};

INSTANTIATE_TEST_SUITE_P(Looks, RewrittenWindow, testing::ValuesIn(Rewrites),
                         [](const testing::TestParamInfo<Rewrite>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
