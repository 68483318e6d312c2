// The fractional scale a compositor will name for a window before any window exists: each
// output's mode against its logical size (xdg-output), so that the first form is laid out at
// the density it is shown at rather than at the outputs' whole scale.
#pragma once

#include "platform/linux/wayland/WaylandScale.h"
#include "vcl/Types.h"
#include "xdg-output-unstable-v1-client.h"

#include <map>
#include <optional>
#include <wayland-client.h>

namespace vcl {

// The densest of the outputs' scales, asked of the compositor in one round trip; nothing when
// no output tells its logical size.
std::optional<WaylandScale> ScaleOfOutputs(wl_display* Display, zxdg_output_manager_v1* Manager,
                                           const std::map<wl_output*, TSize>& Modes);

} // namespace vcl
