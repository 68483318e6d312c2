// The grapheme cluster rules against Unicode's own test file for them, every line of it:
// auxiliary/GraphemeBreakTest.txt of the Unicode Character Database, which Debian's
// unicode-data package installs (the test package groups have it).
#include "system/Graphemes.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* TestFile = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";

struct Line
{
    std::string Text;
    std::vector<std::size_t> Boundaries; // inside the text, in order
    std::string Source;
};

// A line reads "÷ 0020 × 0308 ÷ 0020 ÷	#  comment": code points, each with the break or the
// join before it.
Line Parse(const std::string& Source)
{
    Line Parsed{{}, {}, Source};
    std::istringstream Words(Source.substr(0, Source.find('#')));
    for (std::string Word; Words >> Word;) {
        if (Word == "\xC3\xB7") {
            if (!Parsed.Text.empty()) Parsed.Boundaries.push_back(Parsed.Text.size());
        } else if (Word != "\xC3\x97")
            vcl::AppendUtf8(Parsed.Text, static_cast<char32_t>(std::stoul(Word, nullptr, 16)));
    }
    if (!Parsed.Boundaries.empty() && Parsed.Boundaries.back() == Parsed.Text.size())
        Parsed.Boundaries.pop_back();
    return Parsed;
}

std::vector<Line> TestLines()
{
    std::ifstream File(TestFile);
    std::vector<Line> Lines;
    for (std::string Source; std::getline(File, Source);)
        if (!Source.empty() && Source[0] != '#') Lines.push_back(Parse(Source));
    return Lines;
}

TEST(GraphemeConformance, EveryLineOfUnicodesTestBreaksWhereItSays)
{
    const std::vector<Line> Lines = TestLines();
    ASSERT_FALSE(Lines.empty()) << TestFile << " is missing: install unicode-data";
    for (const Line& L : Lines) {
        std::vector<std::size_t> Forward;
        for (std::size_t At = vcl::NextCluster(L.Text, 0); At < L.Text.size();
             At = vcl::NextCluster(L.Text, At))
            Forward.push_back(At);
        EXPECT_EQ(Forward, L.Boundaries) << L.Source;
        std::vector<std::size_t> Backward;
        for (std::size_t At = vcl::PreviousCluster(L.Text, L.Text.size()); At > 0;
             At = vcl::PreviousCluster(L.Text, At))
            Backward.insert(Backward.begin(), At);
        EXPECT_EQ(Backward, L.Boundaries) << L.Source;
    }
}

} // namespace
