// The densities an X desktop sets, read from what it publishes: Xft/DPI among the XSETTINGS
// (the settings manager's property, as GNOME's and Xfce's settings daemons and xsettingsd
// keep it) and Xft.dpi among the resources (RESOURCE_MANAGER, as xrdb writes it).
#pragma once

#include <optional>
#include <string_view>

namespace vcl {

// Xft/DPI of an _XSETTINGS_SETTINGS property, in dots per inch; nothing when the property is
// malformed or holds no such integer.
std::optional<int> XSettingsDpi(std::string_view Property);
// Xft.dpi of a resource database's text; nothing when it names none or one unreadable.
std::optional<int> ResourcesDpi(const char* Resources);

} // namespace vcl
