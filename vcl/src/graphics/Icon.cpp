#include "graphics/DibDecoder.h"
#include "vcl/Graphics.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace vcl {
namespace {

constexpr std::size_t DirectorySize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::uint16_t IconType = 1;
constexpr std::array<std::uint8_t, 4> PngSignature = {0x89, 'P', 'N', 'G'};

struct IconImage
{
    std::span<const std::uint8_t> Data;
    DibFormat Format;
};

[[noreturn]] void Invalid(const std::string& Reason)
{
    throw EInvalidGraphic("Invalid icon data: " + Reason);
}

// The image an entry of the directory points at, or nothing for the PNG-compressed images of
// newer icons, which the layer does not decode.
std::optional<IconImage> ReadEntry(std::span<const std::uint8_t> Ico, std::size_t Entry)
{
    const std::size_t Size = ReadUInt32(Ico, Entry + 8);
    const std::size_t Offset = ReadUInt32(Ico, Entry + 12);
    const auto Data = DataBlock(Ico, Offset, Size, "an icon image");
    if (Data.size() >= PngSignature.size() &&
        std::equal(PngSignature.begin(), PngSignature.end(), Data.begin()))
        return std::nullopt;
    DibFormat Format = ReadDibFormat(Data, 0);
    // The header counts the rows of the colour image and of the mask that follows it.
    Format.Height /= 2;
    if (Format.Height == 0) Invalid("an image has no pixels");
    return IconImage{Data, std::move(Format)};
}

bool PreferredOver(const DibFormat& A, const DibFormat& B)
{
    const std::int64_t AreaA = std::int64_t{A.Width} * A.Height;
    const std::int64_t AreaB = std::int64_t{B.Width} * B.Height;
    return AreaA != AreaB ? AreaA > AreaB : A.BitCount > B.BitCount;
}

IconImage LargestImage(std::span<const std::uint8_t> Ico)
{
    const auto Directory = DataBlock(Ico, 0, DirectorySize, "the icon directory");
    if (ReadUInt16(Directory, 0) != 0 || ReadUInt16(Directory, 2) != IconType) Invalid("not an icon file");
    const std::size_t Count = ReadUInt16(Directory, 4);
    if (Count == 0) Invalid("the file holds no image");
    // Checked whole first, so that a short file is reported as a short directory.
    DataBlock(Ico, DirectorySize, Count * EntrySize, "the icon directory");

    std::optional<IconImage> Best;
    for (std::size_t I = 0; I < Count; ++I) {
        auto Image = ReadEntry(Ico, DirectorySize + I * EntrySize);
        if (Image && (!Best || PreferredOver(Image->Format, Best->Format))) Best = std::move(Image);
    }
    if (!Best) Invalid("the file holds only PNG-compressed images, which are not supported");
    return std::move(*Best);
}

// The AND mask: one bit a pixel, set where the icon is transparent.
std::vector<std::uint32_t> ReadMask(const IconImage& Image)
{
    DibFormat Mask;
    Mask.Width = Image.Format.Width;
    Mask.Height = Image.Format.Height;
    Mask.TopDown = Image.Format.TopDown;
    Mask.BitCount = 1;
    Mask.Palette = {0, 1};
    const std::size_t Offset = Image.Format.End + DibRowStride(Image.Format.Width, Image.Format.BitCount) *
                                                      static_cast<std::size_t>(Image.Format.Height);
    return ReadDibPixels(Image.Data, Offset, Mask);
}

constexpr std::uint32_t Opaque = 0xFF000000;

// Images of 32 bits carry their own alpha, which takes the place of the mask unless it is all
// zero, as in icons written before alpha was used. Partial alpha is rounded to keep edges crisp
// against any background.
void ApplyTransparency(std::vector<std::uint32_t>& Pixels, const std::vector<std::uint32_t>& Mask,
                       int BitCount)
{
    const bool OwnAlpha = BitCount == 32 && std::any_of(Pixels.begin(), Pixels.end(),
                                                        [](std::uint32_t P) { return P >> 24 != 0; });
    for (std::size_t I = 0; I < Pixels.size(); ++I) {
        const bool Visible = OwnAlpha ? Pixels[I] >> 24 >= 0x80 : Mask[I] == 0;
        Pixels[I] = (Pixels[I] & 0x00FFFFFF) | (Visible ? Opaque : 0);
    }
}

} // namespace
} // namespace vcl

void TIcon::LoadFromIco(std::span<const std::uint8_t> Ico)
{
    using namespace vcl;
    const IconImage Image = LargestImage(Ico);
    std::vector<std::uint32_t> Pixels = ReadDibPixels(Image.Data, Image.Format.End, Image.Format);
    ApplyTransparency(Pixels, ReadMask(Image), Image.Format.BitCount);

    FWidth = Image.Format.Width;
    FHeight = Image.Format.Height;
    FArgb = std::move(Pixels);
}
