// A window of the layer's own above the forms, such as an open pop-up menu. While it is open
// the application's loop hands it the events of its surface and lets it paint before waiting.
#pragma once

#include "platform/Display.h"

namespace vcl {

class PopupWindow
{
public:
    virtual ~PopupWindow() = default;
    virtual SurfaceId Surface() const = 0;
    virtual void DispatchEvent(const Event& E) = 0;
    virtual void PaintPending() = 0;
};

} // namespace vcl
