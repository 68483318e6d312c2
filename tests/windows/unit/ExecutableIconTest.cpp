// An icon resource (MAINICON ICON in the .rc file) is read as the ICO file it was compiled from,
// so that the icon a form asks for is the one the system shows.
#include "platform/Platform.h"
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

namespace {

void Decode(const std::string& Resource, TIcon& Icon)
{
    const auto Data = vcl::ExecutableResource(Resource);
    ASSERT_TRUE(Data) << Resource;
    Icon.LoadFromIco(*Data);
}

TEST(ExecutableIcon, AnIconResourceGivesTheImagesOfItsFile)
{
    TIcon FromGroup, FromFile;
    Decode("MAINICON", FromGroup);
    Decode("ICONFILE", FromFile);
    ASSERT_FALSE(FromFile.Empty());
    EXPECT_EQ(FromGroup.Width(), FromFile.Width());
    EXPECT_EQ(FromGroup.Height(), FromFile.Height());
    EXPECT_EQ(FromGroup.Argb(), FromFile.Argb());
}

TEST(ExecutableIcon, ANameOfNoResourceGivesNothing)
{
    EXPECT_FALSE(vcl::ExecutableResource("NOSUCHICON"));
}

} // namespace
