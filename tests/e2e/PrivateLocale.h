// Locales compiled for the tests alone, where the machine has only C.UTF-8: uim-xim serves no
// C locale, and gettext translates only in a messages locale that exists. Programs find them
// through LOCPATH.
#pragma once

#include <optional>
#include <string>

namespace e2e {

// The folder (for LOCPATH) holding Name.UTF-8 ("ja_JP" gives ja_JP.UTF-8), compiled there with
// localedef on first use; nothing if it cannot be made.
std::optional<std::string> CompiledLocaleFolder(const std::string& Name);

} // namespace e2e
