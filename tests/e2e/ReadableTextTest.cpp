// Every caption and the edit box's value, read back from the real X display's pixels by an
// OCR engine (tesseract) at the size they are drawn: the text is legible as drawn, which pixel
// equality with the in-memory rendering alone does not show.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "PrivateHome.h"
#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"
#include "vcl/Types.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Where the layouts (res/MainUnit.dfm, res/OptionUnit.dfm) put the controls, in client pixels
// at 96 pixels per inch, inside the buttons' bevels and the edit box's border.
const TRect RunOptionButton = Bounds(403, 59, 80, 19);
const TRect OptionLabel = Bounds(66, 56, 44, 21);
const TRect OptionEdit = Bounds(115, 59, 115, 15);
const TRect OkButton = Bounds(107, 115, 69, 19);
const TRect CancelButton = Bounds(195, 115, 69, 19);

using InkMask = std::vector<std::vector<bool>>;

// The near-black ink of Area: the buttons' glyphs, the box's icons and the bevels are coloured
// or grey and drop out, and the text alone is left.
InkMask InkOf(const vcl::PixelBuffer& Pixels, TRect Area)
{
    constexpr std::uint32_t Dark = 0x30; // the focus rectangle's dots are 0x3F3F3F
    Area = Area.Intersect({0, 0, Pixels.Width, Pixels.Height});
    InkMask Ink(static_cast<std::size_t>(Area.Height()),
                std::vector<bool>(static_cast<std::size_t>(Area.Width())));
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
        for (int X = Area.Left; X < Area.Right; ++X) {
            const std::uint32_t Pixel = Pixels.At(X, Y);
            Ink[static_cast<std::size_t>(Y - Area.Top)][static_cast<std::size_t>(X - Area.Left)] =
                (Pixel >> 16) < Dark && ((Pixel >> 8) & 0xFF) < Dark && (Pixel & 0xFF) < Dark;
        }
    return Ink;
}

// Takes out a mnemonic's underline: the runs of five pixels or more in the lowest row with
// ink, where no letter of these captions ends so wide. Tesseract reads the underlined R of
// "Run Option" as a B, as it would any letter with a bar under it.
void EraseUnderline(InkMask& Ink)
{
    constexpr std::size_t LongestFoot = 4;
    const auto Lowest = std::find_if(Ink.rbegin(), Ink.rend(), [](const std::vector<bool>& Row) {
        return std::count(Row.begin(), Row.end(), true) > 0;
    });
    if (Lowest == Ink.rend()) return;
    std::vector<bool>& Row = *Lowest;
    for (std::size_t Start = 0; Start < Row.size();) {
        std::size_t End = Start;
        while (End < Row.size() && Row[End]) ++End;
        if (End - Start > LongestFoot)
            std::fill(Row.begin() + static_cast<std::ptrdiff_t>(Start),
                      Row.begin() + static_cast<std::ptrdiff_t>(End), false);
        Start = End + 1;
    }
}

// Ink as a black on white image with a blank margin round it: tesseract misreads text that
// starts at the image's edge.
std::filesystem::path ImageOf(const InkMask& Ink)
{
    constexpr std::size_t Margin = 8;
    const std::size_t Width = Ink.empty() ? 0 : Ink.front().size();
    const std::filesystem::path File = e2e::PrivateHome() / "read.pgm";
    std::ofstream Out(File, std::ios::binary);
    Out << "P5 " << Width + 2 * Margin << " " << Ink.size() + 2 * Margin << " 255\n";
    const std::string Blank(Width + 2 * Margin, '\xFF');
    for (std::size_t Y = 0; Y < Margin; ++Y) Out << Blank;
    for (const std::vector<bool>& Row : Ink) {
        Out << Blank.substr(0, Margin);
        for (const bool Inked : Row) Out.put(Inked ? '\0' : '\xFF');
        Out << Blank.substr(0, Margin);
    }
    for (std::size_t Y = 0; Y < Margin; ++Y) Out << Blank;
    return File;
}

