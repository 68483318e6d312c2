// Reads the program's windows as the system reports them, from inside the same Wine prefix,
// answering one request a line on standard input with one line on standard output:
//   windows              the shown form windows: a count, then a line for each, "W H E CAPTION"
//                        (the client area's size; E is 1 when the window takes input)
//   active               the caption of the foreground window, or nothing
//   origin CAPTION       where the window's client area starts on the screen, "X Y"
//   says CAPTION KIND TEXT  "yes" once the shown message box (KIND information or error) is,
//                        pixel for pixel, the in-memory display's rendering of a box with TEXT
//                        (this build's GDI text, as the program's); "no" after 30 seconds
//   clipboard            "=" and the clipboard's text, or "none"
//   styles CAPTION       the styles the window has: caption dialogframe sizeable systemmenu
//                        minimizebox maximizebox
//   owner CAPTION        the caption of the window that owns it
//   close CAPTION        posts the window what its close box, Alt+F4 and the task bar's Close
//                        send it (WM_SYSCOMMAND, SC_CLOSE); "ok"
//   menu                 "shown" while a pop-up menu is, else "hidden"
// A window that is not shown answers "none".
#include "ExpectedBox.h"
#include "platform/windows/Win32Api.h"
#include "platform/windows/Win32Dib.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <sstream>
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

// The box's client area, once it equals the rendering, within 30 seconds; a box going away
// may still be shown while the next one comes.
bool Says(const std::wstring& Caption, vcl::MessageKind Kind, const std::string& Text)
{
    const vcl::PixelBuffer Expected = e2e::RenderMessageBox(Text, Kind);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        const HWND Box = Shown(Caption);
        RECT Client{};
        if (Box && GetClientRect(Box, &Client) && Client.right == Expected.Width &&
            Client.bottom == Expected.Height && ClientPixels(Box) == Expected.Pixels)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < Deadline);
    return false;
}

std::string ListWindows()
{
    std::ostringstream Out;
    int Count = 0;
    std::ostringstream Lines;
    for (HWND Window : FormWindows()) {
        if (!IsWindowVisible(Window)) continue;
        RECT Client{};
        GetClientRect(Window, &Client);
        Lines << '\n'
              << Client.right << ' ' << Client.bottom << ' ' << (IsWindowEnabled(Window) ? 1 : 0) << ' '
              << Narrow(CaptionOf(Window));
        ++Count;
    }
    Out << Count << Lines.str();
    return Out.str();
}

std::string Styles(HWND Window)
{
    const LONG_PTR Style = GetWindowLongPtrW(Window, GWL_STYLE);
    const LONG_PTR ExStyle = GetWindowLongPtrW(Window, GWL_EXSTYLE);
    const std::pair<bool, const char*> Named[] = {{(Style & WS_CAPTION) == WS_CAPTION, "caption"},
                                                  {(ExStyle & WS_EX_DLGMODALFRAME) != 0, "dialogframe"},
                                                  {(Style & WS_THICKFRAME) != 0, "sizeable"},
                                                  {(Style & WS_SYSMENU) != 0, "systemmenu"},
                                                  {(Style & WS_MINIMIZEBOX) != 0, "minimizebox"},
                                                  {(Style & WS_MAXIMIZEBOX) != 0, "maximizebox"}};
    std::string Out;
    for (const auto& [Has, Name] : Named)
        if (Has) Out += (Out.empty() ? "" : " ") + std::string(Name);
    return Out;
}

std::string Clipboard()
{
    if (!OpenClipboard(nullptr)) return "none";
    const HANDLE Memory = GetClipboardData(CF_UNICODETEXT);
    const auto* Text = Memory ? static_cast<const wchar_t*>(GlobalLock(Memory)) : nullptr;
    const std::string Answer = Text ? "=" + Narrow(Text) : "none";
    if (Text) GlobalUnlock(Memory);
    CloseClipboard();
    return Answer;
}

std::string ForegroundCaption()
{
    const HWND Window = GetForegroundWindow();
    return Window ? Narrow(CaptionOf(Window)) : std::string();
}

// The answer to a request about the shown window of that caption.
std::string AboutWindow(const std::string& Request, HWND Window)
{
    if (!Window) return "none";
    if (Request == "styles") return Styles(Window);
    if (Request == "owner") return Narrow(CaptionOf(GetWindow(Window, GW_OWNER)));
    if (Request == "close") return PostMessageW(Window, WM_SYSCOMMAND, SC_CLOSE, 0) ? "ok" : "not posted";
    POINT Origin{0, 0};
    ClientToScreen(Window, &Origin);
    return std::to_string(Origin.x) + " " + std::to_string(Origin.y);
}

std::string Answer(const std::string& Line)
{
    std::istringstream In(Line);
    std::string Request, Rest;
    In >> Request;
    std::getline(In >> std::ws, Rest);
    if (Request == "windows") return ListWindows();
    if (Request == "active") return ForegroundCaption();
    if (Request == "clipboard") return Clipboard();
    if (Request == "menu") return ShownMenu() ? "shown" : "hidden";
    if (Request == "styles" || Request == "owner" || Request == "origin" || Request == "close")
        return AboutWindow(Request, Shown(Wide(Rest.c_str())));
    if (Request == "says") {
        std::istringstream Words(Rest);
        std::string Caption, Kind, Text;
        Words >> Caption >> Kind;
        std::getline(Words >> std::ws, Text);
        return Says(Wide(Caption.c_str()),
                    Kind == "error" ? vcl::MessageKind::Error : vcl::MessageKind::Information, Text)
                   ? "yes"
                   : "no";
    }
    return "unknown request " + Request;
}

} // namespace

int main()
{
    // Lines end in a bare newline: the reader is read on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    for (std::string Line; std::getline(std::cin, Line);) {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        std::cout << Answer(Line) << std::endl;
    }
    return 0;
}
