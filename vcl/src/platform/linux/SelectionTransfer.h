// How long and how much a transfer of the clipboard or the primary selection may take on
// either display, whatever the program at the other end does: its owner answers within a
// second, and a transfer ends after three seconds or 64 MB. Sending ours ends after three
// seconds too.
#pragma once

#include <chrono>
#include <cstddef>

namespace vcl {

constexpr std::chrono::seconds SelectionAnswerTimeOut{1};
constexpr std::chrono::seconds SelectionTransferTimeOut{3};
constexpr std::size_t MaxTransferBytes = 64 * 1024 * 1024;

} // namespace vcl
