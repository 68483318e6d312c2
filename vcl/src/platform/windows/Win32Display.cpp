/*
 * Runs the program's windows and its queue of events. Each surface is a system window filed in
 * FSurfaces under its id; WindowProcedure finds the display through a pointer kept in the window
 * and passes the messages to Handle. Events gather in FEvents and leave through NextEvent, which
 * pumps messages and waits by way of PumpNextEvent. Showing, hiding and destroying a surface
 * recompute which windows are enabled, so the Shown flag has to change before ApplyModality is
 * called.
 */
#include "platform/windows/Win32Display.h"

#include "platform/EventPump.h"
#include "platform/windows/Win32Dib.h"
#include "platform/windows/Win32Styles.h"
#include "platform/windows/Win32Text.h"
#include "vcl/System.h"

#include <algorithm>
#include <utility>

namespace vcl {
namespace {

constexpr wchar_t ApplicationClass[] = L"VclApplication";
constexpr wchar_t FormClass[] = L"VclForm";
constexpr wchar_t PopupClass[] = L"VclPopup";

// The display's pointer is the last argument of CreateWindowExW and is stored at WM_NCCREATE.
// Messages that come earlier, such as WM_GETMINMAXINFO, find no pointer and get the system's
// default answer.
LRESULT CALLBACK WindowProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (Message == WM_NCCREATE) {
        const auto* Create = reinterpret_cast<const CREATESTRUCTW*>(LParam);
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
    }
    auto* Owner = reinterpret_cast<Win32Display*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    return Owner ? Owner->Handle(Window, Message, WParam, LParam)
                 : DefWindowProcW(Window, Message, WParam, LParam);
}

void RegisterWindowClass(HINSTANCE Instance, const wchar_t* Name, UINT Style, HICON Icon)
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.style = Style;
    Class.lpfnWndProc = WindowProcedure;
    Class.hInstance = Instance;
    Class.hIcon = Icon;
    Class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    Class.lpszClassName = Name;
    if (!RegisterClassExW(&Class)) throw Exception("the window class cannot be registered");
}

// The application's title, as the layer gives it by default: the executable's name.
std::wstring ApplicationTitle()
{
    wchar_t Path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, Path, MAX_PATH);
    std::wstring Name(Path);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    Name = Name.substr(Name.find_last_of(L"\\/") + 1);
    return Name.substr(0, Name.find_last_of(L'.'));
}

// Per-monitor awareness (version 2): each window hears of its own monitor's density
// (WM_DPICHANGED) and the system scales none of them. Systems before Windows 10 1703 lack it,
// and the process is aware of the one system density instead.
void BecomeDensityAware()
{
    using Setter = BOOL(WINAPI*)(HANDLE);
    const HANDLE PerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    // Looked up at run time: a direct import would keep the program from starting where user32.dll
    // lacks the function.
    const auto Set = reinterpret_cast<Setter>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (!Set || !Set(PerMonitorAwareV2)) SetProcessDPIAware();
}

} // namespace

Win32Display::Win32Display() : FInstance(GetModuleHandleW(nullptr))
{
    // This must come before the first window is made, since the process's awareness cannot be
    // chosen freely after that.
    BecomeDensityAware();
    HICON Icon = LoadIconW(FInstance, L"MAINICON");
    RegisterWindowClass(FInstance, ApplicationClass, 0, Icon);
    // Only classes with CS_DBLCLKS receive the double-click messages that Handle turns into
    // presses with two clicks.
    RegisterWindowClass(FInstance, FormClass, CS_DBLCLKS, Icon);
    RegisterWindowClass(FInstance, PopupClass, CS_DBLCLKS | CS_DROPSHADOW, nullptr);
    // This window shares the window procedure but is never filed in FSurfaces, so Handle knows it
    // by comparing with FOwner.
    FOwner = CreateWindowExW(0, ApplicationClass, ApplicationTitle().c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr,
                             nullptr, FInstance, this);
    if (!FOwner) throw Exception("the application's window cannot be made");
}

Win32Display::~Win32Display()
{
    // The windows go before the icons they may still show. DestroyWindow sends messages at once,
    // and Handle can still serve them because the members are alive here.
    for (const auto& [Id, S] : FSurfaces) DestroyWindow(S.Window);
    DestroyWindow(FOwner);
    for (const auto& [Image, Icon] : FIcons)
        if (Icon) DestroyIcon(Icon);
}

// While CreateWindowExW runs, the surface's entry still holds a null window, so the new window's
// first messages give NoSurface and Handle leaves them to the system.
SurfaceId Win32Display::IdOf(HWND Window) const
{
    for (const auto& [Id, S] : FSurfaces)
        if (S.Window == Window) return Id;
    return NoSurface;
}

HWND Win32Display::WindowOf(SurfaceId Id) const
{
    const auto Found = FSurfaces.find(Id);
    return Found == FSurfaces.end() ? nullptr : Found->second.Window;
}

