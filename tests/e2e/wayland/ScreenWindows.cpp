#include "ScreenWindows.h"

#include "SwayDriver.h"
#include "forms/WindowFrame.h"

#include <algorithm>

namespace e2e {
namespace {

// A frame of this look around a blank client: its corners are those of any window of the look.
constexpr TSize SampleClient{120, 80};

vcl::PixelBuffer FramedBlank(const vcl::SurfaceSpec& Look, TSize Client, bool Active)
{
    vcl::PixelBuffer Blank;
    Blank.Resize(Client.cx, Client.cy);
    return vcl::FramedPicture(Look, Blank, 96, Active);
}

// Which pixels of a window of Look are part of one corner of its frame: the border's lines
// within twice the border's width of the corner, not what they enclose (caption bar, client).
struct Corner
{
    bool Right = false;
    bool Bottom = false;
};

class FrameMatcher
{
public:
    explicit FrameMatcher(const vcl::SurfaceSpec& Look)
        : FLook(Look), FEdge(vcl::FrameOfSurface(Look, 96).Left),
          FSample(FramedBlank(Look, SampleClient, true))
    {
    }

    // True when Screen has this corner of the look's frame, its corner pixel at At.
    bool HasCorner(const vcl::PixelBuffer& Screen, TPoint At, Corner C) const
    {
        const int Span = 2 * FEdge;
        const int Left = C.Right ? At.X - Span + 1 : At.X, Top = C.Bottom ? At.Y - Span + 1 : At.Y;
        if (Left < 0 || Top < 0 || Left + Span > Screen.Width || Top + Span > Screen.Height) return false;
        const int SampleLeft = C.Right ? FSample.Width - Span : 0,
                  SampleTop = C.Bottom ? FSample.Height - Span : 0;
        for (int Y = 0; Y < Span; ++Y)
            for (int X = 0; X < Span; ++X) {
                const bool OnBorderColumn = C.Right ? X >= FEdge : X < FEdge;
                const bool OnBorderRow = C.Bottom ? Y >= FEdge : Y < FEdge;
                if (!OnBorderColumn && !OnBorderRow) continue;
                if (Screen.At(Left + X, Top + Y) != FSample.At(SampleLeft + X, SampleTop + Y)) return false;
            }
        return true;
    }

    // The window whose top-left corner is at At, when its other corners are found.
    std::optional<TRect> WindowAt(const vcl::PixelBuffer& Screen, TPoint At) const
    {
        int Right = At.X + 2 * FEdge;
        while (Right < Screen.Width && !HasCorner(Screen, {Right, At.Y}, {.Right = true})) ++Right;
        int Bottom = At.Y + 2 * FEdge;
        while (Bottom < Screen.Height && !HasCorner(Screen, {At.X, Bottom}, {.Bottom = true})) ++Bottom;
        if (Right >= Screen.Width || Bottom >= Screen.Height) return std::nullopt;
        if (!HasCorner(Screen, {Right, Bottom}, {.Right = true, .Bottom = true})) return std::nullopt;
        return TRect{At.X, At.Y, Right + 1, Bottom + 1};
    }

    // True when R's caption bar (its icon aside) is drawn as this look's, active or not.
    bool HasCaptionBar(const vcl::PixelBuffer& Screen, const TRect& R, bool Active) const
    {
        const vcl::FrameMetrics M = vcl::FrameOfSurface(FLook, 96);
        if (R.Width() <= M.Horizontal() || R.Height() <= M.Vertical()) return false;
        const vcl::PixelBuffer Window =
            FramedBlank(FLook, {R.Width() - M.Horizontal(), R.Height() - M.Vertical()}, Active);
        const TSize Size{Window.Width, Window.Height};
        for (int Y = FEdge; Y < M.Top; ++Y)
            for (int X = FEdge; X < Window.Width - FEdge; ++X) {
                if (vcl::HitFrame(FLook, 96, Size, {X, Y}) == vcl::FramePart::SystemMenu) continue;
                if (Screen.At(R.Left + X, R.Top + Y) != Window.At(X, Y)) return false;
            }
        return true;
    }

private:
    vcl::SurfaceSpec FLook;
    int FEdge;
    vcl::PixelBuffer FSample;
};

} // namespace

std::vector<ScreenWindow> FindWindows(const vcl::PixelBuffer& Screen,
                                      const std::vector<std::string>& Captions)
{
    std::vector<ScreenWindow> Found;
    for (const std::string& Caption : Captions) {
        const FrameMatcher Frame(LookOf(Caption));
        for (int Y = 0; Y < Screen.Height; ++Y)
            for (int X = 0; X < Screen.Width; ++X) {
                if (!Frame.HasCorner(Screen, {X, Y}, {})) continue;
                const std::optional<TRect> R = Frame.WindowAt(Screen, {X, Y});
                if (!R) continue;
                for (const bool Active : {true, false})
                    if (Frame.HasCaptionBar(Screen, *R, Active)) Found.push_back({Caption, *R, Active});
            }
    }
    return Found;
}

vcl::PixelBuffer Cut(const vcl::PixelBuffer& Screen, const TRect& R)
{
    vcl::PixelBuffer Part;
    const TRect Inside = R.Intersect({0, 0, Screen.Width, Screen.Height});
    if (Inside.IsEmpty()) return Part;
    Part.Resize(Inside.Width(), Inside.Height());
    for (int Y = 0; Y < Inside.Height(); ++Y)
        std::copy_n(Screen.Row(Inside.Top + Y) + Inside.Left, Inside.Width(), Part.Row(Y));
    return Part;
}

} // namespace e2e
