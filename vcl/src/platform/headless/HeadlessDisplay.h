// A display that keeps its windows in memory, for tests. It takes raw input as a user gives
// it (keys with modifiers, typed text, clicks at client coordinates) and hands it to the
// program through the same event stream a real display fills.
// What it supports and lacks: docs/displays.md.
#pragma once

#include "platform/Display.h"
#include "platform/DisplayClipboard.h"
#include "platform/DisplayTextInput.h"

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>

namespace vcl {

// The program waits for input, and the user has nothing more to do.
class HeadlessStall : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class HeadlessDisplay : public Display, public DisplayClipboard, public DisplayTextInput
{
public:
    struct Surface
    {
        SurfaceSpec Look;
        bool Visible = false;
        PixelBuffer Pixels;
        int Presents = 0;
        // Every area presented since ForgetPresentedAreas, as one rectangle.
        TRect PresentedArea;
    };

    explicit HeadlessDisplay(TSize Screen = {1280, 1024}, int PixelsPerInch = 96);

    SurfaceId CreateSurface(const SurfaceSpec& Look) override;
    void DestroySurface(SurfaceId Id) override;
    void ShowSurface(SurfaceId Id) override;
    void HideSurface(SurfaceId Id) override;
    void SetCaption(SurfaceId Id, const std::string& Caption) override;
    void ActivateSurface(SurfaceId Id) override;
    void ResizeSurface(SurfaceId Id, TSize Client, const TRect& Suggested) override;
    void Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area) override;
    TPoint ClientToScreen(SurfaceId Id, TPoint Point) override;
    void GrabInput(SurfaceId Id) override;
    void ReleaseInput(SurfaceId Id) override;
    std::optional<Event> NextEvent(std::optional<std::chrono::milliseconds> Timeout) override;
    std::chrono::steady_clock::time_point Now() const override { return FNow; }
    void SetClipboardText(const std::string& Text) override { Clipboard = Text; }
    std::optional<std::string> ClipboardText() override { return Clipboard; }
    void SetPrimaryText(const std::string& Text) override { Primary = Text; }
    std::optional<std::string> PrimaryText() override { return Primary; }
    void Beep() override { ++Beeps; }
    TSize ScreenSize() const override { return FScreen; }
    int PixelsPerInch() const override { return FPixelsPerInch; }

    // The user's side. Input goes to the surface with the focus, as it does on a screen, or to
    // the pop-up that holds the input.
    // Key is a virtual key code; Text what the key types, if anything.
    void PressKey(unsigned Key, unsigned Modifiers = 0, const std::string& Text = {});
    // One key press per character, as a keyboard types them.
    void Type(std::string_view Utf8);
    // Text committed by an input method, without a key.
    void Commit(const std::string& Utf8);
    // An input method's pre-edit, shown until a Commit or an empty one ends it.
    void Compose(const Composition& Preedit);
    void MouseDown(SurfaceId Id, int X, int Y, int Button = 1, int Clicks = 1, unsigned Modifiers = 0);
    void MouseMove(SurfaceId Id, int X, int Y, unsigned Modifiers = 0);
    void MouseUp(SurfaceId Id, int X, int Y, int Button = 1, unsigned Modifiers = 0);
    void Click(SurfaceId Id, int X, int Y, int Button = 1);
    void RequestClose(SurfaceId Id);
    void Resize(SurfaceId Id, int Width, int Height);
    // Lets Duration pass on the display's clock while the program waits.
    void Wait(std::chrono::milliseconds Duration);

    // Asked for the user's next move whenever the program waits with no input queued;
    // returns false when the user has nothing more to do.
    void SetUser(std::function<bool()> NextMove) { FUser = std::move(NextMove); }

    // The density new windows open at.
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    // The screen's density changes while windows are shown: each is told, as a real display
    // tells them.
    void ChangePixelsPerInch(int Value);
    SurfaceId Focused() const { return FFocused; }
    SurfaceId Grabbing() const { return FGrab; }
    const Surface* Find(SurfaceId Id) const;
    void ForgetPresentedAreas();
    // Visible surfaces, bottom to top.
    std::vector<SurfaceId> VisibleSurfaces() const;

    void SetTextInputCaret(SurfaceId, const TRect& Caret) override { TextInputCaret = Caret; }
    void SetInputMethodWanted(SurfaceId, bool On) override { InputMethodWanted = On; }
    void SetInputMethodName(SurfaceId, const std::string& Name) override { InputMethodName = Name; }

    std::string Clipboard;
    std::string Primary;
    int Beeps = 0;
    // What the program last told an input method: where the caret is, whether one is wanted
    // and which.
    TRect TextInputCaret;
    bool InputMethodWanted = false;
    std::string InputMethodName;

private:
    void Post(Event E);
    void Focus(SurfaceId Id);
    SurfaceId KeyboardTarget() const { return FGrab != NoSurface ? FGrab : FFocused; }
    // A pointer event; while a pop-up holds the input it goes there, in the pop-up's coordinates.
    void PostPointer(Event E);

    TSize FScreen;
    int FPixelsPerInch;
    std::map<SurfaceId, Surface> FSurfaces;
    std::vector<SurfaceId> FStack;
    SurfaceId FNextId = 1;
    SurfaceId FFocused = NoSurface;
    SurfaceId FGrab = NoSurface;
    std::deque<Event> FQueue;
    std::deque<std::chrono::milliseconds> FWaits;
    std::function<bool()> FUser;
    std::chrono::steady_clock::time_point FNow{};
};

} // namespace vcl
