// The system's header before the layer's: the key codes are the system's macros, with the
// layer's values.
#include <windows.h>

#include "vcl/Windows.h"

#include <gtest/gtest.h>

int LayerKeyOfReturnWithSystemHeadersLast();

TEST(SystemHeaders, GiveTheSameKeyCodesWhicheverComesFirst)
{
    EXPECT_EQ(VK_RETURN, 0x0D);
    EXPECT_EQ(VK_APPS, 0x5D);
    EXPECT_EQ(LayerKeyOfReturnWithSystemHeadersLast(), VK_RETURN);
}
