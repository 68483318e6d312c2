/*
 * Keeps font answers as tab-separated lines of text and takes them back in a later run only while
 * the environment, the watched paths and the font file still match what was written. The first
 * Find loads the record, which Read accepts whole or not at all. A Find that has no answer fills
 * FDepends if there is a file to write, and Remember needs it filled before it adds an answer and
 * writes. Find must therefore come before Remember.
 */
#include "platform/linux/fonts/RememberedFonts.h"

#include "platform/Platform.h"
#include "platform/linux/FileContents.h"
#include "platform/linux/fonts/FontDependencies.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <unistd.h>

namespace vcl {

namespace {

namespace fs = std::filesystem;

constexpr const char* FirstLine = "OptionApp remembered fonts 1";
constexpr const char* LastLine = "end";

// Holds a tab of its own: bold and italic DejaVu Sans gives "bold italic", a tab, "DejaVu Sans".
// An answer line therefore splits into seven parts.
std::string Question(const std::string& Family, bool Bold, bool Italic)
{
    return std::string(Bold ? "bold" : "regular") + (Italic ? " italic" : "") + "\t" + Family;
}

// The parts of Text between the separators.
std::vector<std::string_view> Split(std::string_view Text, char Separator)
{
    std::vector<std::string_view> Parts;
    for (std::size_t Start = 0;;) {
        const std::size_t End = Text.find(Separator, Start);
        // At the last part End is npos, and substr cuts the oversized count to what is left. Empty
        // text gives one empty part.
        Parts.push_back(Text.substr(Start, End - Start));
        if (End == std::string_view::npos) return Parts;
        Start = End + 1;
    }
}

// Whether every path line of Lines still describes its path, and every watched root has one.
bool PathsHold(std::span<const std::string_view> Lines)
{
    std::vector<std::string> Described;
    for (const std::string_view Line : Lines) {
        const std::vector<std::string_view> Parts = Split(Line, '\t');
        if (Parts.size() != 3 || Parts[0] != "path") return false;
        Described.emplace_back(Parts[2]);
        if (Identity(Described.back()) != Parts[1]) return false;
    }
    // binary_search needs the order. A root without a line makes the record out of date even when
    // each line it has still holds.
    std::sort(Described.begin(), Described.end());
    for (const fs::path& Root : WatchedRoots())
        if (!std::binary_search(Described.begin(), Described.end(), Root.string())) return false;
    return true;
}

// "answer", the question's two fields, whether it stands in, the face's index, the font file's
// identity, and its path.
std::string AnswerLine(const std::string& Question, const FontFile& File, const std::string& Identity)
{
    // Read takes these fields by position: 3 stands in, 4 index, 5 identity, 6 path.
    return "answer\t" + Question + "\t" + (File.StandsIn ? "1" : "0") + "\t" + std::to_string(File.Index) +
           "\t" + Identity + "\t" + File.Path;
}

// A name for the executable's place, the same in every run: a record of each installed copy,
// so that two copies taking turns do not each find the other's record out of date.
std::string PlaceName(const std::string& Executable)
{
    std::uint64_t Hash = 0xcbf29ce484222325; // FNV-1a
    for (const unsigned char Byte : Executable) Hash = (Hash ^ Byte) * 0x100000001b3;
    char Name[17];
    std::snprintf(Name, sizeof Name, "%016llx", static_cast<unsigned long long>(Hash));
    return Name;
}

// A tab or newline inside a field would shift the fields or lines that Read counts.
bool Printable(const std::string& Text)
{
    return Text.find_first_of("\t\n") == std::string::npos;
}

} // namespace

// A variable that is unset or not an absolute path is passed over. The empty result turns off both
// loading and remembering.
fs::path RememberedFontsFile()
{
    fs::path Folder;
    if (const char* Cache = std::getenv("XDG_CACHE_HOME"); Cache && Cache[0] == '/')
        Folder = Cache;
    else if (const char* Home = std::getenv("HOME"); Home && Home[0] == '/')
        Folder = fs::path(Home) / ".cache";
    else
        return {};
    return Folder / "optionapp" / ("fonts-" + PlaceName(ExecutablePath()));
}

RememberedFonts& RememberedFonts::Instance()
{
    static RememberedFonts Record(RememberedFontsFile());
    return Record;
}

RememberedFonts::RememberedFonts(fs::path File) : FFile(std::move(File)) {}

void RememberedFonts::Load()
{
    if (FLoaded) return;
    // Set before reading, so a record that was refused is not read again at each Find.
    FLoaded = true;
    if (FFile.empty()) return;
    if (!Read(FileContents(FFile.c_str()))) {
        // Read may have added answers before it met a bad line.
        FDepends.clear();
        FAnswers.clear();
    }
}

// The record: its first line, the environment's lines as they are now, the watched paths'
// lines, the answers, and its last line.
bool RememberedFonts::Read(const std::string& Text)
{
    if (Text.empty() || Text.back() != '\n') return false;
    // Without dropping the final newline, Split would end with an empty part and the last line
    // would never match.
    const std::vector<std::string_view> Lines =
        Split(std::string_view(Text).substr(0, Text.size() - 1), '\n');
    if (Lines.size() < 2 || Lines.front() != FirstLine || Lines.back() != LastLine) return false;
    const std::vector<std::string> Environment = EnvironmentLines();
    // The size is checked first so that equal stays inside Lines: three environment lines need at
    // least five lines.
    if (Lines.size() < Environment.size() + 2 ||
        !std::equal(Environment.begin(), Environment.end(), Lines.begin() + 1))
        return false;
    const auto PathsBegin = Lines.begin() + static_cast<std::ptrdiff_t>(Environment.size()) + 1;
    const auto AnswersBegin = std::find_if(
        PathsBegin, Lines.end() - 1, [](std::string_view Line) { return Line.starts_with("answer\t"); });
    if (!PathsHold({PathsBegin, AnswersBegin})) return false;
    for (auto Line = AnswersBegin; Line != Lines.end() - 1; ++Line) {
        const std::vector<std::string_view> Parts = Split(*Line, '\t');
        if (Parts.size() != 7 || Parts[0] != "answer" || (Parts[3] != "0" && Parts[3] != "1")) return false;
        // The -1 refuses an empty field and a number too large for int: from_chars then reaches
        // the end but leaves Index alone. For "12x" it stops early instead.
        int Index = -1;
        const char* const IndexEnd = Parts[4].data() + Parts[4].size();
        if (std::from_chars(Parts[4].data(), IndexEnd, Index).ptr != IndexEnd || Index < 0 || Index > 0xFFFF)
            return false;
        FAnswers.push_back({std::string(Parts[1]) + "\t" + std::string(Parts[2]),
                            {std::string(Parts[6]), Index, Parts[3] == "1"},
                            std::string(Parts[5])});
    }
    // Copied, since the views point into Text. These lines have just been found to hold, so a
    // later Find need not describe them again.
    FDepends.assign(Lines.begin() + 1, AnswersBegin);
    return true;
}

std::optional<FontFile> RememberedFonts::Find(const std::string& Family, bool Bold, bool Italic)
{
    Load();
    const std::string Asked = Question(Family, Bold, Italic);
    const auto Known = std::find_if(FAnswers.begin(), FAnswers.end(),
                                    [&](const KeptAnswer& Kept) { return Kept.Question == Asked; });
    if (Known != FAnswers.end() && Identity(Known->File.Path) == Known->Identity) return Known->File;
    // Gone from memory only; the file keeps the stale answer until the next Write.
    if (Known != FAnswers.end()) FAnswers.erase(Known);
    if (FDepends.empty() && !FFile.empty()) {
        // Described before fontconfig is asked, so a font folder changed during the lookup makes
        // the record fail in the next run instead of passing as current.
        FDepends = EnvironmentLines();
        const std::vector<std::string> Paths = WatchedPathLines();
        FDepends.insert(FDepends.end(), Paths.begin(), Paths.end());
    }
    return std::nullopt;
}

void RememberedFonts::Remember(const std::string& Family, bool Bold, bool Italic, const FontFile& Answer)
{
    if (FDepends.empty() || !Printable(Family) || !Printable(Answer.Path)) return;
    const std::string Asked = Question(Family, Bold, Italic);
    // Leaves one answer for each question.
    std::erase_if(FAnswers, [&](const KeptAnswer& Kept) { return Kept.Question == Asked; });
    FAnswers.push_back({Asked, Answer, Identity(Answer.Path)});
    Write();
}

// Written beside the record and renamed over it, so that a reader sees the old or the new one.
void RememberedFonts::Write() const
{
    std::error_code Failed;
    fs::create_directories(FFile.parent_path(), Failed);
    // The process number keeps two running copies from writing into the same unfinished file.
    const fs::path Written = FFile.string() + "." + std::to_string(getpid());
    std::string Text = std::string(FirstLine) + '\n';
    for (const std::string& Line : FDepends) Text += Line + '\n';
    for (const KeptAnswer& Kept : FAnswers)
        Text += AnswerLine(Kept.Question, Kept.File, Kept.Identity) + '\n';
    Text += std::string(LastLine) + '\n';
    if (!WriteFileContents(Written.c_str(), Text)) {
        fs::remove(Written, Failed);
        return;
    }
    fs::rename(Written, FFile, Failed);
    if (Failed) fs::remove(Written, Failed);
}

} // namespace vcl