SurfaceId Win32Display::CreateSurface(const SurfaceSpec& Look)
{
    const WindowStyles Styles = StylesOf(Look);
    const RECT Outer = OuterRect(Look, Styles);
    const HWND Owner = Look.Owner != NoSurface ? WindowOf(Look.Owner) : FOwner;
    const SurfaceId Id = FNextId++;
    // The entry is filed without a window and taken out again if creation fails, so no half-made
    // surface stays behind. The id is used up either way.
    FSurfaces[Id] = Surface{nullptr, Look.Dialog, Look.Popup};
    const HWND Window =
        CreateWindowExW(Styles.ExStyle, Look.Popup ? PopupClass : FormClass, Utf16Of(Look.Caption).c_str(),
                        Styles.Style, Outer.left, Outer.top, Outer.right - Outer.left,
                        Outer.bottom - Outer.top, Owner, nullptr, FInstance, this);
    if (!Window) {
        FSurfaces.erase(Id);
        throw Exception("a window cannot be made");
    }
    FSurfaces[Id].Window = Window;
    ShowIcon(Window, Look.Icon);
    return Id;
}

void Win32Display::DestroySurface(SurfaceId Id)
{
    const auto Found = FSurfaces.find(Id);
    if (Found == FSurfaces.end()) return;
    if (FGrab == Id) ReleaseInput(Id);
    const HWND Window = Found->second.Window;
    // Marked as hidden first, so that ApplyModality no longer counts a dialog and enables the
    // other windows before this one goes.
    Found->second.Shown = false;
    ApplyModality();
    // Erased before DestroyWindow, so that the messages sent during destruction match no surface
    // and queue no events.
    FSurfaces.erase(Found);
    DestroyWindow(Window);
    // Events queued earlier are dropped too, or the loop would be handed the id of a surface that
    // is gone.
    std::erase_if(FEvents, [Id](const Event& E) { return E.Surface == Id; });
}

// The application's window is shown without a size: only its task-bar button shows.
void Win32Display::ShowOwnerWindow()
{
    if (IsWindowVisible(FOwner)) return;
    SetWindowPos(FOwner, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32Display::ShowSurface(SurfaceId Id)
{
    const auto Found = FSurfaces.find(Id);
    if (Found == FSurfaces.end()) return;
    Surface& S = Found->second;
    if (!S.Popup) ShowOwnerWindow();
    S.Shown = true;
    // The order grows with each showing, so a form shown again counts as the latest.
    S.ShownOrder = ++FShownCount;
    ApplyModality();
    // A pop-up is shown without activation, so the form beneath keeps the focus and its keys reach
    // the pop-up through FGrab.
    ShowWindow(S.Window, S.Popup ? SW_SHOWNOACTIVATE : SW_SHOW);
    if (!S.Popup) SetForegroundWindow(S.Window);
}

void Win32Display::HideSurface(SurfaceId Id)
{
    const auto Found = FSurfaces.find(Id);
    if (Found == FSurfaces.end()) return;
    if (FGrab == Id) ReleaseInput(Id);
    Found->second.Shown = false;
    // The windows a dialog disabled come back before it goes, so that the system activates
    // its owner rather than another program's window.
    ApplyModality();
    ShowWindow(Found->second.Window, SW_HIDE);
}

// While dialogs are shown, only the one shown last takes input (and the pop-ups over it).
void Win32Display::ApplyModality()
{
    // With a form, dialog A (order 2) and dialog B (order 3) shown, Modal is B, and the form and A
    // are disabled. When B is hidden, the next pass enables A and leaves the form disabled. With
    // no dialog shown, all forms are enabled; pop-ups are never touched.
    const Surface* Modal = nullptr;
    for (const auto& [Id, S] : FSurfaces)
        if (S.Shown && S.Dialog && (!Modal || S.ShownOrder > Modal->ShownOrder)) Modal = &S;
    for (const auto& [Id, S] : FSurfaces)
        if (!S.Popup) EnableWindow(S.Window, !Modal || Modal == &S);
}

// Disabled windows are passed over, so while a dialog is shown the result is that dialog and not a
// form it blocks.
HWND Win32Display::FrontWindow() const
{
    const Surface* Front = nullptr;
    for (const auto& [Id, S] : FSurfaces)
        if (S.Shown && !S.Popup && IsWindowEnabled(S.Window) && (!Front || S.ShownOrder > Front->ShownOrder))
            Front = &S;
    return Front ? Front->Window : nullptr;
}

void Win32Display::SetCaption(SurfaceId Id, const std::string& Caption)
{
    if (const HWND Window = WindowOf(Id)) SetWindowTextW(Window, Utf16Of(Caption).c_str());
}

void Win32Display::ActivateSurface(SurfaceId Id)
{
    const HWND Window = WindowOf(Id);
    if (!Window) return;
    // The system may refuse to change the foreground window; the two calls after it set activation
    // and focus within this thread.
    SetForegroundWindow(Window);
    SetActiveWindow(Window);
    SetFocus(Window);
}

// After a change of density the window takes the rectangle the system suggested; without
// one, it keeps its place and frames the new client area.
void Win32Display::ResizeSurface(SurfaceId Id, TSize Client, const TRect& Suggested)
{
    const HWND Window = WindowOf(Id);
    if (!Window) return;
    constexpr UINT Keep = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!Suggested.IsEmpty()) {
        SetWindowPos(Window, nullptr, Suggested.Left, Suggested.Top, Suggested.Width(), Suggested.Height(),
                     Keep);
        return;
    }
    RECT Outer{0, 0, Client.cx, Client.cy};
    // The frame is added around the client rectangle, so left and top turn negative. With borders
    // of 8 and 31 above, a client of 400 x 300 becomes (-8, -31, 408, 308), an outer size of 416 x
    // 339.
    AdjustWindowRectEx(&Outer, static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_EXSTYLE)));
    SetWindowPos(Window, nullptr, 0, 0, Outer.right - Outer.left, Outer.bottom - Outer.top,
                 Keep | SWP_NOMOVE);
}

