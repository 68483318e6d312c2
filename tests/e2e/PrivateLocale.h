// A locale compiled for the tests alone, where the machine has only C.UTF-8: uim-xim serves
// no C locale. Programs find it through LOCPATH.
#pragma once

#include <optional>
#include <string>

namespace e2e {

// The folder (for LOCPATH) holding ja_JP.UTF-8, compiled there with localedef on first use;
// nothing if it cannot be made.
std::optional<std::string> JapaneseLocaleFolder();

} // namespace e2e
