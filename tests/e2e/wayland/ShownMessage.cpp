/*
 * The expected box is rendered once, in an active frame, and then compared with what Look gives
 * until a picture matches or 20 seconds are over.
 */
#include "ShownMessage.h"

#include "ExpectedBox.h"
#include "SwayDriver.h"
#include "forms/WindowFrame.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace e2e {
namespace {

// The sizes count as well as the pixels: 200 x 80 and 160 x 100 both hold 16000 pixels, so a
// buffer of one colour would match in either shape.
bool SamePicture(const vcl::PixelBuffer& Seen, const vcl::PixelBuffer& Expected)
{
    return Seen.Width == Expected.Width && Seen.Height == Expected.Height && Seen.Pixels == Expected.Pixels;
}

} // namespace

bool WaitForMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind,
                    const PicturesOf& Look)
{
    const vcl::PixelBuffer Expected =
        vcl::FramedPicture(LookOf(Caption), RenderMessageBox(Text, Kind), 96, true);
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The time is checked only between looks, so a Look that itself waits can make the whole take
    // longer.
    while (std::chrono::steady_clock::now() < GiveUpAt) {
        const std::vector<vcl::PixelBuffer> Seen = Look(Caption);
        if (std::any_of(Seen.begin(), Seen.end(),
                        [&](const vcl::PixelBuffer& Picture) { return SamePicture(Picture, Expected); }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace e2e