// The words tesseract reads in Image, without the punctuation around them. PageLayout is its
// --psm: 7 for one line, 11 for words anywhere. Its least x-height is lowered from 10 pixels
// to 4: the interface font's is 6.
std::vector<std::string> WordsIn(const std::filesystem::path& Image, int PageLayout)
{
    const std::string Command = "tesseract '" + Image.string() + "' - --psm " + std::to_string(PageLayout) +
                                " -c textord_min_xheight=4 2>/dev/null";
    FILE* Reader = popen(Command.c_str(), "r");
    if (!Reader) return {};
    std::string Text;
    for (int C = std::fgetc(Reader); C != EOF; C = std::fgetc(Reader)) Text.push_back(static_cast<char>(C));
    pclose(Reader);
    std::vector<std::string> Words;
    std::istringstream Stream(Text);
    for (std::string Word; Stream >> Word;) {
        const auto Letter = [](unsigned char C) { return std::isalnum(C) != 0; };
        const auto First = std::find_if(Word.begin(), Word.end(), Letter);
        const auto Last = std::find_if(Word.rbegin(), Word.rend(), Letter).base();
        if (First < Last) Words.emplace_back(First, Last);
    }
    return Words;
}

std::string Joined(const std::vector<std::string>& Words)
{
    std::string All;
    for (const std::string& Word : Words) All += (All.empty() ? "" : " ") + Word;
    return All;
}

// The window's pixels once two looks a tenth of a second apart agree: the last key's repaint
// has reached the screen.
vcl::PixelBuffer SettledPixels(e2e::XClient& X, Window W)
{
    vcl::PixelBuffer Last = X.Pixels(W);
    for (int Look = 0; Look < 50; ++Look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        vcl::PixelBuffer Now = X.Pixels(W);
        if (Now.Pixels == Last.Pixels) return Now;
        Last = std::move(Now);
    }
    return Last;
}

struct Reading
{
    std::string What;
    TRect Area;
    std::string Expected; // whole words, in order
    bool Underlined = false;
};

// One line of text read in Case's area.
void ExpectRead(const vcl::PixelBuffer& Pixels, const Reading& Case)
{
    InkMask Ink = InkOf(Pixels, Case.Area);
    if (Case.Underlined) EraseUnderline(Ink);
    EXPECT_EQ(Joined(WordsIn(ImageOf(Ink), 7)), Case.Expected) << Case.What;
}

// Every word Expected is among the words read anywhere in the box.
void ExpectBoxSays(e2e::XClient& X, const std::vector<std::string>& Expected)
{
    const Window Box = X.WaitForWindow("OptionApp");
    ASSERT_NE(Box, None);
    ASSERT_TRUE(X.WaitForFocus(Box));
    const vcl::PixelBuffer Pixels = SettledPixels(X, Box);
    const std::vector<std::string> Read =
        WordsIn(ImageOf(InkOf(Pixels, {0, 0, Pixels.Width, Pixels.Height})), 11);
    for (const std::string& Word : Expected)
        EXPECT_NE(std::find(Read.begin(), Read.end(), Word), Read.end())
            << Word << " not in: " << Joined(Read);
}

TEST(ReadableText, TesseractReadsEveryCaptionAndTheValueFromTheScreenAtTheirOwnSize)
{
    e2e::XServer Server(false);
    e2e::XClient X(Server.Name());
    e2e::Process App({OPTIONAPP_PATH}, Server.Name());
    e2e::RealUser User{X};
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_TRUE(X.WaitForFocus(Main));
    ExpectRead(SettledPixels(X, Main), {"the main window's button", RunOptionButton, "Run Option", true});

    const Window Dialog = User.OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    X.Key("Tab"); // the focus moves on, and the value shows without its selection
    const vcl::PixelBuffer Pixels = SettledPixels(X, Dialog);
    for (const Reading& Case :
         {Reading{"the label", OptionLabel, "Option"}, Reading{"the edit box's value", OptionEdit, "50"},
          Reading{"OK", OkButton, "OK"}, Reading{"Cancel", CancelButton, "Cancel"}})
        ExpectRead(Pixels, Case);

    X.Key("shift+Tab");
    X.Type("42");
    X.Key("Return");
    ExpectBoxSays(X, {"42", "OK"});
    User.ExpectBox("42");
    User.OpenDialog(Main);
    X.Type("abc");
    X.Key("Return");
    ExpectBoxSays(X, {"abc", "is", "not", "a", "valid", "integer", "value", "OK"});
    User.ExpectBox("'abc' is not a valid integer value", vcl::MessageKind::Error);
    User.ExpectBox("50");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

} // namespace
