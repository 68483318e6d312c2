// Inputs with which the fuzz targets broke a unit, each kept as a case of that unit.
#include "controls/EditText.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// EditTextFuzzer: a caret moved to the third byte of a three-byte character stayed there, and
// deleting forward left the first two bytes, which are no valid UTF-8.
TEST(FuzzFindings, NoPositionInsideACharacterIsABoundary)
{
    struct Case
    {
        const char* Text;
        std::vector<std::size_t> Boundaries;
    };
    const Case Cases[] = {
        {"\xEF\xBF\xBD", {0, 3}},
        {"a\xF0\x9F\x98\x80"
         "b",
         {0, 1, 5, 6}},
        {"\xE2\x82\xAC\xAC", {0, 3, 4}},
        {"\xE2\x82"
         "a",
         {0, 1, 2, 3}},
        {"\xBF\xBF\xBF\xBF", {0, 1, 2, 3, 4}},
    };
    for (const Case& C : Cases) {
        const std::string_view Text = C.Text;
        std::vector<std::size_t> Found;
        for (std::size_t I = 0; I <= Text.size(); ++I)
            if (vcl::IsBoundary(Text, I)) Found.push_back(I);
        EXPECT_EQ(Found, C.Boundaries) << C.Text;
        for (std::size_t I = 1; I <= Text.size(); ++I) {
            std::size_t Previous = vcl::PreviousBoundary(Text, I);
            EXPECT_TRUE(vcl::IsBoundary(Text, Previous)) << C.Text << " before " << I;
            EXPECT_LT(Previous, I);
            EXPECT_GE(vcl::NextBoundary(Text, Previous), I) << C.Text << " before " << I;
        }
    }
}

TEST(FuzzFindings, CaretInsideACharacterMovesToItsStart)
{
    vcl::EditText Model;
    Model.SetText("\xEF\xBF\xBD"
                  "x");
    Model.MoveCaret(2, false);
    EXPECT_EQ(Model.Caret(), 0u);
    Model.DeleteForward();
    EXPECT_EQ(Model.Text(), "x");
}

} // namespace
