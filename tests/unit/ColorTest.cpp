#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ColorTest, SystemColorsFollowTheClassicGreyScheme)
{
    const struct
    {
        TColor System;
        TColor Rgb;
    } Cases[] = {
        {clScrollBar, clSilver},     {clBackground, 0x808000},
        {clActiveCaption, 0x800000}, {clInactiveCaption, clGray},
        {clMenu, clSilver},          {clWindow, clWhite},
        {clWindowFrame, clBlack},    {clMenuText, clBlack},
        {clWindowText, clBlack},     {clCaptionText, clWhite},
        {clActiveBorder, clSilver},  {clInactiveBorder, clSilver},
        {clAppWorkSpace, clGray},    {clHighlight, 0x800000},
        {clHighlightText, clWhite},  {clBtnFace, 0xC0C0C0},
        {clBtnShadow, 0x808080},     {clGrayText, clGray},
        {clBtnText, clBlack},        {clInactiveCaptionText, clSilver},
        {clBtnHighlight, 0xFFFFFF},  {cl3DDkShadow, clBlack},
        {cl3DLight, 0xC0C0C0},       {clInfoText, clBlack},
        {clInfoBk, 0xE1FFFF},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE("system colour " + std::to_string(Case.System & 0xFF));
        EXPECT_EQ(ColorToRGB(Case.System), Case.Rgb);
    }
}

TEST(ColorTest, PlainColorsPassAndUnknownSystemColorsAreBlack)
{
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ColorToRGB(clOlive), clOlive);
    for (const TColor Unknown : {clSystemColor | 25, clSystemColor | 0xFF, clSystemColor | 0x100 | 15, -1})
        EXPECT_EQ(ColorToRGB(Unknown), clBlack) << std::hex << Unknown;
}

TEST(ColorTest, PixelsSwapRedAndBlue)
{
    EXPECT_EQ(ColorToPixel(0x123456), 0x563412u);
    EXPECT_EQ(ColorToPixel(clRed), 0xFF0000u);
    EXPECT_EQ(ColorToPixel(clNavy), 0x000080u);
    EXPECT_EQ(ColorToPixel(clInfoBk), 0xFFFFE1u);
    EXPECT_EQ(ColorToPixel(clHighlight), 0x000080u);
}

TEST(ColorTest, IdentToColorKnowsEveryName)
{
    const struct
    {
        const char* Name;
        TColor Color;
    } Cases[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clScrollBar", clScrollBar},
        {"clBackground", clBackground},
        {"clActiveCaption", clActiveCaption},
        {"clInactiveCaption", clInactiveCaption},
        {"clMenu", clMenu},
        {"clWindow", clWindow},
        {"clWindowFrame", clWindowFrame},
        {"clMenuText", clMenuText},
        {"clWindowText", clWindowText},
        {"clCaptionText", clCaptionText},
        {"clActiveBorder", clActiveBorder},
        {"clInactiveBorder", clInactiveBorder},
        {"clAppWorkSpace", clAppWorkSpace},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},
        {"clInactiveCaptionText", clInactiveCaptionText},
        {"clBtnHighlight", clBtnHighlight},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
        {"clInfoText", clInfoText},
        {"clInfoBk", clInfoBk},
        {"CLBTNFACE", clBtnFace},
        {"clwindowtext", clWindowText},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TColor Color = 0x5A5A5A;
        EXPECT_TRUE(IdentToColor(Case.Name, Color));
        EXPECT_EQ(Color, Case.Color);
    }
}

TEST(ColorTest, IdentToColorRefusesOtherNames)
{
    for (const char* Name :
         {"", "cl", "clNone", "clBtnFac", "clBtnFaceX", "BtnFace", "clSystemColor", " clRed"}) {
        SCOPED_TRACE(Name);
        TColor Color = 0x5A5A5A;
        EXPECT_FALSE(IdentToColor(Name, Color));
        EXPECT_EQ(Color, 0x5A5A5A);
    }
}

} // namespace
