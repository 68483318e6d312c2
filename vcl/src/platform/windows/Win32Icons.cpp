// The icon a surface's look asks for, as the window's own (WM_SETICON): the system shows the
// icon the form asked for, made once from its pixels, rather than one it loads itself.
#include "platform/windows/Win32Dib.h"
#include "platform/windows/Win32Display.h"

#include <algorithm>

namespace vcl {

HICON Win32Display::IconOf(const IconImage& Image)
{
    if (const auto Made = FIcons.find(&Image); Made != FIcons.end()) return Made->second;
    BITMAPINFO Info = TopDownDib(Image.Width, Image.Height);
    void* Pixels = nullptr;
    const HBITMAP Colour = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Pixels, nullptr, 0);
    // Alpha gives the shape; the mask is there because the system asks for one.
    const HBITMAP Mask = CreateBitmap(Image.Width, Image.Height, 1, 1, nullptr);
    HICON Icon = nullptr;
    if (Colour && Mask && Pixels) {
        std::copy(Image.Argb.begin(), Image.Argb.end(), static_cast<std::uint32_t*>(Pixels));
        ICONINFO Parts{TRUE, 0, 0, Mask, Colour};
        Icon = CreateIconIndirect(&Parts);
    }
    if (Colour) DeleteObject(Colour);
    if (Mask) DeleteObject(Mask);
    return FIcons[&Image] = Icon;
}

void Win32Display::ShowIcon(HWND Window, const IconImage* Image)
{
    const HICON Icon = Image && !Image->Argb.empty() ? IconOf(*Image) : nullptr;
    if (!Icon) return;
    SendMessageW(Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
    SendMessageW(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon));
}

} // namespace vcl
