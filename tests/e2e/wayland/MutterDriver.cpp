#include "MutterDriver.h"

#include "ShownMessage.h"
#include "SwayDriver.h"
#include "WaylandClipboard.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sstream>
#include <thread>
#include <xkbcommon/xkbcommon.h>

namespace e2e {
namespace {

// The program's captions: its main window, the dialog, and its boxes (the application's title).
const std::vector<std::string> Captions = {"MainForm", "Option", "OptionApp"};

std::uint32_t KeysymOf(std::string Name)
{
    if (Name == "alt") Name = "Alt_L";
    if (Name == "ctrl") Name = "Control_L";
    if (Name == "shift") Name = "Shift_L";
    return xkb_keysym_from_name(Name.c_str(), XKB_KEYSYM_NO_FLAGS);
}

} // namespace

std::map<scenario::Ability, std::string> MutterDriver::Cannot() const
{
    return {
        {scenario::Ability::ReadEnabled,
         "Wayland tells no client whether another client's window takes input; the sway suite checks that "
         "the main window refuses it"}};
}

void MutterDriver::Start()
{
    FCompositor.StartProgram();
    if (FKind == Desktop::Shell && !LeaveTheOverview()) ADD_FAILURE() << "the Shell's overview stayed";
}

// The Shell starts in its overview, and takes a while to listen to Esc there: Esc is pressed
// until the main window shows, active. The main window has no use for Esc.
bool MutterDriver::LeaveTheOverview()
{
    for (int Attempt = 0; Attempt < 20; ++Attempt) {
        Press("Escape");
        if (Focused() == "MainForm") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}

void MutterDriver::Key(std::uint32_t Keysym, bool Pressed)
{
    if (Keysym == XKB_KEY_NoSymbol || !FCompositor.Input().Key(Keysym, Pressed))
        ADD_FAILURE() << "mutter did not take the key " << Keysym;
}

// "alt+r": the modifiers held around the last key.
void MutterDriver::Press(const std::string& Chord)
{
    std::vector<std::uint32_t> Held;
    std::stringstream Parts(Chord);
    for (std::string Part; std::getline(Parts, Part, '+');) {
        Held.push_back(KeysymOf(Part));
        Key(Held.back(), true);
    }
    for (auto It = Held.rbegin(); It != Held.rend(); ++It) Key(*It, false);
}

// mutter finds the key and the level of each symbol in its keymap, Shift included.
void MutterDriver::Type(const std::string& Text)
{
    for (const char C : Text) {
        const std::uint32_t Keysym = xkb_utf32_to_keysym(static_cast<unsigned char>(C));
        Key(Keysym, true);
        Key(Keysym, false);
    }
}

void MutterDriver::ClickAt(TPoint At, int Button)
{
    const int Code = Button == 2 ? BTN_MIDDLE : BTN_LEFT;
    MutterRemoteDesktop& Input = FCompositor.Input();
    if (!Input.MoveTo(At.X, At.Y) || !Input.Button(Code, true) || !Input.Button(Code, false))
        ADD_FAILURE() << "mutter did not take the click at " << At.X << ", " << At.Y;
}

std::vector<ScreenWindow> MutterDriver::OnScreen()
{
    return FindWindows(FCompositor.Capture(), Captions);
}

std::optional<ScreenWindow> MutterDriver::Find(const std::string& Caption)
{
    for (const ScreenWindow& W : OnScreen())
        if (W.Caption == Caption) return W;
    return std::nullopt;
}

void MutterDriver::Click(const std::string& Caption, TPoint At, int Button)
{
    const std::optional<ScreenWindow> W = Find(Caption);
    if (!W) return ADD_FAILURE() << "no window " << Caption << " to click";
    const vcl::FrameMetrics Frame = vcl::FrameOfSurface(LookOf(Caption), 96);
    ClickAt({W->Rect.Left + Frame.Left + At.X, W->Rect.Top + Frame.Top + At.Y}, Button);
}

// The frame is the program's: the middle of its close box is clicked. A window without one
// is closed as mutter closes the active window, with Alt+F4.
void MutterDriver::Close(const std::string& Caption)
{
    const std::optional<ScreenWindow> W = Find(Caption);
    if (!W) return ADD_FAILURE() << "no window " << Caption << " to close";
    const vcl::SurfaceSpec Look = LookOf(Caption);
    if (!Look.CloseBox) {
        if (!W->Active) return ADD_FAILURE() << Caption << " has no close box and is not active";
        return Press("alt+F4");
    }
    const vcl::FrameMetrics Frame = vcl::FrameOfSurface(Look, 96);
    const TSize Size{W->Rect.Width(), W->Rect.Height()};
    const int Middle = (Frame.Left + Frame.Top) / 2;
    int Left = -1, Right = -1;
    for (int X = Size.cx - 1; X > 0 && (Right < 0 || Left == X + 1); --X)
        if (vcl::HitFrame(Look, 96, Size, {X, Middle}) == vcl::FramePart::Close) {
            if (Right < 0) Right = X;
            Left = X;
        }
    if (Right < 0) return ADD_FAILURE() << Caption << " has no close box";
    ClickAt({W->Rect.Left + (Left + Right) / 2, W->Rect.Top + Middle}, 1);
}

std::vector<scenario::TopLevel> MutterDriver::Windows()
{
    std::vector<scenario::TopLevel> Shown;
    for (const ScreenWindow& W : OnScreen()) {
        const vcl::FrameMetrics Frame = vcl::FrameOfSurface(LookOf(W.Caption), 96);
        Shown.push_back(
            {W.Caption, {W.Rect.Width() - Frame.Horizontal(), W.Rect.Height() - Frame.Vertical()}});
    }
    return Shown;
}

// The window drawn active: the program draws the caption bar from the compositor's word.
std::string MutterDriver::Focused()
{
    for (const ScreenWindow& W : OnScreen())
        if (W.Active) return W.Caption;
    return {};
}

// Every window of the caption found in one frame of the monitor's stream.
bool MutterDriver::ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind)
{
    return WaitForMessage(Caption, Text, Kind, [this](const std::string& Shown) {
        const vcl::PixelBuffer Screen = FCompositor.Capture();
        std::vector<vcl::PixelBuffer> Pictures;
        for (const ScreenWindow& W : FindWindows(Screen, {Shown})) Pictures.push_back(Cut(Screen, W.Rect));
        return Pictures;
    });
}

bool MutterDriver::Offer(const std::string& Text, bool Primary)
{
    return OfferText(FCompositor.Environment(), FCompositor.Directory(), Text, Primary);
}

std::optional<std::string> MutterDriver::Clipboard()
{
    return PasteText(FCompositor.Environment(), FCompositor.Directory(), false);
}

} // namespace e2e
