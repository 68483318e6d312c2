// The font files that answered the program's requests in earlier runs, kept in the user's
// cache folder ($XDG_CACHE_HOME/optionapp/) beside everything a fresh answer depends on
// (FontDependencies.h), so that a run whose answers all hold never loads fontconfig.
#pragma once

#include "platform/linux/fonts/FontMatch.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

// An answer is taken only while the variables, files and folders it depends on and its own
// font file are as they were when it was found; otherwise fontconfig is asked again. A record
// that cannot be read whole, from its first line to its last, counts as none. Nothing is
// remembered when there is no cache folder to keep it in.
class RememberedFonts
{
public:
    // The process's record, in the user's cache folder.
    static RememberedFonts& Instance();
    // A record kept in File, or none when File is empty.
    explicit RememberedFonts(std::filesystem::path File);

    // The answer remembered for the question, if it still holds. Without one, what a fresh
    // answer depends on is described now, before it is looked up, for Remember.
    std::optional<FontFile> Find(const std::string& Family, bool Bold, bool Italic);
    // Keeps Answer for the question and writes the record anew.
    void Remember(const std::string& Family, bool Bold, bool Italic, const FontFile& Answer);

private:
    struct KeptAnswer
    {
        std::string Question;
        FontFile File;
        std::string Identity; // of File.Path when the answer was found
    };

    void Load();
    bool Read(const std::string& Text);
    void Write() const;

    std::filesystem::path FFile;
    bool FLoaded = false;
    // What the answers depend on, as it is now; empty until known.
    std::vector<std::string> FDepends;
    std::vector<KeptAnswer> FAnswers;
};

// Where the process keeps its record: $XDG_CACHE_HOME/optionapp/fonts-PLACE, or
// ~/.cache/optionapp/fonts-PLACE, PLACE naming the executable's path; empty when neither
// variable names a folder.
std::filesystem::path RememberedFontsFile();

} // namespace vcl
