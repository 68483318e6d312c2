// The clipboard as CF_UNICODETEXT, held by the application's window.
#include "platform/windows/Win32Display.h"
#include "platform/windows/Win32Text.h"

#include <cstring>

namespace vcl {

// Failures are silent: if the clipboard cannot be opened or memory runs out, the call simply
// returns.
void Win32Display::SetClipboardText(const std::string& Text)
{
    const std::wstring Wide = Utf16Of(Text);
    // The terminating null is counted in, as CF_UNICODETEXT must end with one: two UTF-16 units
    // take 6 bytes.
    const std::size_t Bytes = (Wide.size() + 1) * sizeof(wchar_t);
    if (!OpenClipboard(FOwner)) return;
    EmptyClipboard();
    if (const HGLOBAL Memory = GlobalAlloc(GMEM_MOVEABLE, Bytes)) {
        std::memcpy(GlobalLock(Memory), Wide.c_str(), Bytes);
        GlobalUnlock(Memory);
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
        // failure.
        if (!SetClipboardData(CF_UNICODETEXT, Memory)) GlobalFree(Memory);
    }
    CloseClipboard();
}

std::optional<std::string> Win32Display::ClipboardText()
{
    if (!OpenClipboard(FOwner)) return std::nullopt;
    std::optional<std::string> Text;
    // The handle remains the clipboard's: it is locked for reading and never freed here.
    if (const HANDLE Memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* Wide = static_cast<const wchar_t*>(GlobalLock(Memory))) {
            Text = Utf8Of(Wide);
            GlobalUnlock(Memory);
        }
    }
    CloseClipboard();
    return Text;
}

} // namespace vcl
