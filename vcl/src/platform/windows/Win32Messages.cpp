// What the system's messages to the surfaces' windows mean to the layer. Keys are the
// layer's business (dialog keys, mnemonics, the context menu's F10): the system sees only
// Alt+F4 and Alt+Space, so that it never enters its menu mode on Alt or F10.
#include "platform/windows/Win32Display.h"
#include "platform/windows/Win32Text.h"

namespace vcl {
namespace {

// GetKeyState is negative while a key is down, and tells the state as of the message being handled
// rather than of this instant.
unsigned CurrentModifiers()
{
    unsigned Modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0) Modifiers |= ModShift;
    if (GetKeyState(VK_CONTROL) < 0) Modifiers |= ModCtrl;
    if (GetKeyState(VK_MENU) < 0) Modifiers |= ModAlt;
    return Modifiers;
}

// Client coordinates are signed, as a captured pointer can be left of or above the window: a low
// word of 0xFFF6 is -10, not 65526.
int SignedLow(LPARAM Value)
{
    return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(Value)));
}
int SignedHigh(LPARAM Value)
{
    return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(Value)));
}

// The characters TranslateMessage queued for the key just pressed; control characters are
// keys the layer reads from the key code.
std::string TypedCharacters(HWND Window)
{
    // Removing the messages keeps Handle from seeing them again and queuing a second Text event.
    // Only WM_CHAR is taken, so WM_SYSCHAR from an Alt combination stays in the queue. The units
    // are joined before conversion, which keeps surrogate pairs whole.
    std::wstring Typed;
    MSG Char;
    while (PeekMessageW(&Char, Window, WM_CHAR, WM_CHAR, PM_REMOVE))
        if (Char.wParam >= 0x20 && Char.wParam != 0x7F) Typed.push_back(static_cast<wchar_t>(Char.wParam));
    return Utf8Of(Typed);
}

bool SystemKey(WPARAM Key)
{
    return Key == VK_F4;
}

} // namespace

// During a grab the keys go to the grabbing surface, although the system sends them to the window
// that has the focus.
Event Win32Display::KeyEvent(SurfaceId Id, HWND Window, WPARAM Key)
{
    Event E{.Type = Event::Kind::Key, .Surface = FGrab != NoSurface ? FGrab : Id};
    E.Key = static_cast<unsigned>(Key);
    E.Modifiers = CurrentModifiers();
    E.Text = TypedCharacters(Window);
    return E;
}

Event Win32Display::MouseEvent(SurfaceId Id, Event::Kind Type, int Button, int Clicks, WPARAM WParam,
                               LPARAM LParam)
{
    Event E{.Type = Type, .Surface = Id};
    E.X = SignedLow(LParam);
    E.Y = SignedHigh(LParam);
    E.Button = Button;
    E.Clicks = Clicks;
    // Shift and Ctrl come with the message itself; WParam has no flag for Alt, so its key state is
    // asked for.
    if (WParam & MK_SHIFT) E.Modifiers |= ModShift;
    if (WParam & MK_CONTROL) E.Modifiers |= ModCtrl;
    if (GetKeyState(VK_MENU) < 0) E.Modifiers |= ModAlt;
    return E;
}

