// The monkey's hands: one random user event at a time, sent to the in-memory display, from a
// seeded generator so that the same seed sends the same events.
#pragma once

#include "platform/headless/HeadlessDisplay.h"

#include <cstdint>
#include <random>
#include <string>

namespace monkey {

class MonkeyMoves
{
public:
    explicit MonkeyMoves(std::uint64_t Seed) : FSeed(Seed), FRandom(Seed) {}

    std::uint64_t Seed() const { return FSeed; }
    // Sends one event: a key, text, a click, a close request, a focus change, a clipboard
    // change or time passing. Returns what it was, for the report of a failure.
    std::string Send(vcl::HeadlessDisplay& Display);

private:
    int Below(int Bound) { return std::uniform_int_distribution<int>(0, Bound - 1)(FRandom); }
    bool Chance(int Percent) { return Below(100) < Percent; }
    std::string Text();
    vcl::SurfaceId AnySurface(const vcl::HeadlessDisplay& Display);
    std::string Key(vcl::HeadlessDisplay& Display);
    std::string Typing(vcl::HeadlessDisplay& Display);
    std::string Click(vcl::HeadlessDisplay& Display);
    std::string Drag(vcl::HeadlessDisplay& Display);

    std::uint64_t FSeed;
    std::mt19937_64 FRandom;
};

} // namespace monkey
