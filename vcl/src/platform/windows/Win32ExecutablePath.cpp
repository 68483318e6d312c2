/*
 * Finds the running program's full path as UTF-8, or "program" when the system gives none.
 */
#include "platform/Platform.h"
#include "platform/windows/Win32Api.h"
#include "platform/windows/Win32Text.h"

namespace vcl {

std::string ExecutablePath()
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Length == 0) return "program";
        if (Length < Path.size()) return Utf8Of(std::wstring_view(Path.data(), Length));
        // A length equal to the buffer's means the path was cut, so 260 grows to 520 and so on.
        Path.resize(Path.size() * 2);
    }
}

} // namespace vcl
