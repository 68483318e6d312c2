/*
 * Maps a look's flags to Win32 style bits, and those bits to the outer rectangle of a window whose
 * client area has the size the look asks for.
 */
#include "platform/windows/Win32Styles.h"

namespace vcl {

WindowStyles StylesOf(const SurfaceSpec& Look)
{
    if (Look.Popup) return {WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE};
    WindowStyles S{WS_CAPTION | WS_CLIPCHILDREN, 0};
    if (Look.Dialog) S.ExStyle |= WS_EX_DLGMODALFRAME;
    if (Look.Sizeable) S.Style |= WS_THICKFRAME;
    if (Look.CloseBox) S.Style |= WS_SYSMENU;
    if (Look.MinimizeBox) S.Style |= WS_MINIMIZEBOX;
    if (Look.MaximizeBox) S.Style |= WS_MAXIMIZEBOX;
    return S;
}

RECT OuterRect(const SurfaceSpec& Look, const WindowStyles& Styles)
{
    RECT Client{0, 0, Look.Bounds.Width(), Look.Bounds.Height()};
    // The rectangle grows outwards from the origin: 300 by 200 might become -8, -31, 308, 208, so
    // the outer size is 316 by 239.
    AdjustWindowRectEx(&Client, Styles.Style, FALSE, Styles.ExStyle);
    const TRect& B = Look.Bounds;
    return {B.Left, B.Top, B.Left + Client.right - Client.left, B.Top + Client.bottom - Client.top};
}

} // namespace vcl
