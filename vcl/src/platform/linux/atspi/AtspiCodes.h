// The model's roles, states and relations as AT-SPI2 numbers them.
#pragma once

#include "accessibility/Accessible.h"

#include <cstdint>

namespace vcl::atspi {

struct RoleCode
{
    std::uint32_t Number;
    const char* Name;
};

RoleCode CodeOf(a11y::Role Role);
std::uint32_t CodeOf(a11y::State State);
const char* NameOf(a11y::State State);
std::uint32_t CodeOf(a11y::RelationKind Kind);
// The state set as AT-SPI2 sends it: two 32-bit words of bits.
void StateWords(const a11y::StateSet& States, std::uint32_t (&Words)[2]);

inline constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* PathPrefix = "/org/a11y/atspi/accessible";

} // namespace vcl::atspi
