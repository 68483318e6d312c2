// Where the clusters of the scripts the edit box meets begin and end, on every platform: the
// rules beyond Unicode's own test file (the Indic conjunct of Unicode 15.1) and the clusters
// Backspace takes whole.
#include "system/Graphemes.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets the cases be written as code points, while the functions under test take UTF-8 and count
// positions in bytes.
std::string Utf8(std::u32string_view Text)
{
    std::string Encoded;
    for (const char32_t C : Text) vcl::AppendUtf8(Encoded, C);
    return Encoded;
}

// The text's clusters, each as its own UTF-8.
std::vector<std::string> Clusters(const std::string& Text)
{
    std::vector<std::string> Found;
    // Each returned boundary is the start of the next cluster, so the loop ends only because
    // NextCluster moves forward from any position inside the text. The pieces join up to the whole
    // text, with no byte left out or taken twice.
    for (std::size_t At = 0; At < Text.size();) {
        const std::size_t Next = vcl::NextCluster(Text, At);
        Found.push_back(Text.substr(At, Next - At));
        At = Next;
    }
    return Found;
}

TEST(Graphemes, ClustersOfTheScriptsTheBoxMeets)
{
    struct Case
    {
        const char* What;
        std::u32string Text;
        std::vector<std::u32string> Clusters;
    };
    const Case Cases[] = {
        {"Latin", U"ab", {U"a", U"b"}},
        {"e with a combining acute", U"e\u0301x", {U"e\u0301", U"x"}},
        {"Devanagari: a conjunct and its vowel sign are one",
         U"\u0928\u092E\u0938\u094D\u0924\u0947",
         {U"\u0928", U"\u092E", U"\u0938\u094D\u0924\u0947"}},
        {"Devanagari: a virama at the end stays with its consonant", U"\u0915\u094D", {U"\u0915\u094D"}},
        {"Devanagari: a joiner inside the conjunct",
         U"\u0915\u094D\u200D\u0937",
         {U"\u0915\u094D\u200D\u0937"}},
        {"Thai: a vowel above its consonant",
         U"\u0E2A\u0E27\u0E31\u0E2A",
         {U"\u0E2A", U"\u0E27\u0E31", U"\u0E2A"}},
        {"Arabic with a vowel mark", U"\u0645\u064E\u0631", {U"\u0645\u064E", U"\u0631"}},
        {"a family joined by ZWJ",
         U"\U0001F468\u200D\U0001F469\u200D\U0001F467",
         {U"\U0001F468\u200D\U0001F469\u200D\U0001F467"}},
        {"two flags",
         U"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8",
         {U"\U0001F1EF\U0001F1F5", U"\U0001F1FA\U0001F1F8"}},
        {"a Hangul syllable of jamo, then a precomposed one",
         U"\u1100\u1161\u11A8\uAC00",
         {U"\u1100\u1161\u11A8", U"\uAC00"}},
        {"a precomposed LV syllable takes a trailing jamo",
         U"\uAC00\u11A8\uAC01\u11A8",
         {U"\uAC00\u11A8", U"\uAC01\u11A8"}},
        {"CR LF", U"a\r\nb", {U"a", U"\r\n", U"b"}},
    };
    for (const Case& C : Cases) {
        std::vector<std::string> Expected;
        for (const std::u32string& Cluster : C.Clusters) Expected.push_back(Utf8(Cluster));
        EXPECT_EQ(Clusters(Utf8(C.Text)), Expected) << C.What;
    }
}

TEST(Graphemes, StartAndEndOfTheClusterAPositionLiesIn)
{
    // The letter a takes 1 byte and each Devanagari code point 3, so the conjunct of four code
    // points starts at 1 + 3 + 3 = 7 and ends at 19, where b begins. The text has 20 bytes, which
    // makes Text.size() - 1 the end of the conjunct.
    const std::string Text = Utf8(U"a\u0928\u092E\u0938\u094D\u0924\u0947b");
    const std::size_t Conjunct = 7; // after a, na, ma
    // Runs over bytes 8 to 18, which includes positions in the middle of a code point's UTF-8
    // sequence; these too must resolve to the whole conjunct.
    for (std::size_t Inside = Conjunct + 1; Inside < Text.size() - 1; ++Inside) {
        EXPECT_EQ(vcl::ClusterStart(Text, Inside), Conjunct) << Inside;
        EXPECT_EQ(vcl::ClusterEnd(Text, Inside), Text.size() - 1) << Inside;
    }
    EXPECT_EQ(vcl::ClusterStart(Text, Conjunct), Conjunct);
    // A position on a boundary is its own start and its own end: ClusterEnd does not go on to the
    // end of the cluster that begins there.
    EXPECT_EQ(vcl::ClusterEnd(Text, Conjunct), Conjunct);
    // A position past the text is held to its length, here 20.
    EXPECT_EQ(vcl::ClusterEnd(Text, 99), Text.size());
}

TEST(Graphemes, PicturesAreTheClustersOfEmojiAndFlags)
{
    struct Case
    {
        std::u32string Text;
        bool Picture;
    };
    // An emoji of a single code point, U+1F600, is expected to give false, while a heart or a
    // digit followed by U+FE0F gives true. Several code points alone are not enough either, as the
    // accented e, the conjunct and the jamo show.
    const Case Cases[] = {
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467", true},
        {U"\U0001F1EF\U0001F1F5", true},
        {U"\U0001F44D\U0001F3FD", true},
        {U"\u2764\uFE0F", true},
        {U"1\uFE0F\u20E3", true},
        {U"\U0001F600", false},
        {U"e\u0301", false},
        {U"\u0938\u094D\u0924\u0947", false},
        {U"\u1100\u1161", false},
    };
    for (const Case& C : Cases) EXPECT_EQ(vcl::IsPictureCluster(Utf8(C.Text), 0), C.Picture) << Utf8(C.Text);
}

} // namespace
