/*
 * Wraps the Win32 calls behind plain pointers and rectangles, so that callers handle no system
 * types.
 */
#include "SystemMessages.h"

#include "platform/windows/Win32Display.h"

#include <string>

namespace test {

std::unique_ptr<vcl::Display> MakeWindowsDisplay()
{
    return std::make_unique<vcl::Win32Display>();
}

void* WindowCaptioned(const wchar_t* Caption)
{
    struct Search
    {
        const wchar_t* Caption;
        HWND Found;
    } Wanted{Caption, nullptr};
    // The enumeration ends before this call returns, so the callback may write to Wanted on the
    // stack.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Data) -> BOOL {
            auto* S = reinterpret_cast<Search*>(Data);
            // Holds 63 characters and the terminator; a longer caption is cut and so matches no
            // window.
            wchar_t Text[64] = {};
            GetWindowTextW(Window, Text, 64);
            if (std::wstring(Text) != S->Caption) return TRUE;
            S->Found = Window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&Wanted));
    return Wanted.Found;
}

void SendDensityChange(void* Window, int Dpi, const ScreenRect& Suggested)
{
    RECT R{Suggested.Left, Suggested.Top, Suggested.Right, Suggested.Bottom};
    const auto Density = static_cast<WORD>(Dpi);
    // Sent rather than posted: R must live until the window has handled the message. Both words
    // carry the same density, one for each axis.
    SendMessageW(static_cast<HWND>(Window), WM_DPICHANGED, MAKEWPARAM(Density, Density),
                 reinterpret_cast<LPARAM>(&R));
}

ScreenRect WindowRectangle(void* Window)
{
    RECT R{};
    GetWindowRect(static_cast<HWND>(Window), &R);
    return {R.left, R.top, R.right, R.bottom};
}

} // namespace test
