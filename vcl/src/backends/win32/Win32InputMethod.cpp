// The input method (IMM32): the system's composition window stands at the caret, and what it
// commits arrives as typed text.
#include "backends/win32/Win32Display.h"
#include "backends/win32/Win32Text.h"

#include <imm.h>

namespace vcl {
namespace {

std::string ResultString(HIMC Context)
{
    const LONG Bytes = ImmGetCompositionStringW(Context, GCS_RESULTSTR, nullptr, 0);
    if (Bytes <= 0) return {};
    std::wstring Result(static_cast<std::size_t>(Bytes) / sizeof(wchar_t), L'\0');
    ImmGetCompositionStringW(Context, GCS_RESULTSTR, Result.data(), static_cast<DWORD>(Bytes));
    return Utf8Of(Result);
}

} // namespace

LRESULT Win32Display::HandleInputMethod(SurfaceId Id, HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (Message == WM_IME_CHAR) return 0; // the result string came with WM_IME_COMPOSITION
    if (Message == WM_IME_COMPOSITION && (LParam & GCS_RESULTSTR)) {
        if (const HIMC Context = ImmGetContext(Window)) {
            std::string Result = ResultString(Context);
            ImmReleaseContext(Window, Context);
            if (!Result.empty()) Push({.Type = Event::Kind::Text, .Surface = Id, .Text = std::move(Result)});
        }
        LParam &= ~static_cast<LPARAM>(GCS_RESULTSTR);
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

void Win32Display::SetTextInputCaret(SurfaceId Id, const TRect& Caret)
{
    const HWND Window = WindowOf(Id);
    const HIMC Context = Window ? ImmGetContext(Window) : nullptr;
    if (!Context) return;
    COMPOSITIONFORM Form{};
    Form.dwStyle = CFS_POINT;
    Form.ptCurrentPos = {Caret.Left, Caret.Top};
    ImmSetCompositionWindow(Context, &Form);
    CANDIDATEFORM Candidates{};
    Candidates.dwStyle = CFS_CANDIDATEPOS;
    Candidates.ptCurrentPos = {Caret.Left, Caret.Bottom};
    ImmSetCandidateWindow(Context, &Candidates);
    ImmReleaseContext(Window, Context);
}

// While a box that asks for the input method has the focus, the user's input method is
// open; afterwards it is as the user had it.
void Win32Display::SetInputMethodWanted(SurfaceId Id, bool On)
{
    const HWND Window = WindowOf(Id);
    const HIMC Context = Window ? ImmGetContext(Window) : nullptr;
    if (!Context) return;
    if (On && !FInputMethodWanted) FUserOpen = ImmGetOpenStatus(Context);
    ImmSetOpenStatus(Context, On ? TRUE : FUserOpen);
    FInputMethodWanted = On;
    ImmReleaseContext(Window, Context);
}

} // namespace vcl
