// Another program's side of the clipboard and the primary selection on a Wayland session,
// through wl-clipboard's wl-copy and wl-paste, run with a session's variables.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// What a client reads (from the primary selection when asked); Directory holds its files.
std::optional<std::string> PasteText(const std::vector<std::string>& Environment,
                                     const std::string& Directory, bool Primary);
// Text offered by another client; true once a third one reads it back.
bool OfferText(const std::vector<std::string>& Environment, const std::string& Directory,
               const std::string& Text, bool Primary);

} // namespace e2e
