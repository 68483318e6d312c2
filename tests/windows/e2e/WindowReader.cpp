// Reads the program's windows as the system reports them, from inside the same Wine prefix:
//   winreader await CAPTION STATE...   waits until a form window of that caption is in
//                                       every STATE: shown, hidden (or gone), enabled,
//                                       disabled, active, caption, dialogframe, sizeable,
//                                       systemmenu, minimizebox, maximizebox, or not-STATE
//   winreader await-menu STATE...      the same for a pop-up menu (shown or hidden)
//   winreader owner CAPTION            the caption of the window that owns it
//   winreader clipboard                the clipboard's text
//   winreader pixels CAPTION FILE      the client area of the shown form window of that
//                                       caption, once it has drawn and holds still, written
//                                       as 32-bit pixels to FILE
// await gives up after 30 seconds with exit code 1 and the list of windows it saw.
#include "platform/windows/Win32Api.h"
#include "platform/windows/Win32Dib.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Found
{
    std::wstring Caption;
    HWND Window = nullptr;
};

std::wstring Wide(const char* Text)
{
    std::wstring Out(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, Text, -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text, -1, Out.data(), static_cast<int>(Out.size()));
    Out.pop_back();
    return Out;
}

std::string Narrow(const std::wstring& Text)
{
    std::string Out(static_cast<std::size_t>(
                        WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, Out.data(), static_cast<int>(Out.size()), nullptr,
                        nullptr);
    Out.pop_back();
    return Out;
}

std::wstring CaptionOf(HWND Window)
{
    wchar_t Text[256] = {};
    GetWindowTextW(Window, Text, 256);
    return Text;
}

constexpr const wchar_t* FormClass = L"VclForm";
constexpr const wchar_t* PopupClass = L"VclPopup";

struct Search
{
    const wchar_t* Class;
    std::vector<HWND> Windows;
};

// The layer's windows of Class, shown or not.
std::vector<HWND> WindowsOf(const wchar_t* Class)
{
    Search Found{Class, {}};
    EnumWindows(
        [](HWND Window, LPARAM Into) -> BOOL {
            auto& S = *reinterpret_cast<Search*>(Into);
            wchar_t Name[64] = {};
            GetClassNameW(Window, Name, 64);
            if (std::wcscmp(Name, S.Class) == 0) S.Windows.push_back(Window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Found));
    return Found.Windows;
}

std::vector<HWND> FormWindows()
{
    return WindowsOf(FormClass);
}

HWND Shown(const std::wstring& Caption)
{
    for (HWND Window : FormWindows())
        if (IsWindowVisible(Window) && CaptionOf(Window) == Caption) return Window;
    return nullptr;
}

HWND ShownMenu()
{
    for (HWND Window : WindowsOf(PopupClass))
        if (IsWindowVisible(Window)) return Window;
    return nullptr;
}

bool Has(HWND Window, const std::string& State)
{
    const LONG_PTR Style = GetWindowLongPtrW(Window, GWL_STYLE);
    const LONG_PTR ExStyle = GetWindowLongPtrW(Window, GWL_EXSTYLE);
    if (State == "shown") return Window != nullptr;
    if (State == "hidden") return Window == nullptr;
    if (!Window) return false;
    if (State == "enabled") return IsWindowEnabled(Window);
    if (State == "disabled") return !IsWindowEnabled(Window);
    if (State == "active") return GetForegroundWindow() == Window;
    if (State == "caption") return (Style & WS_CAPTION) == WS_CAPTION;
    if (State == "dialogframe") return (ExStyle & WS_EX_DLGMODALFRAME) != 0;
    if (State == "sizeable") return (Style & WS_THICKFRAME) != 0;
    if (State == "systemmenu") return (Style & WS_SYSMENU) != 0;
    if (State == "minimizebox") return (Style & WS_MINIMIZEBOX) != 0;
    if (State == "maximizebox") return (Style & WS_MAXIMIZEBOX) != 0;
    std::fprintf(stderr, "winreader: no state %s\n", State.c_str());
    std::exit(2);
}

bool InEvery(HWND Window, int Count, char** States)
{
    for (int I = 0; I < Count; ++I) {
        const std::string State = States[I];
        const bool Negated = State.rfind("not-", 0) == 0;
        if (Has(Window, Negated ? State.substr(4) : State) == Negated) return false;
    }
    return true;
}

void ListWindows()
{
    for (HWND Window : FormWindows())
        std::printf("  \"%s\" %s %s\n", Narrow(CaptionOf(Window)).c_str(),
                    IsWindowVisible(Window) ? "shown" : "hidden",
                    IsWindowEnabled(Window) ? "enabled" : "disabled");
}

// Find gives the window awaited, or none.
template <class Finder> int Await(Finder Find, const std::string& What, int Count, char** States)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!InEvery(Find(), Count, States)) {
        if (std::chrono::steady_clock::now() > Deadline) {
            std::printf("winreader: %s never was as asked; the form windows:\n", What.c_str());
            ListWindows();
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

int Owner(const std::wstring& Caption)
{
    const HWND Window = Shown(Caption);
    if (!Window) return 1;
    std::printf("%s\n", Narrow(CaptionOf(GetWindow(Window, GW_OWNER))).c_str());
    return 0;
}

int Clipboard()
{
    if (!OpenClipboard(nullptr)) return 1;
    const HANDLE Memory = GetClipboardData(CF_UNICODETEXT);
    const auto* Text = Memory ? static_cast<const wchar_t*>(GlobalLock(Memory)) : nullptr;
    if (Text) std::printf("%s\n", Narrow(Text).c_str());
    if (Text) GlobalUnlock(Memory);
    CloseClipboard();
    return Text ? 0 : 1;
}

// The client area's pixels as the screen shows them.
std::vector<std::uint32_t> ClientPixels(HWND Window)
{
    RECT Client{};
    GetClientRect(Window, &Client);
    const int Width = Client.right, Height = Client.bottom;
    std::vector<std::uint32_t> Pixels(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
    if (Pixels.empty()) return Pixels;
    const HDC Screen = GetDC(Window);
    const HDC Memory = CreateCompatibleDC(Screen);
    const HBITMAP Bitmap = CreateCompatibleBitmap(Screen, Width, Height);
    const HGDIOBJ Old = SelectObject(Memory, Bitmap);
    BitBlt(Memory, 0, 0, Width, Height, Screen, 0, 0, SRCCOPY);
    SelectObject(Memory, Old);
    BITMAPINFO Info = vcl::TopDownDib(Width, Height);
    GetDIBits(Memory, Bitmap, 0, static_cast<UINT>(Height), Pixels.data(), &Info, DIB_RGB_COLORS);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    ReleaseDC(Window, Screen);
    for (std::uint32_t& Pixel : Pixels) Pixel &= 0xFFFFFF;
    return Pixels;
}

bool Drawn(const std::vector<std::uint32_t>& Pixels)
{
    return !Pixels.empty() &&
           std::any_of(Pixels.begin(), Pixels.end(), [&](std::uint32_t P) { return P != Pixels[0]; });
}

int SavePixels(const std::wstring& Caption, const char* Path)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<std::uint32_t> Last;
    for (;;) {
        const HWND Window = Shown(Caption);
        std::vector<std::uint32_t> Now = Window ? ClientPixels(Window) : std::vector<std::uint32_t>{};
        if (Drawn(Now) && Now == Last) {
            FILE* Out = std::fopen(Path, "wb");
            if (!Out) return 1;
            std::fwrite(Now.data(), sizeof Now[0], Now.size(), Out);
            return std::fclose(Out) == 0 ? 0 : 1;
        }
        if (std::chrono::steady_clock::now() > Deadline) return 1;
        Last = std::move(Now);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string Command = argc > 1 ? argv[1] : "";
    if (Command == "await" && argc >= 3) {
        const std::wstring Caption = Wide(argv[2]);
        return Await([&] { return Shown(Caption); }, '"' + std::string(argv[2]) + '"', argc - 3, argv + 3);
    }
    if (Command == "await-menu") return Await(ShownMenu, "the pop-up menu", argc - 2, argv + 2);
    if (Command == "owner" && argc == 3) return Owner(Wide(argv[2]));
    if (Command == "clipboard" && argc == 2) return Clipboard();
    if (Command == "pixels" && argc == 4) return SavePixels(Wide(argv[2]), argv[3]);
    std::fprintf(
        stderr, "usage: winreader await CAPTION STATE... | await-menu STATE... | owner CAPTION | clipboard | "
                "pixels CAPTION FILE\n");
    return 2;
}
