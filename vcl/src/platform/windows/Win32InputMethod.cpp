// The input method (IMM32): the system's composition window stands at the caret, and what it
// commits arrives as typed text.
#include "platform/windows/Win32Display.h"
#include "platform/windows/Win32Text.h"

#include <imm.h>

#include <algorithm>
#include <vector>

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

// The installed input method whose description is Name, if there is one.
HKL InstalledInputMethod(const std::string& Name)
{
    const int Count = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> Layouts(static_cast<std::size_t>(std::max(Count, 0)));
    GetKeyboardLayoutList(Count, Layouts.data());
    for (const HKL Layout : Layouts) {
        if (!ImmIsIME(Layout)) continue;
        wchar_t Description[256] = {};
        ImmGetDescriptionW(Layout, Description, 255);
        if (Utf8Of(Description) == Name) return Layout;
    }
    return nullptr;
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
    if (Window) PlaceSystemCaret(Window, Caret);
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

void Win32Display::SetInputMethodName(SurfaceId, const std::string& Name)
{
    FWantedName = Name;
}

// While a box that asks for an input method has the focus, the one of its name is active if
// it is installed, and the input method is open; afterwards all is as the user had it.
void Win32Display::SetInputMethodWanted(SurfaceId Id, bool On)
{
    if (On && !FInputMethodWanted) {
        if (const HKL Named = InstalledInputMethod(FWantedName))
            FUserLayout = ActivateKeyboardLayout(Named, 0);
    } else if (!On && FUserLayout) {
        ActivateKeyboardLayout(FUserLayout, 0);
        FUserLayout = nullptr;
    }
    const HWND Window = WindowOf(Id);
    const HIMC Context = Window ? ImmGetContext(Window) : nullptr;
    if (Context) {
        if (On && !FInputMethodWanted) FUserOpen = ImmGetOpenStatus(Context);
        ImmSetOpenStatus(Context, On ? TRUE : FUserOpen);
        ImmReleaseContext(Window, Context);
    }
    FInputMethodWanted = On;
}

} // namespace vcl
