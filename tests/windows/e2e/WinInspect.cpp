// Reads the program's windows as the system reports them, from inside the same Wine prefix:
//   wininspect await CAPTION STATE...   waits until a form window of that caption is in
//                                       every STATE: shown, hidden (or gone), enabled,
//                                       disabled, active, caption, dialogframe, sizeable,
//                                       systemmenu, minimizebox, maximizebox, or not-STATE
//   wininspect await-menu STATE...      the same for a pop-up menu (shown or hidden)
//   wininspect owner CAPTION            the caption of the window that owns it
//   wininspect clipboard                the clipboard's text
// await gives up after 30 seconds with exit code 1 and the list of windows it saw.
#include "backends/win32/Win32Api.h"

#include <chrono>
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

// Passing -1 counts the terminating null in both calls; pop_back then drops it, so the result's
// length is that of the text alone.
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

// Carries the class name into the EnumWindows callback and the matches out of it, through the
// LPARAM.
struct Search
{
    const wchar_t* Class;
    std::vector<HWND> Windows;
};

// The layer's windows of Class, shown or not.
std::vector<HWND> WindowsOf(const wchar_t* Class)
{
    Search Found{Class, {}};
    // EnumWindows returns only after the last callback, so handing it the address of a local is
    // enough.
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

// A hidden window and one that no longer exists both give null, which is how Has comes to treat
// them alike as "hidden".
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
    // Without a window every state but "hidden" is false, so "not-enabled" holds for a window that
    // is gone. "shown" and "hidden" must be answered before this line.
    if (!Window) return false;
    if (State == "enabled") return IsWindowEnabled(Window);
    if (State == "disabled") return !IsWindowEnabled(Window);
    if (State == "active") return GetForegroundWindow() == Window;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; testing for nonzero would also accept a
    // window with just a border.
    if (State == "caption") return (Style & WS_CAPTION) == WS_CAPTION;
    if (State == "dialogframe") return (ExStyle & WS_EX_DLGMODALFRAME) != 0;
    if (State == "sizeable") return (Style & WS_THICKFRAME) != 0;
    if (State == "systemmenu") return (Style & WS_SYSMENU) != 0;
    if (State == "minimizebox") return (Style & WS_MINIMIZEBOX) != 0;
    if (State == "maximizebox") return (Style & WS_MAXIMIZEBOX) != 0;
    std::fprintf(stderr, "wininspect: no state %s\n", State.c_str());
    std::exit(2);
}

// True only if all states hold at the same look at the window; with Count 0 it is true at once.
bool InEvery(HWND Window, int Count, char** States)
{
    for (int I = 0; I < Count; ++I) {
        const std::string State = States[I];
        const bool Negated = State.rfind("not-", 0) == 0;
        // A state fails when Has equals Negated. For "not-sizeable" on a sizeable window both are
        // true, so the answer is false; for plain "sizeable" on it, true against false passes.
        if (Has(Window, Negated ? State.substr(4) : State) == Negated) return false;
    }
    return true;
}

void ListWindows()
{
    // Hidden forms are listed too, so a timeout shows whether the window was missing or merely not
    // visible.
    for (HWND Window : FormWindows())
        std::printf("  \"%s\" %s %s\n", Narrow(CaptionOf(Window)).c_str(),
                    IsWindowVisible(Window) ? "shown" : "hidden",
                    IsWindowEnabled(Window) ? "enabled" : "disabled");
}

// Find gives the window awaited, or none.
template <class Finder> int Await(Finder Find, const std::string& What, int Count, char** States)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Find runs again on each round, since the window may appear, hide or be replaced by another
    // while waiting. The states are checked before the deadline, so a window already as asked
    // returns without sleeping.
    while (!InEvery(Find(), Count, States)) {
        if (std::chrono::steady_clock::now() > Deadline) {
            std::printf("wininspect: %s never was as asked; the form windows:\n", What.c_str());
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
    // With no owner GetWindow gives null, the caption is empty and an empty line is printed, still
    // with exit code 0. Exit code 1 means that no shown form has the caption.
    std::printf("%s\n", Narrow(CaptionOf(GetWindow(Window, GW_OWNER))).c_str());
    return 0;
}

int Clipboard()
{
    if (!OpenClipboard(nullptr)) return 1;
    // The clipboard keeps ownership of this handle: it is locked and unlocked but not freed, and
    // the text must be printed before CloseClipboard.
    const HANDLE Memory = GetClipboardData(CF_UNICODETEXT);
    const auto* Text = Memory ? static_cast<const wchar_t*>(GlobalLock(Memory)) : nullptr;
    if (Text) std::printf("%s\n", Narrow(Text).c_str());
    if (Text) GlobalUnlock(Memory);
    CloseClipboard();
    // Exit code 1 stands for a clipboard without text, as it does above for one that could not be
    // opened.
    return Text ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string Command = argc > 1 ? argv[1] : "";
    if (Command == "await" && argc >= 3) {
        const std::wstring Caption = Wide(argv[2]);
        // The states follow the program name, the command and the caption: "await Main shown
        // enabled" has argc 5, so Count is 2 and the list starts at argv[3].
        return Await([&] { return Shown(Caption); }, '"' + std::string(argv[2]) + '"', argc - 3, argv + 3);
    }
    // No caption here, so the states start one place earlier, at argv[2].
    if (Command == "await-menu") return Await(ShownMenu, "the pop-up menu", argc - 2, argv + 2);
    if (Command == "owner" && argc == 3) return Owner(Wide(argv[2]));
    if (Command == "clipboard" && argc == 2) return Clipboard();
    std::fprintf(
        stderr,
        "usage: wininspect await CAPTION STATE... | await-menu STATE... | owner CAPTION | clipboard\n");
    // 2 marks a request that was not understood, apart from the 1 of a request that found nothing
    // or timed out.
    return 2;
}
