/*
 * Draws through a TCanvas into a small in-memory pixel buffer and compares the pixels with
 * expectations worked out separately in the tests. The base fixture fills the buffer with one
 * known colour, so whatever differs from that colour afterwards is what the drawing touched. Tests
 * that draw several pictures refill the buffer in between, but a clip rectangle, origin or font
 * set on the canvas stays in force until it is set again. Colours go in as TColor constants and
 * are read back as 0x00RRGGBB values. Derived fixtures add a bitmap decoded from bytes built in
 * memory, or a wider white buffer for text.
 */
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Stands for an untouched pixel, so a test can only notice drawing in a different colour. Its
// three channels differ from each other as well.
constexpr std::uint32_t Background = 0x123456;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Gray = 0x808080;
constexpr std::uint32_t Silver = 0xC0C0C0;

// Half-open test: Left and Top belong to the rectangle, Right and Bottom do not. An empty or
// inverted one contains nothing, as with {6, 6, 2, 9}, where no X is both at least 6 and below 2.
// The long long parameters take edges such as INT_MIN and differences from them without overflow.
bool Inside(long long X, long long Y, long long Left, long long Top, long long Right, long long Bottom)
{
    return X >= Left && X < Right && Y >= Top && Y < Bottom;
}

class CanvasTest : public ::testing::Test
{
protected:
    // The canvas looks at the buffer's pixels as they are when it is made.
    explicit CanvasTest(TSize Size = {24, 16}, std::uint32_t Pixel = Background)
        : Buffer(Sized(Size)), Canvas(Buffer)
    {
        // The pixels get their colour after the canvas was made. That works because Fill changes
        // values and not the size of the buffer.
        Fill(Pixel);
    }

    // Static because it runs in the initialiser list, before the Buffer member exists. The buffer
    // must have its final size by the time the canvas is built on it.
    static vcl::PixelBuffer Sized(TSize Size)
    {
        vcl::PixelBuffer B;
        B.Resize(Size.cx, Size.cy);
        return B;
    }

    // Assigning as many pixels as there already are stays within the vector's capacity, so the
    // storage is not reallocated and stays where it was when the canvas was made.
    void Fill(std::uint32_t Pixel) { Buffer.Pixels.assign(Buffer.Pixels.size(), Pixel); }

    // Scans row by row and left to right within a row. Expected lists must be in that order,
    // because the tests compare whole vectors.
    std::vector<TPoint> PixelsNotEqualTo(std::uint32_t Pixel) const
    {
        std::vector<TPoint> Found;
        for (int Y = 0; Y < Buffer.Height; ++Y)
            for (int X = 0; X < Buffer.Width; ++X)
                if (Buffer.At(X, Y) != Pixel) Found.push_back({X, Y});
        return Found;
    }

    // Must be declared before Canvas: members are initialised in declaration order, and Canvas is
    // constructed from this buffer.
    vcl::PixelBuffer Buffer;
    TCanvas Canvas;
};

// --- Clipping ---------------------------------------------------------------------------