void Win32Display::Present(SurfaceId Id, const PixelBuffer& Pixels, const TRect& Area)
{
    const HWND Window = WindowOf(Id);
    const TRect Clipped{std::max(Area.Left, 0), std::max(Area.Top, 0), std::min(Area.Right, Pixels.Width),
                        std::min(Area.Bottom, Pixels.Height)};
    if (!Window || Clipped.Width() <= 0 || Clipped.Height() <= 0) return;
    // The rows of Area, as a top-down DIB of the buffer's width.
    BITMAPINFO Info = TopDownDib(Pixels.Width, Clipped.Height());
    const HDC Context = GetDC(Window);
    // The pixel pointer already starts at row Clipped.Top, so the source y is 0 while the source x
    // stays Clipped.Left. For rows 10 to 30 the call gets Row(10) and 20 scan lines.
    SetDIBitsToDevice(Context, Clipped.Left, Clipped.Top, static_cast<DWORD>(Clipped.Width()),
                      static_cast<DWORD>(Clipped.Height()), Clipped.Left, 0, 0,
                      static_cast<UINT>(Clipped.Height()), Pixels.Row(Clipped.Top), &Info, DIB_RGB_COLORS);
    ReleaseDC(Window, Context);
}

TPoint Win32Display::ClientToScreen(SurfaceId Id, TPoint Point)
{
    // For an unknown surface the point comes back unchanged.
    POINT P{Point.X, Point.Y};
    if (const HWND Window = WindowOf(Id)) ::ClientToScreen(Window, &P);
    return {P.x, P.y};
}

void Win32Display::GrabInput(SurfaceId Id)
{
    const HWND Window = WindowOf(Id);
    if (!Window) return;
    // Set before SetCapture, which at once sends WM_CAPTURECHANGED to the window losing the
    // pointer. When the grab moves from one pop-up to another, the first no longer matches FGrab
    // and gets no Close event.
    FGrab = Id;
    SetCapture(Window);
}

void Win32Display::ReleaseInput(SurfaceId Id)
{
    if (FGrab != Id) return;
    // Cleared before ReleaseCapture for the same reason: with FGrab still set, Handle would take
    // the release for a loss and queue a Close.
    FGrab = NoSurface;
    if (GetCapture() == WindowOf(Id)) ReleaseCapture();
}

void Win32Display::Push(Event E)
{
    FEvents.push_back(std::move(E));
}

void Win32Display::PumpMessages()
{
    MSG Message;
    while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        // This queues the key's WM_CHAR before the key message is dispatched, which is what lets
        // KeyEvent collect the characters while handling the key.
        TranslateMessage(&Message);
        DispatchMessageW(&Message);
    }
}

std::optional<Event> Win32Display::NextEvent(std::optional<std::chrono::milliseconds> Timeout)
{
    return PumpNextEvent(
        FEvents, Timeout,
        {
            .ReadPending = [this] { PumpMessages(); },
            .WaitUntil =
                [this](std::optional<PumpClock::time_point> Wake) {
                    // A client's call served by the messages just read has queued work
                    // for the loop, as a watched descriptor's would.
                    if (std::exchange(FWoken, false)) return WaitOutcome{.WatchesServed = true};
                    DWORD Wait = INFINITE;
                    if (Wake) {
                        // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would
                        // give 0 and spin until the time came.
                        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(*Wake - Now());
                        if (Left.count() <= 0) return WaitOutcome{};
                        Wait = static_cast<DWORD>(Left.count());
                    }
                    // Woken by a message or by the time-out: either way the
                    // queue is read again.
                    MsgWaitForMultipleObjectsEx(0, nullptr, Wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
                    return WaitOutcome{.Input = true};
                },
        });
}

std::chrono::steady_clock::time_point Win32Display::Now() const
{
    return std::chrono::steady_clock::now();
}

void Win32Display::Beep()
{
    MessageBeep(MB_OK);
}

TSize Win32Display::ScreenSize() const
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int Win32Display::PixelsPerInch() const
{
    // The density from the latest WM_DPICHANGED wins; until one arrives the screen's own is asked
    // for, with 96 as the fallback.
    if (FDensity > 0) return FDensity;
    const HDC Screen = GetDC(nullptr);
    const int Density = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    return Density > 0 ? Density : 96;
}

} // namespace vcl
