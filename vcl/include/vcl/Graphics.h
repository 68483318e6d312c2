// Graphics: colours, fonts, bitmaps and icons.
#pragma once

#include "vcl/Classes.h"

#include <cstdint>
#include <span>
#include <vector>

// A colour as 0x00BBGGRR, or a system colour: clSystemColor plus the colour's index.
using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

// The plain 0x00BBGGRR value of a colour, system colours resolved.
TColor ColorToRGB(TColor Color);
// The colour as a pixel of a form's buffer (0x00RRGGBB).
std::uint32_t ColorToPixel(TColor Color);
// The colour a layout names (clBtnFace, clOlive, ...); false if the name is unknown.
bool IdentToColor(const AnsiString& Ident, TColor& Color);

// The system's <windows.h> defines it too, with the same value.
#ifndef DEFAULT_CHARSET
constexpr int DEFAULT_CHARSET = 1;
#endif

enum class TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};
using TFontStyles = Set<TFontStyle>;
using enum TFontStyle;

// A font description. Height is in pixels: negative for the character height without the
// internal leading, as layouts give it (-11 is 8-point type at 96 pixels per inch).
class TFont : public TPersistent
{
public:
    AnsiString Name = "MS Sans Serif";
    int Height = -11;
    int Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    TFontStyles Style;
    int PixelsPerInch = 96;

    // Point size, derived from Height and the density.
    int Size() const;
    void SetSize(int Points);
    void Assign(const TFont& Source);

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }
};

// A bitmap decoded from BMP data (1, 4, 8, 24 or 32 bits per pixel). Its transparent colour is
// that of its bottom-left pixel, as buttons draw their glyphs.
class TBitmap : public TPersistent
{
public:
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    // 0x00RRGGBB, rows top to bottom.
    std::uint32_t Pixel(int X, int Y) const { return FPixels[static_cast<std::size_t>(Y * FWidth + X)]; }
    const std::vector<std::uint32_t>& Pixels() const { return FPixels; }
    std::uint32_t TransparentPixel() const { return Empty() ? 0 : Pixel(0, FHeight - 1); }

    // A whole BMP file.
    void LoadFromBmp(std::span<const std::uint8_t> Bmp);
    // A layout's Data property: a 32-bit little-endian length, then a BMP file of that length.
    void LoadFromData(std::span<const std::uint8_t> Data);
    void Assign(const TBitmap& Source);
    // Every pixel becomes Factor x Factor pixels, as glyphs grow on denser screens.
    void Enlarge(int Factor);
    // The inverse of Enlarge: one pixel of each Factor x Factor block is kept.
    void Reduce(int Factor);

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> FPixels;
};

// An icon decoded from ICO data; the largest image with the most colours is kept, with its
// transparency mask applied.
class TIcon : public TPersistent
{
public:
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    // 0xAARRGGBB, rows top to bottom; alpha is 0 or 255.
    const std::vector<std::uint32_t>& Argb() const { return FArgb; }

    void LoadFromIco(std::span<const std::uint8_t> Ico);

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> FArgb;
};