TEST_F(CanvasTest, FillTouchesOnlyPixelsInsideBufferClipAndRect)
{
    const struct
    {
        // Buffer position of the canvas point (0, 0).
        TPoint Origin;
        TRect Clip; // buffer coordinates
        TRect Fill; // canvas coordinates
    } Cases[] = {
        {{0, 0}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5, -5, 4, 3}},
        {{0, 0}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {20, 12, 40, 40}},
        {{0, 0}, {2, 3, 10, 9}, {0, 0, 24, 16}},
        {{0, 0}, {2, 3, 10, 9}, {8, 7, 30, 30}},
        {{5, 4}, {2, 3, 10, 9}, {-3, -2, 2, 2}},
        {{-7, -9}, {0, 0, 24, 16}, {10, 10, 12, 30}},
        {{0, 0}, {0, 0, 24, 16}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {{10, 10}, {0, 0, 24, 16}, {INT_MAX - 1, 0, INT_MAX, 1}},
        {{-10, -10}, {0, 0, 24, 16}, {INT_MIN, INT_MIN, 12, 11}},
        {{0, 0}, {3, 3, 3, 10}, {0, 0, 24, 16}},
        {{0, 0}, {0, 0, 24, 16}, {6, 6, 2, 9}},
    };
    // Worked example, the fifth case: the fill {-3, -2, 2, 2} moved by the origin (5, 4) covers
    // {2, 2, 7, 6} in the buffer, and the clip {2, 3, 10, 9} cuts that to {2, 3, 7, 6}, which
    // leaves 15 red pixels.
    for (const auto& Case : Cases) {
        Fill(Background);
        Canvas.SetOrigin(Case.Origin);
        // Each call has to replace the previous clip and not narrow it. The sixth case expects
        // paint in row 1, which the clip of the case before would have shut out.
        Canvas.SetClipRect(Case.Clip);
        Canvas.FillRect(Case.Fill, clRed);
        for (int Y = 0; Y < Buffer.Height; ++Y)
            for (int X = 0; X < Buffer.Width; ++X) {
                // Maps the pixel back to canvas coordinates instead of moving the rectangle.
                // Adding the origin 10 to an edge of INT_MAX - 1 would overflow an int, while this
                // subtraction stays small.
                const long long LocalX = static_cast<long long>(X) - Case.Origin.X;
                const long long LocalY = static_cast<long long>(Y) - Case.Origin.Y;
                const bool Painted =
                    Case.Clip.Contains({X, Y}) &&
                    Inside(LocalX, LocalY, Case.Fill.Left, Case.Fill.Top, Case.Fill.Right, Case.Fill.Bottom);
                // ASSERT ends the test at the first wrong pixel, since one bad fill could
                // otherwise report up to 384 of them.
                ASSERT_EQ(Buffer.At(X, Y), Painted ? 0xFF0000u : Background)
                    << "pixel " << X << "," << Y << " filling " << Case.Fill.Left << "," << Case.Fill.Top
                    << "," << Case.Fill.Right << "," << Case.Fill.Bottom;
            }
    }
}

TEST_F(CanvasTest, ClipRectStaysInsideTheBuffer)
{
    // Before any clip is set, the whole buffer is the clip.
    EXPECT_EQ(Canvas.ClipRect(), (TRect{0, 0, 24, 16}));
    // Left and right are cut to 0 and 24, while 5 and 12 already lie within the 16 rows and stay.
    Canvas.SetClipRect({-4, 5, 100, 12});
    EXPECT_EQ(Canvas.ClipRect(), (TRect{0, 5, 24, 12}));
}

TEST_F(CanvasTest, ChildScopeTranslatesClipsAndRestores)
{
    // A clip other than the whole buffer, so that the check at the end can tell restoring it from
    // resetting it.
    Canvas.SetClipRect({1, 1, 20, 14});
    {
        vcl::ChildPaintScope Child(Canvas, {4, 2, 14, 8});
        EXPECT_EQ(Canvas.Origin(), (TPoint{4, 2}));
        {
            // The rectangle is relative to the child, so the origin moves to (4 + 5, 2 + 3) = (9,
            // 5). Its far corner (54, 52) is cut by the child's clip to (14, 8).
            vcl::ChildPaintScope Grandchild(Canvas, {5, 3, 50, 50});
            Canvas.FillRect({-100, -100, 100, 100}, clBlue);
        }
        // Leaving the inner block destroys the grandchild scope, which must bring back the child's
        // state and not the outermost one.
        EXPECT_EQ(Canvas.Origin(), (TPoint{4, 2}));
        EXPECT_EQ(Canvas.ClipRect(), (TRect{4, 2, 14, 8}));
    }
    EXPECT_EQ(Canvas.Origin(), (TPoint{0, 0}));
    EXPECT_EQ(Canvas.ClipRect(), (TRect{1, 1, 20, 14}));
    // The fill was far larger than the grandchild, so the blue area shows the combined clip {9, 5,
    // 14, 8}, 5 by 3 pixels.
    for (int Y = 0; Y < Buffer.Height; ++Y)
        for (int X = 0; X < Buffer.Width; ++X)
            EXPECT_EQ(Buffer.At(X, Y), Inside(X, Y, 9, 5, 14, 8) ? 0x0000FFu : Background) << X << "," << Y;
}

TEST_F(CanvasTest, PixelOutsideClipOrBufferIsIgnored)
{
    Canvas.SetClipRect({2, 2, 6, 6});
    // (1, 2) is just left of the clip and (6, 3) lies on its excluded right edge. The other points
    // are outside the buffer, where a computed index would miss the pixel storage.
    for (const TPoint P :
         {TPoint{1, 2}, TPoint{6, 3}, TPoint{-1, -1}, TPoint{INT_MAX, INT_MIN}, TPoint{30, 3}})
        Canvas.Pixel(P.X, P.Y, clWhite);
    EXPECT_TRUE(PixelsNotEqualTo(Background).empty());
    // (5, 5) is the last pixel inside the clip {2, 2, 6, 6}, and drawing it shows that Pixel does
    // paint with this clip set.
    Canvas.Pixel(5, 5, clWhite);
    EXPECT_EQ(PixelsNotEqualTo(Background), (std::vector<TPoint>{{5, 5}}));
}