LRESULT Win32Display::Handle(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    // Ids only grow and the map is ordered by them, so begin() is the oldest surface left.
    // Returning 0 keeps the system from destroying the application's window.
    if (Window == FOwner && Message == WM_CLOSE) {
        // Closing the task-bar button closes the first form, the main window.
        if (!FSurfaces.empty()) Push({.Type = Event::Kind::Close, .Surface = FSurfaces.begin()->first});
        return 0;
    }
    if (Window == FOwner && Message == WM_SETFOCUS) {
        // The application's window passes the focus on to the form in front.
        if (const HWND Front = FrontWindow()) SetActiveWindow(Front);
        return 0;
    }
    const SurfaceId Id = IdOf(Window);
    if (Id == NoSurface) return DefWindowProcW(Window, Message, WParam, LParam);
    // True while no surface holds a grab. Only then do the buttons take and release the capture; a
    // grabbing pop-up must keep it beyond a single click.
    const bool Pressed = FGrab == NoSurface;
    switch (Message) {
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        // BeginPaint marks the area as painted; without it the system would keep sending WM_PAINT.
        // The pixels come later, through Present.
        BeginPaint(Window, &Paint);
        EndPaint(Window, &Paint);
        const RECT& R = Paint.rcPaint;
        if (R.right > R.left && R.bottom > R.top)
            Push({.Type = Event::Kind::Expose, .Surface = Id, .Area = {R.left, R.top, R.right, R.bottom}});
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero says the background is dealt with, so the system does not fill it before the
        // pixels arrive.
        return 1;
    case WM_SIZE:
        // A minimized window reports a size of 0 x 0, which is not passed on as a resize.
        if (WParam != SIZE_MINIMIZED)
            Push({.Type = Event::Kind::Resize,
                  .Surface = Id,
                  .Width = LOWORD(LParam),
                  .Height = HIWORD(LParam)});
        return 0;
    // The default answer would destroy the window; here it stays until DestroySurface is called.
    case WM_CLOSE:
        Push({.Type = Event::Kind::Close, .Surface = Id});
        return 0;
    case WM_DPICHANGED: {
        const RECT& Suggested = *reinterpret_cast<const RECT*>(LParam);
        // Kept for PixelsPerInch as well: 144, for instance, means a scale of 150 percent.
        FDensity = HIWORD(WParam);
        Push({.Type = Event::Kind::Density,
              .Surface = Id,
              .PixelsPerInch = FDensity,
              .Area = {Suggested.left, Suggested.top, Suggested.right, Suggested.bottom}});
        return 0;
    }
    case WM_SETFOCUS:
        Push({.Type = Event::Kind::FocusIn, .Surface = Id});
        return 0;
    case WM_KILLFOCUS:
        Push({.Type = Event::Kind::FocusOut, .Surface = Id});
        return 0;
    case WM_MOUSEACTIVATE:
        return FSurfaces[Id].Popup ? MA_NOACTIVATE : DefWindowProcW(Window, Message, WParam, LParam);
    case WM_KEYDOWN:
        Push(KeyEvent(Id, Window, WParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (SystemKey(WParam)) return DefWindowProcW(Window, Message, WParam, LParam);
        Push(KeyEvent(Id, Window, WParam));
        return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
        return 0;
    case WM_SYSCHAR:
        // Alt+Space is let through to open the system menu; other Alt characters end here, as the
        // default answer would look for a menu mnemonic and beep.
        return WParam == L' ' ? DefWindowProcW(Window, Message, WParam, LParam) : 0;
    // The characters of ordinary key presses do not get here, since KeyEvent has already taken
    // them from the queue.
    case WM_CHAR:
        // Characters without a key of their own, as typing tools send them.
        if (WParam >= 0x20 && WParam != 0x7F)
            Push({.Type = Event::Kind::Text,
                  .Surface = FGrab != NoSurface ? FGrab : Id,
                  .Text = Utf8Of(std::wstring(1, static_cast<wchar_t>(WParam)))});
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        const bool Double =
            Message == WM_LBUTTONDBLCLK || Message == WM_MBUTTONDBLCLK || Message == WM_RBUTTONDBLCLK;
        // The message numbers run left (0x201 to 0x203), right (0x204 to 0x206), middle (0x207 to
        // 0x209). So 0x203 gives 1, 0x207 gives 2, and 0x206 fits neither test and gives 3.
        const int Button = Message <= WM_LBUTTONDBLCLK ? 1 : Message >= WM_MBUTTONDOWN ? 2 : 3;
        // With the capture, moves and the release still arrive when the pointer leaves the window
        // during a drag.
        if (Pressed) SetCapture(Window);
        Push(MouseEvent(Id, Event::Kind::MouseDown, Button, Double ? 2 : 1, WParam, LParam));
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
        const int Button = Message == WM_LBUTTONUP ? 1 : Message == WM_MBUTTONUP ? 2 : 3;
        if (Pressed && GetCapture() == Window) ReleaseCapture();
        Push(MouseEvent(Id, Event::Kind::MouseUp, Button, 1, WParam, LParam));
        return 0;
    }
    case WM_MOUSEMOVE:
        Push(MouseEvent(Id, Event::Kind::MouseMove, 0, 1, WParam, LParam));
        return 0;
    // LParam names the window gaining the capture. ReleaseInput clears FGrab beforehand, so a
    // release the layer asked for queues no Close.
    case WM_CAPTURECHANGED:
        // The system took the pop-up's hold on the pointer away.
        if (FGrab == Id && reinterpret_cast<HWND>(LParam) != Window) {
            FGrab = NoSurface;
            Push({.Type = Event::Kind::Close, .Surface = Id});
        }
        return 0;
    case WM_GETOBJECT:
        // An answer of 0, or no server at all, leaves the request to the system.
        if (const LRESULT Object = FObjectServer ? FObjectServer(Window, WParam, LParam) : 0) return Object;
        return DefWindowProcW(Window, Message, WParam, LParam);
    case WM_IME_SETCONTEXT:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_CHAR:
        return HandleInputMethod(Id, Window, Message, WParam, LParam);
    default:
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
}

} // namespace vcl
