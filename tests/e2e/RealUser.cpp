// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"

#include "ExpectedBox.h"

namespace e2e {

Window RealUser::OpenDialog(Window Main)
{
    // The key press goes to whichever window has the focus, so it must wait until the main window
    // holds it.
    if (!FX.WaitForFocus(Main)) {
        ADD_FAILURE() << "the main window never had the focus";
        return None;
    }
    FX.Key("alt+r");
    Window Dialog = FX.WaitForWindow("Option");
    if (Dialog == None) {
        ADD_FAILURE() << "Alt+R opened no dialog";
        return None;
    }
    // These two checks are not fatal: a dialog that misses the focus or the active state fails the
    // test but is still returned.
    EXPECT_TRUE(FX.WaitForFocus(Dialog)) << "the dialog never had the focus";
    EXPECT_TRUE(FX.WaitForActive(Dialog)) << "the window manager never made the dialog active";
    return Dialog;
}

void RealUser::ExpectBox(const std::string& Text, vcl::MessageKind Kind, int PixelsPerInch)
{
    Window Box = FX.WaitForWindow("OptionApp");
    // A failed ASSERT leaves only this function; the calling test goes on to its next step.
    ASSERT_NE(Box, None) << "no message box for " << Text;
    ASSERT_TRUE(FX.WaitForFocus(Box));
    vcl::PixelBuffer Expected = RenderMessageBox(Text, Kind, PixelsPerInch);
    const vcl::PixelBuffer Seen = FX.WaitForPixels(Box, Expected);
    EXPECT_EQ(Seen.Width, Expected.Width) << Text;
    EXPECT_EQ(Seen.Height, Expected.Height) << Text;
    EXPECT_TRUE(Seen.Pixels == Expected.Pixels) << "the box does not say " << Text;
    FX.Key("Return");
    EXPECT_TRUE(FX.WaitForUnmapped(Box));
}

bool RealUser::DismissBox()
{
    // Failure is reported by the return value alone, so the caller decides whether it fails the
    // test.
    Window Box = FX.WaitForWindow("OptionApp");
    if (Box == None || !FX.WaitForFocus(Box)) return false;
    FX.Key("Return");
    return FX.WaitForUnmapped(Box);
}

} // namespace e2e
