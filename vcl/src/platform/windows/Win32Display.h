// The real display on Windows: one window per surface, all owned by the application's own
// window, which carries the program's title and its button on the task bar. Dialogs are
// modal by disabling every other window of the program while they are shown. Pixels go to
// the screen with SetDIBitsToDevice; keys come as virtual key codes, which are the layer's
// own, with the characters TranslateMessage makes of them.
// What it supports and lacks: docs/displays.md.
#pragma once

#include "platform/Display.h"
#include "platform/DisplayClipboard.h"
#include "platform/DisplayTextInput.h"
#include "platform/windows/Win32Api.h"

#include <deque>
#include <functional>
#include <map>

namespace vcl {

class Win32Display final : public Display, public DisplayClipboard, public DisplayTextInput
{
public:
    Win32Display();
    ~Win32Display() override;
    Win32Display(const Win32Display&) = delete;
    Win32Display& operator=(const Win32Display&) = delete;

    SurfaceId CreateSurface(const SurfaceSpec& Look) override;
    void DestroySurface(SurfaceId Surface) override;
    void ShowSurface(SurfaceId Surface) override;
    void HideSurface(SurfaceId Surface) override;
    void SetCaption(SurfaceId Surface, const std::string& Caption) override;
    void ActivateSurface(SurfaceId Surface) override;
    void ResizeSurface(SurfaceId Surface, TSize Client, const TRect& Suggested) override;
    void Present(SurfaceId Surface, const PixelBuffer& Pixels, const TRect& Area) override;
    TPoint ClientToScreen(SurfaceId Surface, TPoint Point) override;
    void GrabInput(SurfaceId Surface) override;
    void ReleaseInput(SurfaceId Surface) override;

    std::optional<Event> NextEvent(std::optional<std::chrono::milliseconds> Timeout) override;
    std::chrono::steady_clock::time_point Now() const override;

    void SetClipboardText(const std::string& Text) override;
    std::optional<std::string> ClipboardText() override;
    void Beep() override;

    void SetTextInputCaret(SurfaceId Surface, const TRect& Caret) override;
    void EndTextInput(SurfaceId Surface) override;
    void SetInputMethodWanted(SurfaceId Surface, bool On) override;
    void SetInputMethodName(SurfaceId Surface, const std::string& Name) override;

    TSize ScreenSize() const override;
    int PixelsPerInch() const override;

    // The window procedure's part: what a message to one of the surfaces' windows means.
    LRESULT Handle(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

    // What answers WM_GETOBJECT for a surface's window (0: the system's own answer).
    using ObjectServer = std::function<LRESULT(HWND Window, WPARAM WParam, LPARAM LParam)>;
    void ServeObjects(ObjectServer Server) { FObjectServer = std::move(Server); }
    // NextEvent returns, without an event, once the messages it is dispatching are done, so
    // that the loop runs what they queued (a client's call through COM).
    void Wake() { FWoken = true; }
    HWND WindowOf(SurfaceId Id) const;

private:
    struct Surface
    {
        HWND Window = nullptr;
        bool Dialog = false;
        bool Popup = false;
        bool Shown = false;
        std::size_t ShownOrder = 0;
    };

    SurfaceId IdOf(HWND Window) const;
    void Push(Event E);
    void PumpMessages();
    void ApplyModality();
    // The shown form that takes input and was shown last, or nullptr.
    HWND FrontWindow() const;
    void ShowOwnerWindow();
    // The key event WM_KEYDOWN or WM_SYSKEYDOWN makes, with the characters that
    // TranslateMessage has queued behind it.
    Event KeyEvent(SurfaceId Id, HWND Window, WPARAM Key);
    Event MouseEvent(SurfaceId Id, Event::Kind Type, int Button, int Clicks, WPARAM WParam, LPARAM LParam);
    LRESULT HandleInputMethod(SurfaceId Id, HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
    void PlaceSystemCaret(HWND Window, const TRect& Caret);
    HICON IconOf(const IconImage& Image);
    void ShowIcon(HWND Window, const IconImage* Image);

    HINSTANCE FInstance = nullptr;
    HWND FOwner = nullptr; // the application's window
    std::map<SurfaceId, Surface> FSurfaces;
    SurfaceId FNextId = 1;
    std::size_t FShownCount = 0;
    SurfaceId FGrab = NoSurface;
    std::deque<Event> FEvents;
    bool FInputMethodWanted = false;
    BOOL FUserOpen = FALSE;
    std::string FWantedName;
    HKL FUserLayout = nullptr;   // the layout the user had before a named input method came
    HWND FCaretWindow = nullptr; // where the system caret is
    std::map<const IconImage*, HICON> FIcons;
    ObjectServer FObjectServer;
    bool FWoken = false;
    int FDensity = 0; // the density a window was moved to last; 0: the system's
};

} // namespace vcl
