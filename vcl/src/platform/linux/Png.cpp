/*
 * Converts between a PixelBuffer's 0x00RRGGBB pixels and the packed three-byte pixels given to
 * libpng's simplified interface. Writing checks the buffer, packs it and hands it over. Reading
 * takes the header first, so that the size is checked before memory is set aside for the pixels,
 * then decodes and unpacks them. Failures libpng reports become an Exception carrying its message.
 */
#include "platform/linux/Png.h"

#include "vcl/System.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace vcl {

namespace {

constexpr std::size_t RgbBytes = 3;

// The simplified libpng interface reports failures through its message; it never jumps out.
png_image NewImage()
{
    png_image Image{};
    Image.version = PNG_IMAGE_VERSION;
    return Image;
}

std::vector<std::uint8_t> ToRgb(const PixelBuffer& Buffer)
{
    std::vector<std::uint8_t> Rgb;
    Rgb.reserve(Buffer.Pixels.size() * RgbBytes);
    // The top byte is dropped: 0x00112233 becomes 11, 22, 33, red first on any byte order.
    for (const std::uint32_t Pixel : Buffer.Pixels) {
        Rgb.push_back(static_cast<std::uint8_t>(Pixel >> 16));
        Rgb.push_back(static_cast<std::uint8_t>(Pixel >> 8));
        Rgb.push_back(static_cast<std::uint8_t>(Pixel));
    }
    return Rgb;
}

} // namespace

void WritePng(const PixelBuffer& Buffer, const std::string& Path)
{
    const std::size_t Expected =
        static_cast<std::size_t>(Buffer.Width) * static_cast<std::size_t>(Buffer.Height);
    // libpng takes the buffer's length from width and height alone, so too few pixels would make
    // it read past the end of Rgb.
    if (Buffer.Width <= 0 || Buffer.Height <= 0 || Buffer.Pixels.size() != Expected)
        throw Exception("An empty or inconsistent image cannot be saved as \"" + Path + "\"");
    const std::vector<std::uint8_t> Rgb = ToRgb(Buffer);
    png_image Image = NewImage();
    Image.width = static_cast<png_uint_32>(Buffer.Width);
    Image.height = static_cast<png_uint_32>(Buffer.Height);
    Image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&Image, Path.c_str(), 0, Rgb.data(), 0, nullptr))
        throw Exception("The image cannot be saved as \"" + Path + "\": " + Image.message);
}

PixelBuffer ReadPng(const std::string& Path)
{
    png_image Image = NewImage();
    if (!png_image_begin_read_from_file(&Image, Path.c_str()))
        throw Exception("\"" + Path + "\" cannot be read as a PNG image: " + Image.message);
    const std::size_t Count = static_cast<std::size_t>(Image.width) * Image.height;
    if (Image.width == 0 || Image.height == 0 || Count > MaxPngPixels) {
        // png_image_finish_read, which would release the reader, is not reached on this path.
        png_image_free(&Image);
        throw Exception("\"" + Path + "\" is too large an image");
    }
    Image.format = PNG_FORMAT_RGB;
    // With no background given below, libpng blends transparent pixels over what this buffer
    // holds; it starts as zeros, so they come out black.
    std::vector<std::uint8_t> Rgb(Count * RgbBytes);
    if (!png_image_finish_read(&Image, nullptr, Rgb.data(), 0, nullptr))
        throw Exception("\"" + Path + "\" cannot be read as a PNG image: " + Image.message);

    PixelBuffer Buffer;
    Buffer.Resize(static_cast<int>(Image.width), static_cast<int>(Image.height));
    for (std::size_t I = 0; I < Count; ++I) {
        const std::uint8_t* Rgb3 = &Rgb[I * RgbBytes];
        Buffer.Pixels[I] = (std::uint32_t{Rgb3[0]} << 16) | (std::uint32_t{Rgb3[1]} << 8) | Rgb3[2];
    }
    return Buffer;
}

} // namespace vcl