// --- Lines and frames -------------------------------------------------------------------

TEST_F(CanvasTest, LinesFollowBresenhamAndLeaveOutTheEndPoint)
{
    // Direction matters because the end point is left out: 2 to 7 paints columns 2 to 6, and 7 to
    // 2 paints columns 3 to 7. On the line to (10, 5) the exact height at column 1 is 0.5 and at
    // column 3 is 1.5, and such halves stay in the row nearer the start. A line whose ends
    // coincide paints nothing.
    const struct
    {
        TPoint From;
        TPoint To;
        std::vector<TPoint> Pixels; // in the order of the buffer's rows
    } Cases[] = {
        {{2, 3}, {7, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {{7, 3}, {2, 3}, {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
        {{0, 0}, {10, 5}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const auto& Case : Cases) {
        Fill(Background);
        Canvas.Line(Case.From.X, Case.From.Y, Case.To.X, Case.To.Y, clBlack);
        // Comparing the complete list catches stray pixels as well as missing ones.
        EXPECT_EQ(PixelsNotEqualTo(Background), Case.Pixels)
            << Case.From.X << "," << Case.From.Y << " to " << Case.To.X << "," << Case.To.Y;
    }
}

TEST_F(CanvasTest, LineWithFarAwayEndsDrawsOnlyItsClippedPart)
{
    Canvas.SetClipRect({3, 2, 12, 9});
    // The ends are 4294967295 apart on each axis, more than an int can hold, so the differences
    // need a wider type.
    Canvas.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, clBlack);
    std::vector<TPoint> Diagonal;
    // The diagonal enters the clip at its left edge, column 3, and leaves before its bottom edge,
    // row 9, so six pixels remain.
    for (int I = 3; I < 9; ++I) Diagonal.push_back({I, I});
    EXPECT_EQ(PixelsNotEqualTo(Background), Diagonal);

    Fill(Background);
    // Opens the clip again. The second line must not be cut by the rectangle of the first.
    Canvas.SetClipRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    // Runs from right to left with both ends far outside, so the left-out end point is not in view
    // and the full row of 24 pixels is painted.
    Canvas.Line(INT_MAX, 5, INT_MIN, 5, clBlack);
    EXPECT_EQ(PixelsNotEqualTo(Background).size(), 24u);
}

TEST_F(CanvasTest, FrameRectIsOnePixelInsideTheRect)
{
    Canvas.FrameRect({2, 3, 8, 7}, clBlack);
    for (int Y = 0; Y < Buffer.Height; ++Y)
        for (int X = 0; X < Buffer.Width; ++X) {
            // The frame is the rectangle minus the same rectangle shrunk by one on each side: 6 x
            // 4 less 4 x 2 leaves 16 pixels.
            const bool OnFrame = Inside(X, Y, 2, 3, 8, 7) && !Inside(X, Y, 3, 4, 7, 6);
            EXPECT_EQ(Buffer.At(X, Y), OnFrame ? Black : Background) << X << "," << Y;
        }
}

// --- 3D edges ---------------------------------------------------------------------------

struct EdgeCase
{
    const char* Name;
    // A member pointer lets one table of checks serve the three edge styles.
    void (TCanvas::*Draw)(const TRect&);
    // Top and left sides of the ring, including its top-left corner but not the two corners where
    // they meet the other sides.
    std::uint32_t OuterTopLeft;
    // Bottom and right sides, which also own the top-right and bottom-left corners: (9, 2) and (2,
    // 8) are expected in this colour.
    std::uint32_t OuterBottomRight;
    std::uint32_t InnerTopLeft;
    std::uint32_t InnerBottomRight;
};

// Edges drawn on {2, 2, 10, 9}: the outer ring at 2..9 x 2..8, the inner ring at 3..8 x 3..7.
TEST_F(CanvasTest, EdgesColourCornersAndSidesAsTheClassicLook)
{
    const EdgeCase Cases[] = {
        {"raised", &TCanvas::DrawRaisedEdge, White, Black, Silver, Gray},
        {"sunken", &TCanvas::DrawSunkenEdge, Gray, White, Black, Silver},
        {"pressed", &TCanvas::DrawPressedEdge, Black, Black, Gray, Gray},
    };
    for (const EdgeCase& Case : Cases) {
        // Blue is none of the four edge colours, so a pixel that is still blue was not drawn on.
        Fill(0x0000FF);
        (Canvas.*Case.Draw)({2, 2, 10, 9});
        // Each ring is sampled at its four corners and once on each side. The last four points are
        // two opposite corners of the interior, (4, 4) and (7, 6), and the pixels diagonally just
        // outside the rectangle, which must keep the blue.
        const struct
        {
            TPoint At;
            std::uint32_t Expected;
        } Checks[] = {
            {{2, 2}, Case.OuterTopLeft},
            {{5, 2}, Case.OuterTopLeft},
            {{2, 5}, Case.OuterTopLeft},
            {{9, 2}, Case.OuterBottomRight},
            {{2, 8}, Case.OuterBottomRight},
            {{9, 8}, Case.OuterBottomRight},
            {{5, 8}, Case.OuterBottomRight},
            {{9, 5}, Case.OuterBottomRight},
            {{3, 3}, Case.InnerTopLeft},
            {{5, 3}, Case.InnerTopLeft},
            {{3, 5}, Case.InnerTopLeft},
            {{8, 3}, Case.InnerBottomRight},
            {{3, 7}, Case.InnerBottomRight},
            {{8, 7}, Case.InnerBottomRight},
            {{5, 7}, Case.InnerBottomRight},
            {{8, 5}, Case.InnerBottomRight},
            {{4, 4}, 0x0000FF},
            {{7, 6}, 0x0000FF},
            {{1, 1}, 0x0000FF},
            {{10, 9}, 0x0000FF},
        };
        for (const auto& Check : Checks)
            EXPECT_EQ(Buffer.At(Check.At.X, Check.At.Y), Check.Expected)
                << Case.Name << " at " << Check.At.X << "," << Check.At.Y;
    }
}

// --- Focus rectangle --------------------------------------------------------------------

TEST_F(CanvasTest, FocusRectIsDottedAndDrawingItTwiceRemovesIt)
{
    // Varied pixels show that the dots depend on what lies beneath them. The factor stays below
    // 50, so no channel carries into the next: 49 gives 0x316293.
    for (int I = 0; I < Buffer.Width * Buffer.Height; ++I)
        Buffer.Pixels[static_cast<std::size_t>(I)] = 0x010203u * static_cast<std::uint32_t>(I % 50);
    const std::vector<std::uint32_t> Before = Buffer.Pixels;
    const TRect Focus{3, 2, 12, 9};
    Canvas.DrawFocusRect(Focus);

    for (int Y = 0; Y < Buffer.Height; ++Y)
        for (int X = 0; X < Buffer.Width; ++X) {
            // On the frame means inside the rectangle but not inside its copy shrunk by one pixel
            // per side.
            const bool OnFrame = Focus.Contains({X, Y}) && !Focus.Inflate(-1, -1).Contains({X, Y});
            // The dots are counted from the rectangle's own corner and not from the buffer's: (3,
            // 2) is dotted, (4, 2) is not, and (4, 3) is not on the frame at all.
            const bool Dotted = OnFrame && (X - Focus.Left + Y - Focus.Top) % 2 == 0;
            // Rows follow each other without padding, so pixel (X, Y) is at Y * Width + X.
            const std::uint32_t Was = Before[static_cast<std::size_t>(Y * Buffer.Width + X)];
            EXPECT_EQ(Buffer.At(X, Y), Dotted ? (Was ^ 0xFFFFFFu) : Was) << X << "," << Y;
        }

    // Inverting the same dots a second time gives the old values back: 0x010203 becomes 0xFEFDFC
    // and then 0x010203 again. This needs the same rectangle both times.
    Canvas.DrawFocusRect(Focus);
    EXPECT_EQ(Buffer.Pixels, Before);
}

TEST_F(CanvasTest, ThinOrClippedFocusRectTogglesOffToo)
{
    // In a rectangle one pixel wide or high, opposite sides fall on the same pixels. Inverting
    // those once per side would cancel out and show nothing, which is why the thin cases must be
    // visible.
    const struct
    {
        TRect Focus;
        // Whether part of the frame crosses the buffer. {-3, -3, 30, 30} surrounds it completely,
        // while {-3, 2, 30, 30} has its top side in row 2.
        bool Visible;
    } Cases[] = {
        {{2, 2, 3, 10}, true},     {{2, 5, 20, 6}, true},   {{4, 4, 5, 5}, true},
        {{-3, -3, 30, 30}, false}, {{-3, 2, 30, 30}, true}, {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false},
    };
    for (const auto& Case : Cases) {
        Fill(Background);
        Canvas.DrawFocusRect(Case.Focus);
        EXPECT_EQ(PixelsNotEqualTo(Background).empty(), !Case.Visible)
            << Case.Focus.Left << "," << Case.Focus.Top;
        // The second call must clear what the first one drew, including where the frame was
        // clipped.
        Canvas.DrawFocusRect(Case.Focus);
        EXPECT_TRUE(PixelsNotEqualTo(Background).empty()) << Case.Focus.Left << "," << Case.Focus.Top;
    }
}

// --- Bitmaps ----------------------------------------------------------------------------

void PutLittleEndian(std::vector<std::uint8_t>& Bytes, std::uint32_t Value, int Count)
{
    // Lowest byte first, and bits above Count bytes are dropped. With a Count of 3 the pixel
    // 0x102030 becomes 30 20 10, the blue, green, red order that BMP uses.
    for (int I = 0; I < Count; ++I) Bytes.push_back(static_cast<std::uint8_t>(Value >> (8 * I)));
}

// A 24-bit BMP file of Rows (0x00RRGGBB, top to bottom).
std::vector<std::uint8_t> MakeBmp24(const std::vector<std::vector<std::uint32_t>>& Rows)
{
    // Needs at least one row, and each row must be as long as the first, because Stride and the
    // sizes in the header are derived from it.
    const auto Width = static_cast<std::uint32_t>(Rows.front().size());
    const auto Height = static_cast<std::uint32_t>(Rows.size());
    // BMP rows are padded to a multiple of four bytes: three pixels take 9 bytes and are stored in
    // 12.
    const std::uint32_t Stride = (Width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> Bytes{'B', 'M'};
    // File size: a 14-byte file header and a 40-byte info header, then the rows. The two rows of
    // three pixels used below give 54 + 24 = 78.
    PutLittleEndian(Bytes, 54 + Stride * Height, 4);
    PutLittleEndian(Bytes, 0, 4);
    // Offset of the pixel data, directly after the two headers because 24-bit files need no
    // palette.
    PutLittleEndian(Bytes, 54, 4);
    PutLittleEndian(Bytes, 40, 4);
    PutLittleEndian(Bytes, Width, 4);
    // A positive height declares the rows to be stored from the bottom up, which the reversed loop
    // below has to match.
    PutLittleEndian(Bytes, Height, 4);
    PutLittleEndian(Bytes, 1, 2);
    PutLittleEndian(Bytes, 24, 2);
    // Zero in the compression field means plain, uncompressed pixels.
    PutLittleEndian(Bytes, 0, 4);
    PutLittleEndian(Bytes, Stride * Height, 4);
    PutLittleEndian(Bytes, 2835, 4);
    PutLittleEndian(Bytes, 2835, 4);
    PutLittleEndian(Bytes, 0, 4); // colours used
    PutLittleEndian(Bytes, 0, 4); // colours important
    for (auto Row = Rows.rbegin(); Row != Rows.rend(); ++Row) {
        for (const std::uint32_t Pixel : *Row) PutLittleEndian(Bytes, Pixel, 3);
        // The added bytes are zero, three of them for a row of three pixels.
        Bytes.resize(Bytes.size() + (Stride - Width * 3));
    }
    return Bytes;
}

class CanvasBitmapTest : public CanvasTest
{
protected:
    static constexpr std::uint32_t Magenta = 0xFF00FF;
    static constexpr std::uint32_t A = 0x102030;
    static constexpr std::uint32_t B = 0xA0B0C0;

    CanvasBitmapTest()
    {
        // Magenta stands at the bottom left, which makes it the transparent colour, and also in
        // the middle of the top row, so that transparency is tested away from the corner too.
        Glyph.LoadFromBmp(MakeBmp24({
            {A, Magenta, B},
            {Magenta, B, A},
        }));
    }

    TBitmap Glyph;
};

TEST_F(CanvasBitmapTest, TransparentDrawSkipsTheBottomLeftColour)
{
    // The rest of the test rests on this colour, so it stops here if another one was chosen.
    ASSERT_EQ(Glyph.TransparentPixel(), Magenta);
    Canvas.Draw(4, 5, Glyph, {0, 0, 3, 2}, true);
    EXPECT_EQ(Buffer.At(4, 5), A);
    EXPECT_EQ(Buffer.At(5, 5), Background);
    EXPECT_EQ(Buffer.At(6, 5), B);
    EXPECT_EQ(Buffer.At(4, 6), Background);
    EXPECT_EQ(Buffer.At(5, 6), B);
    EXPECT_EQ(Buffer.At(6, 6), A);
    EXPECT_EQ(PixelsNotEqualTo(Background).size(), 4u);
}

TEST_F(CanvasBitmapTest, OpaqueDrawCopiesTheSourcePartOnly)
{
    // The source's left column, 1, lands at X = 4, so the position given is that of the source
    // part and not of the whole bitmap. Magenta is copied like any other colour here.
    Canvas.Draw(4, 5, Glyph, {1, 0, 3, 2}, false);
    EXPECT_EQ(Buffer.At(4, 5), Magenta);
    EXPECT_EQ(Buffer.At(5, 5), B);
    EXPECT_EQ(Buffer.At(4, 6), B);
    EXPECT_EQ(Buffer.At(5, 6), A);
    EXPECT_EQ(PixelsNotEqualTo(Background).size(), 4u);
}

TEST_F(CanvasBitmapTest, SourceBeyondTheBitmapIsIgnored)
{
    // The bitmap's own (0, 0) is five pixels right of and below the source's corner, so it lands
    // at (4, 4). The source must be cut without shifting what remains.
    Canvas.Draw(-1, -1, Glyph, {-5, -5, 50, 50}, false); // the source's corner lands at (-1, -1)
    EXPECT_EQ(Buffer.At(3, 3), Background);
    EXPECT_EQ(Buffer.At(4, 4), A);
    EXPECT_EQ(Buffer.At(6, 5), A);
    EXPECT_EQ(PixelsNotEqualTo(Background).size(), 6u);
}

TEST_F(CanvasBitmapTest, DrawIsClippedToTheBufferAndClip)
{
    // The first row and first column fall outside the buffer, which leaves the last two pixels of
    // the second row.
    Canvas.Draw(-1, -1, Glyph, {0, 0, 3, 2}, false);
    EXPECT_EQ(PixelsNotEqualTo(Background), (std::vector<TPoint>{{0, 0}, {1, 0}}));
    EXPECT_EQ(Buffer.At(0, 0), B);
    EXPECT_EQ(Buffer.At(1, 0), A);

    Fill(Background);
    Canvas.Draw(22, 15, Glyph, {0, 0, 3, 2}, false);
    // Must add nothing to the two pixels of the call before. The bitmap's first column belongs at
    // INT_MAX + 2147483648 = 4294967295, which would wrap to -1 in 32 bits and bring its other
    // columns into view at row 0.
    Canvas.Draw(INT_MAX, INT_MIN, Glyph, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false);
    EXPECT_EQ(PixelsNotEqualTo(Background), (std::vector<TPoint>{{22, 15}, {23, 15}}));

    Fill(Background);
    // A clip one column wide and two rows high, so just the bitmap's middle column shows.
    Canvas.SetClipRect({5, 5, 6, 7});
    Canvas.Draw(4, 5, Glyph, {0, 0, 3, 2}, false);
    EXPECT_EQ(PixelsNotEqualTo(Background), (std::vector<TPoint>{{5, 5}, {5, 6}}));
}

// --- Text -------------------------------------------------------------------------------

class CanvasTextTest : public CanvasTest
{
protected:
    // Wide enough for the sample texts, and white so that ink darkens the pixels it covers.
    CanvasTextTest() : CanvasTest({120, 30}, White) {}
};

TEST_F(CanvasTextTest, TextStaysInsideItsCell)
{
    const int X = 7;
    const int Y = 5;
    Canvas.TextOut(X, Y, "Run Option", clBlack);
    const std::vector<TPoint> Inked = PixelsNotEqualTo(White);
    // Without a minimum of ink, the loop below would also pass when nothing was drawn.
    EXPECT_GT(Inked.size(), 40u);
    const TRect Cell = Bounds(X, Y, Canvas.TextWidth("Run Option"), Canvas.TextHeight());
    for (const TPoint P : Inked) EXPECT_TRUE(Cell.Contains(P)) << P.X << "," << P.Y;
}

// At the interface sizes the ink is the text's colour itself, as the classic bitmap font's is;
// from 20 pixels up the strokes' edges blend towards the background.
TEST_F(CanvasTextTest, InkIsSolidAtInterfaceSizesAndBlendsTowardsTheTextColourAtLargerOnes)
{
    constexpr std::uint32_t NearlyFull = 0x20; // of 255
    // -19 and -20 lie on either side of the size at which blending begins.
    for (const int Height : {-11, -14, -19, -20, -22}) {
        Fill(White);
        Canvas.Font.Height = Height;
        Canvas.TextOut(2, 2, "Run Option", clRed);
        bool FullyInked = false;
        bool PartlyInked = false;
        for (const TPoint P : PixelsNotEqualTo(White)) {
            const std::uint32_t Pixel = Buffer.At(P.X, P.Y);
            // White and red share a full red channel, so any mix of them keeps it at 0xFF. Green
            // and blue fall together from 255 towards 0 as the ink gets denser.
            EXPECT_EQ(Pixel >> 16, 0xFFu) << P.X << "," << P.Y;
            EXPECT_EQ((Pixel >> 8) & 0xFF, Pixel & 0xFF) << P.X << "," << P.Y;
            FullyInked |= (Pixel & 0xFF) <= NearlyFull;
            // A single pixel that is not pure red is enough to count as blending.
            PartlyInked |= Pixel != 0xFF0000;
        }
        EXPECT_TRUE(FullyInked) << Height << ": the cores of the strokes should be solid";
        EXPECT_EQ(PartlyInked, Height <= -20) << Height << ": edges in grey-scale from 20 pixels up only";
    }
}

// The row with the most ink: the foot of an "L", the bar of a "T".
int WidestInkedRow(const vcl::PixelBuffer& Buffer)
{
    // Stays -1 when no row has dark pixels. Among rows with equal counts the topmost wins, because
    // a later row must exceed the count.
    int Widest = -1;
    int WidestCount = 0;
    for (int Y = 0; Y < Buffer.Height; ++Y) {
        int Count = 0;
        // Dark rather than black: hinting may leave a one-pixel stem a shade short of full ink.
        for (int X = 0; X < Buffer.Width; ++X) Count += (Buffer.At(X, Y) & 0xFF) < 0x80 ? 1 : 0;
        if (Count > WidestCount) {
            Widest = Y;
            WidestCount = Count;
        }
    }
    return Widest;
}

TEST_F(CanvasTextTest, GlyphsStandUprightOnTheBaseline)
{
    // The text's top plus the ascent gives the first row below the letters, so the foot of the "L"
    // is expected one row higher.
    const int Baseline = 5 + vcl::FontEngine::Instance().Ascent(Canvas.Font);
    Canvas.TextOut(3, 5, "L", clBlack);
    EXPECT_EQ(WidestInkedRow(Buffer), Baseline - 1);

    Fill(White);
    Canvas.TextOut(3, 5, "T", clBlack);
    const int Bar = WidestInkedRow(Buffer);
    // A glyph drawn upside down would have its bar near the baseline. The lower bound also fails
    // if no ink was found, since the row is then -1.
    EXPECT_LT(Bar, Baseline - 5);
    EXPECT_GT(Bar, 5);
}

TEST_F(CanvasTextTest, TextIsClippedAndSurvivesExtremeCoordinates)
{
    Canvas.SetClipRect({10, 8, 30, 14});
    // Starts above and to the left of the clip and runs through it, so glyphs are cut at its
    // edges.
    Canvas.TextOut(0, 0, "Run Option Run Option", clBlack);
    Canvas.TextOut(INT_MAX, INT_MAX, "Run Option", clBlack);
    Canvas.TextOut(INT_MIN, INT_MIN, "Run Option", clBlack);
    const std::vector<TPoint> Inked = PixelsNotEqualTo(White);
    // Some ink has to be left inside the clip, or the loop below would check nothing.
    EXPECT_FALSE(Inked.empty());
    for (const TPoint P : Inked) EXPECT_TRUE(Canvas.ClipRect().Contains(P)) << P.X << "," << P.Y;
}

TEST_F(CanvasTextTest, MnemonicUnderlinesOnlyItsLetter)
{
    Canvas.DrawCaption(3, 4, "&Run Option", clBlack, false);
    // Kept as the reference for both comparisons: first with plain text, then with the underlined
    // caption.
    const std::vector<std::uint32_t> Plain = Buffer.Pixels;
    Fill(White);
    Canvas.TextOut(3, 4, "Run Option", clBlack);
    EXPECT_EQ(Buffer.Pixels, Plain) << "the marker itself is not drawn";

    Fill(White);
    Canvas.DrawCaption(3, 4, "&Run Option", clBlack, true);
    // Collects the pixels in which the underlined caption differs from the plain one. The letters
    // themselves cancel out.
    std::vector<TPoint> Added;
    for (int Y = 0; Y < Buffer.Height; ++Y)
        for (int X = 0; X < Buffer.Width; ++X)
            if (Buffer.At(X, Y) != Plain[static_cast<std::size_t>(Y * Buffer.Width + X)])
                Added.push_back({X, Y});

    auto& Engine = vcl::FontEngine::Instance();
    // The underline position counts down from the baseline, which is itself the ascent below the
    // text's top at 4.
    const int Row = 4 + Engine.Ascent(Canvas.Font) + Engine.UnderlinePosition(Canvas.Font);
    ASSERT_LT(Row, 4 + Canvas.TextHeight());
    // Reads the buffer and not Added, because a pixel the letter had already blackened would be
    // missing from the differences. The loop after it shows that nothing changed outside this
    // stretch.
    for (int X = 3; X < 3 + Canvas.TextWidth("R"); ++X) EXPECT_EQ(Buffer.At(X, Row), Black) << X;
    for (const TPoint P : Added) {
        EXPECT_EQ(P.Y, Row);
        EXPECT_TRUE(P.X >= 3 && P.X < 3 + Canvas.TextWidth("R")) << P.X;
    }
}

TEST_F(CanvasTextTest, DoubledAmpersandShowsOneAmpersand)
{
    EXPECT_EQ(Canvas.CaptionWidth("&Run Option"), Canvas.TextWidth("Run Option"));
    EXPECT_EQ(Canvas.CaptionWidth("Save && Exit"), Canvas.TextWidth("Save & Exit"));

    // The doubled marker yields one ampersand and underlines nothing, so the later single marker
    // still applies to the x.
    Canvas.DrawCaption(2, 2, "Save && E&xit", clBlack, true);
    const std::vector<std::uint32_t> Caption = Buffer.Pixels;
    Fill(White);
    Canvas.TextOut(2, 2, "Save & Exit", clBlack);
    EXPECT_NE(Buffer.Pixels, Caption) << "the x is underlined";
    Fill(White);
    Canvas.DrawCaption(2, 2, "Save && E&xit", clBlack, false);
    const std::vector<std::uint32_t> NotUnderlined = Buffer.Pixels;
    Fill(White);
    Canvas.TextOut(2, 2, "Save & Exit", clBlack);
    EXPECT_EQ(Buffer.Pixels, NotUnderlined);
}

TEST_F(CanvasTextTest, InvalidUtf8IsDrawnAsReplacementCharacters)
{
    // The UTF-8 form of U+FFFD, drawn first as the reference picture.
    Canvas.TextOut(2, 2, "\xEF\xBF\xBD", clBlack);
    const std::vector<std::uint32_t> Replacement = Buffer.Pixels;
    // One byte each: a value UTF-8 does not use, a continuation byte without a lead, a lead for
    // overlong forms, and a lead beyond U+10FFFF. Each must give exactly one replacement
    // character.
    for (const std::string Bad : {"\xFF", "\x80", "\xC0", "\xF5"}) {
        Fill(White);
        Canvas.TextOut(2, 2, Bad, clBlack);
        EXPECT_EQ(Buffer.Pixels, Replacement);
    }
}

TEST_F(CanvasTextTest, MarkerInsideACharacterUnderlinesThatCharacter)
{
    Canvas.DrawCaption(2, 2, "\xE2&\x82\xAC&", clBlack, true); // the euro sign, split by a marker
    auto& Engine = vcl::FontEngine::Instance();
    const int Row = 2 + Engine.Ascent(Canvas.Font) + Engine.UnderlinePosition(Canvas.Font);
    // The width of the whole character, since the underline must not stop at the byte where the
    // marker stood.
    const int Width = Canvas.TextWidth("\xE2\x82\xAC");
    for (int X = 2; X < 2 + Width; ++X) EXPECT_EQ(Buffer.At(X, Row), Black) << X;
    // Neither the marker inside the character nor the one at the end, with nothing after it to
    // underline, adds any width.
    EXPECT_EQ(Canvas.CaptionWidth("\xE2&\x82\xAC&"), Width);
}

} // namespace
