// The real program on a private headless KWin at the fractional scales laptops use (1.25,
// 1.5, 1.75) and at 1 and 2: through fractional-scale-v1 and the viewporter it draws at the
// output's own pixels, laid out as the classic platform lays a form out at 120, 144 and 168
// dpi, in its own frame (KWin lets it draw one). The windows KWin captures at the output's
// resolution are the in-memory rendering at that density widened to whole units: as large,
// and, once each is put on whole pixels of the output, pixel for pixel.
//
// Where KWin places a window is seldom a whole pixel at a fractional scale (it centres the
// main window on the output and the dialog and the boxes over their parent, a unit below and
// right of the centre), and a window on a fraction of a pixel KWin 5.27 draws resampled by that
// fraction: each window is moved to whole pixels before its pixels are compared.
#include "ExpectedBox.h"
#include "ExpectedDialog.h"
#include "KWinCompositor.h"
#include "SwayDriver.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <thread>

namespace {

struct Density
{
    const char* Scale;
    int Fraction; // in 120ths, as fractional-scale-v1 sends it
};

// Names the scale in the messages of a failed test.
void PrintTo(const Density& D, std::ostream* Out)
{
    *Out << D.Scale;
}

using Likeness = std::function<bool(const vcl::PixelBuffer&)>;

bool SameSize(const vcl::PixelBuffer& Seen, const vcl::PixelBuffer& Expected)
{
    return Seen.Width == Expected.Width && Seen.Height == Expected.Height;
}

int DifferentPixels(const vcl::PixelBuffer& Seen, const vcl::PixelBuffer& Expected)
{
    if (!SameSize(Seen, Expected)) return -1;
    int Different = 0;
    for (std::size_t I = 0; I < Seen.Pixels.size(); ++I) Different += Seen.Pixels[I] != Expected.Pixels[I];
    return Different;
}

class KWinDensity : public testing::TestWithParam<Density>
{
protected:
    void SetUp() override
    {
        if (!e2e::OnPath("kwin_wayland")) GTEST_SKIP() << "needs kwin_wayland";
        KWin.emplace(std::string("KWinDensity-") + GetParam().Scale, GetParam().Scale);
        ASSERT_TRUE(KWin->Started()) << "KWin or its fake input did not start, see " << KWin->Directory();
        KWin->StartProgram();
    }

    vcl::WaylandScale Scale() const { return {GetParam().Fraction}; }

    // The active window once it is so captioned and Like holds for it; the last capture.
    vcl::PixelBuffer AwaitActive(const std::string& Caption, const Likeness& Like)
    {
        vcl::PixelBuffer Seen;
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            const std::vector<e2e::KWinWindow> Shown = KWin->Windows();
            const bool Active = std::any_of(Shown.begin(), Shown.end(), [&](const e2e::KWinWindow& W) {
                return W.Active && W.Caption == Caption;
            });
            if (Active && Like(Seen = KWin->CaptureActiveWindow())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < GiveUpAt);
        return Seen;
    }

    // The window so captioned moved to the nearest whole pixels of the output up and left,
    // where KWin shows its buffer as it is.
    void PutOnWholePixels(const std::string& Caption)
    {
        const int Step = Scale().Step();
        for (const e2e::KWinWindow& W : KWin->Windows()) {
            if (W.Caption != Caption) continue;
            EXPECT_TRUE(KWin->MoveWindow(Caption, static_cast<int>(W.X) / Step * Step,
                                         static_cast<int>(W.Y) / Step * Step));
        }
    }

    // The window comes as large as Expected, and, on whole pixels, shows what Same expects.
    void ExpectShown(const std::string& Caption, const vcl::PixelBuffer& Expected, const Likeness& Same)
    {
        const int Ppi = Scale().PixelsPerInch();
        const vcl::PixelBuffer Sized =
            AwaitActive(Caption, [&](const vcl::PixelBuffer& Seen) { return SameSize(Seen, Expected); });
        EXPECT_EQ(Sized.Width, Expected.Width)
            << Caption << " at " << Ppi << " dpi: " << KWin->ProgramErrors();
        EXPECT_EQ(Sized.Height, Expected.Height) << Caption << " at " << Ppi << " dpi";
        PutOnWholePixels(Caption);
        const vcl::PixelBuffer Seen = AwaitActive(Caption, Same);
        EXPECT_TRUE(Same(Seen)) << Caption << " at " << Ppi
                                << " dpi on whole pixels: " << DifferentPixels(Seen, Expected)
                                << " pixels differ";
    }

    std::optional<e2e::KWinCompositor> KWin;
};

TEST_P(KWinDensity, TheWindowsAreDrawnAtTheOutputsOwnPixels)
{
    const int Ppi = Scale().PixelsPerInch();
    const vcl::PixelBuffer Main = e2e::RenderMainWindow(Scale());
    ExpectShown("MainForm", Main,
                [&](const vcl::PixelBuffer& Seen) { return DifferentPixels(Seen, Main) == 0; });

    ASSERT_TRUE(KWin->Do("key alt+r"));
    const e2e::ExpectedDialog Dialog = e2e::RenderDialog("", Scale(), true);
    ExpectShown("Option", Dialog.Picture,
                [&](const vcl::PixelBuffer& Seen) { return e2e::SameOutsideEdit(Seen, Dialog); });

    ASSERT_TRUE(KWin->Do("type 1234"));
    ASSERT_TRUE(KWin->Do("key Return"));
    const vcl::PixelBuffer Box = e2e::InWholeUnits(
        vcl::FramedPicture(e2e::LookOf("OptionApp"),
                           e2e::RenderMessageBox("1234", vcl::MessageKind::Information, Ppi), Ppi, true),
        Scale());
    ExpectShown("OptionApp", Box,
                [&](const vcl::PixelBuffer& Seen) { return DifferentPixels(Seen, Box) == 0; });
    ASSERT_TRUE(KWin->Do("key Return"));
}

INSTANTIATE_TEST_SUITE_P(Scales, KWinDensity,
                         testing::Values(Density{"1", 120}, Density{"1.25", 150}, Density{"1.5", 180},
                                         Density{"1.75", 210}, Density{"2", 240}),
                         [](const testing::TestParamInfo<Density>& Info) {
                             return std::to_string(Info.param.Fraction * 100 / 120) + "Percent";
                         });

} // namespace
