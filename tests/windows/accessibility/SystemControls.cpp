// The exchange of OptionApp made of the system's own controls (SystemControls.rc): what a
// correct Active Accessibility server answers, as Windows itself (here Wine) serves it for a
// dialog's BUTTON, EDIT and STATIC windows. The accessibility road reads it as it reads
// OptionApp, so that the two answers can be put side by side.
#include <windows.h>

#include <string>

namespace {

constexpr int RunOptionButton = 100;
constexpr int OptionBox = 101;

INT_PTR CALLBACK OptionDialog(HWND Dialog, UINT Message, WPARAM WParam, LPARAM)
{
    if (Message == WM_INITDIALOG) {
        SetDlgItemInt(Dialog, OptionBox, 50, TRUE);
        return TRUE;
    }
    if (Message == WM_COMMAND && (LOWORD(WParam) == IDOK || LOWORD(WParam) == IDCANCEL)) {
        BOOL Read = FALSE;
        const int Value = static_cast<int>(GetDlgItemInt(Dialog, OptionBox, &Read, TRUE));
        EndDialog(Dialog, LOWORD(WParam) == IDOK && Read ? Value : 50);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK MainDialog(HWND Main, UINT Message, WPARAM WParam, LPARAM)
{
    if (Message == WM_COMMAND && LOWORD(WParam) == RunOptionButton) {
        const INT_PTR Value = DialogBoxW(GetModuleHandleW(nullptr), L"OPTIONFORM", Main, OptionDialog);
        MessageBoxW(Main, std::to_wstring(Value).c_str(), L"OptionApp", MB_OK);
        return TRUE;
    }
    if (Message == WM_CLOSE) {
        DestroyWindow(Main);
        return TRUE;
    }
    if (Message == WM_DESTROY) PostQuitMessage(0);
    return FALSE;
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int)
{
    const HWND Main = CreateDialogW(Instance, L"MAINFORM", nullptr, MainDialog);
    if (!Main) return 1;
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0)
        if (!IsDialogMessageW(Main, &Message)) {
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
    return 0;
}
