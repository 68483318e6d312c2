// A set of enumerators, as the layouts write them: [biSystemMenu, biMinimize].
#pragma once

#include <cstdint>
#include <initializer_list>

// Keeps its members as bits of one 32-bit word; insertion, removal and lookup all build their mask
// with Bit.
template <class E> class Set
{
public:
    constexpr Set() = default;
    constexpr Set(std::initializer_list<E> Items)
    {
        for (E Item : Items) FBits |= Bit(Item);
    }

    constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr Set& operator<<(E Item)
    {
        FBits |= Bit(Item);
        return *this;
    }
    constexpr Set& operator>>(E Item)
    {
        FBits &= ~Bit(Item);
        return *this;
    }
    friend constexpr bool operator==(Set, Set) = default;

private:
    // Value n maps to bit n, so biMaximize (2) gives 4; values must stay within 0 to 31, as a
    // larger shift is undefined.
    static constexpr std::uint32_t Bit(E Item) { return std::uint32_t{1} << static_cast<unsigned>(Item); }
    std::uint32_t FBits = 0;
};
