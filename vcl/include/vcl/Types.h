// Points, sizes and rectangles in pixels.
#pragma once

#include <algorithm>

// Plain pixel geometry passed around as values and compared member by member. Rectangles are
// half-open, so sizes are simple differences and neighbours sharing an edge do not overlap.
struct TPoint
{
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize
{
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Left and Top inside, Right and Bottom just outside.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    TRect Offset(int DX, int DY) const { return {Left + DX, Top + DY, Right + DX, Bottom + DY}; }
    // Each side moves, so Width grows by 2 * DX; negative amounts shrink and can cross the edges,
    // which IsEmpty reports.
    TRect Inflate(int DX, int DY) const { return {Left - DX, Top - DY, Right + DX, Bottom + DY}; }
    TRect Intersect(const TRect& O) const
    {
        TRect R{std::max(Left, O.Left), std::max(Top, O.Top), std::min(Right, O.Right),
                std::min(Bottom, O.Bottom)};
        // Disjoint inputs cross the edges, say Left 10 and Right 5; every empty result becomes all
        // zeros, so they compare equal.
        return R.IsEmpty() ? TRect{} : R;
    }
    TRect Union(const TRect& O) const
    {
        // Without these checks an empty {0, 0, 0, 0} would stretch the result to the origin.
        if (IsEmpty()) return O;
        if (O.IsEmpty()) return *this;
        return {std::min(Left, O.Left), std::min(Top, O.Top), std::max(Right, O.Right),
                std::max(Bottom, O.Bottom)};
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return {Left, Top, Left + Width, Top + Height};
}
