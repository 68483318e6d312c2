/*
 * Resizes a bitmap by a whole factor, repeating pixels to enlarge it and skipping pixels to reduce
 * it. A factor of 1 or less changes nothing.
 */
#include "vcl/Graphics.h"

void TBitmap::Enlarge(int Factor)
{
    if (Factor <= 1 || Empty()) return;
    const std::size_t F = static_cast<std::size_t>(Factor);
    const std::size_t W = static_cast<std::size_t>(FWidth);
    std::vector<std::uint32_t> Large(FPixels.size() * F * F);
    // With F = 3, columns 3 to 5 all read source column 1, and rows likewise.
    for (std::size_t Y = 0; Y < static_cast<std::size_t>(FHeight) * F; ++Y)
        for (std::size_t X = 0; X < W * F; ++X) Large[Y * W * F + X] = FPixels[(Y / F) * W + X / F];
    FPixels = std::move(Large);
    FWidth *= Factor;
    FHeight *= Factor;
}

void TBitmap::Reduce(int Factor)
{
    if (Factor <= 1 || Empty()) return;
    // A remainder is dropped: 10 columns reduced by 4 give 2, read from columns 0 and 4. A side
    // shorter than Factor becomes 0.
    const int W = FWidth / Factor, H = FHeight / Factor;
    std::vector<std::uint32_t> Small(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Small[static_cast<std::size_t>(Y * W + X)] =
                FPixels[static_cast<std::size_t>(Y * Factor * FWidth + X * Factor)];
    FPixels = std::move(Small);
    FWidth = W;
    FHeight = H;
}
