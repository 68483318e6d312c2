// A font's answer remembered between runs is taken only while everything it depends on is as
// it was, and a record that cannot be read whole is taken for none. Each case runs the lookup
// in processes of their own (font_answer) with a private home, changes one thing between two
// runs, and sees whether the second run looked the font up again, loading fontconfig. The
// font asked for, "Zzyzxq Sans", is a copy of DejaVu Sans renamed, installed in the private
// home only; without it DejaVu Sans stands in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* Family = "Zzyzxq Sans";

std::string FileText(const fs::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

void WriteFile(const fs::path& Path, const std::string& Text)
{
    fs::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Text;
}

std::string Utf16(const std::string& Ascii)
{
    std::string Wide;
    for (char C : Ascii) Wide += {'\0', C};
    return Wide;
}

void ReplaceAll(std::string& Text, const std::string& From, const std::string& To)
{
    for (auto At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
}

// A DejaVu face whose names say "Zzyzxq Sans": the same outlines under a family of its own.
std::string RenamedFace(const char* File)
{
    std::string Face = FileText(fs::path("/usr/share/fonts/truetype/dejavu") / File);
    ReplaceAll(Face, "DejaVu Sans", Family);
    ReplaceAll(Face, Utf16("DejaVu Sans"), Utf16(Family));
    return Face;
}

struct Answer
{
    std::string Path;
    std::string StandsIn;
    bool LookedUp = false;
    std::string Printed;
};

// A user of their own: a home, and a copy of font_answer in a folder of its own with the
// layer's modules where it looks for them.
class PrivateUser
{
public:
    PrivateUser()
    {
        static int Made = 0;
        Root = fs::temp_directory_path() /
               ("optionapp-remembered-" + std::to_string(getpid()) + "-" + std::to_string(Made++));
        Home = Root / "home";
        Program = Root / "bin" / "font_answer";
        fs::create_directories(Home);
        fs::create_directories(Program.parent_path());
        fs::copy_file(FONT_ANSWER_PATH, Program);
        const fs::path Modules = Program.parent_path() / VCL_MODULE_FROM_EXECUTABLE;
        fs::create_directories(Modules.parent_path());
        fs::create_directory_symlink(
            fs::canonical(fs::path(FONT_ANSWER_PATH).parent_path() / VCL_MODULE_FROM_EXECUTABLE), Modules);
    }
    ~PrivateUser() { fs::remove_all(Root); }
    PrivateUser(const PrivateUser&) = delete;
    PrivateUser& operator=(const PrivateUser&) = delete;

    fs::path UserFonts() const { return Home / ".local/share/fonts"; }
    fs::path UserConfiguration() const { return Home / ".config/fontconfig"; }
    // The one record in the user's cache folder.
    fs::path Record() const
    {
        std::vector<fs::path> Records;
        for (const fs::directory_entry& Entry : fs::directory_iterator(Home / ".cache/optionapp"))
            Records.push_back(Entry.path());
        EXPECT_EQ(Records.size(), 1u);
        return Records.empty() ? fs::path() : Records.front();
    }

    void InstallFont(const char* Name, const char* From = "DejaVuSans.ttf") const
    {
        WriteFile(UserFonts() / Name, RenamedFace(From));
        CacheUserFonts();
    }

    // The cache of the user's font folder made anew in the user's cache folder, as installing
    // or removing a font does. fc-cache is told no other place, or it would write into the
    // system's cache folder, which every other home's answers depend on; and a folder left
    // without its cache would send the lookup to the whole configuration, which writes there too.
    void CacheUserFonts() const
    {
        const fs::path Configuration = Root / "fc-cache.conf";
        WriteFile(Configuration, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + UserFonts().string() +
                                     "</dir><cachedir>" + (Home / ".cache/fontconfig").string() +
                                     "</cachedir></fontconfig>\n");
        Run("fc-cache '" + UserFonts().string() + "'", {"FONTCONFIG_FILE=" + Configuration.string()});
    }

    Answer Ask(const std::vector<std::string>& Environment = {}) const { return AskOf(Program, Environment); }

    // The answer of a program at another place, beside the first in the same folders.
    Answer AskOf(const fs::path& Asking, const std::vector<std::string>& Environment = {}) const
    {
        std::istringstream Printed(Run("'" + Asking.string() + "' '" + Family + "'", Environment));
        Answer Found;
        std::getline(Printed, Found.Printed);
        std::istringstream Fields(Found.Printed);
        std::string Index, How;
        std::getline(Fields, Found.Path, '\t');
        std::getline(Fields, Index, '\t');
        std::getline(Fields, Found.StandsIn, '\t');
        std::getline(Fields, How, '\t');
        Found.LookedUp = How == "looked up";
        EXPECT_TRUE(How == "looked up" || How == "remembered") << Found.Printed;
        return Found;
    }

    fs::path Root, Home, Program;

private:
    // Command with nothing of this process's environment but the variables named here (and the
    // sanitizer's options).
    std::string Run(const std::string& Command, const std::vector<std::string>& Environment) const
    {
        std::string Line = "env -i HOME='" + Home.string() + "' PATH=/usr/bin:/bin LANG=C.UTF-8";
        // The sanitizer build's checks hold in the children too.
        if (const char* Sanitizer = std::getenv("ASAN_OPTIONS"))
            Line += std::string(" ASAN_OPTIONS=") + Sanitizer;
        for (const std::string& Variable : Environment) Line += " '" + Variable + "'";
        Line += " " + Command + " 2>&1";
        std::string Output;
        if (FILE* Pipe = popen(Line.c_str(), "r")) {
            char Buffer[4096];
            for (std::size_t Read; (Read = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
                Output.append(Buffer, Read);
            pclose(Pipe);
        }
        return Output;
    }
};

void MakeNewer(const fs::path& Path)
{
    fs::last_write_time(Path, fs::last_write_time(Path) + std::chrono::seconds(2));
}

struct Change
{
    const char* What;
    std::function<void(const PrivateUser&)> Before; // before the first run
    std::function<void(const PrivateUser&)> Make;   // between the runs
    std::vector<std::string> Environment;           // of the second run
    bool AnswerChanges;
};

void Nothing(const PrivateUser&) {}
void InstallZzyzxq(const PrivateUser& User)
{
    User.InstallFont("Zzyzxq.ttf");
}

TEST(RememberedFonts, AnyChangeOfWhatTheAnswerDependsOnLooksTheFontUpAgain)
{
    const Change Changes[] = {
        {"the answer's font file rewritten in place",
         InstallZzyzxq,
         [](const PrivateUser& U) {
             WriteFile(U.UserFonts() / "Zzyzxq.ttf", RenamedFace("DejaVuSans-Bold.ttf"));
         },
         {},
         false},
        {"the answer's font file removed",
         InstallZzyzxq,
         [](const PrivateUser& U) {
             fs::remove(U.UserFonts() / "Zzyzxq.ttf");
             U.CacheUserFonts();
         },
         {},
         true},
        {"a font of the family installed", Nothing, InstallZzyzxq, {}, true},
        {"a folder made in the user's fonts",
         InstallZzyzxq,
         [](const PrivateUser& U) {
             fs::create_directory(U.UserFonts() / "more");
             U.CacheUserFonts();
         },
         {},
         false},
        {"the user's fontconfig configuration written",
         InstallZzyzxq,
         [](const PrivateUser& U) {
             WriteFile(U.UserConfiguration() / "fonts.conf",
                       "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                       "<selectfont><rejectfont><glob>*/Zzyzxq.ttf</glob>"
                       "</rejectfont></selectfont>\n</fontconfig>\n");
         },
         {},
         false},
        {"a rule of the user's edited in place",
         [](const PrivateUser& U) {
             InstallZzyzxq(U);
             WriteFile(U.UserConfiguration() / "conf.d" / "50-mine.conf", "<fontconfig/>\n");
         },
         [](const PrivateUser& U) {
             std::ofstream(U.UserConfiguration() / "conf.d" / "50-mine.conf", std::ios::app) << "<!-- -->\n";
         },
         {},
         false},
        {"fontconfig's cache folder changed",
         InstallZzyzxq,
         [](const PrivateUser& U) { WriteFile(U.Home / ".cache/fontconfig/other", "x"); },
         {},
         false},
        {"the program rebuilt", InstallZzyzxq, [](const PrivateUser& U) { MakeNewer(U.Program); }, {}, false},
        {"the font module replaced",
         InstallZzyzxq,
         [](const PrivateUser& U) {
             const fs::path Modules = U.Program.parent_path() / VCL_MODULE_FROM_EXECUTABLE;
             const fs::path Built = fs::read_symlink(Modules);
             fs::remove(Modules);
             fs::copy(Built, Modules);
         },
         {},
         false},
        {"a configuration of the user's choosing",
         InstallZzyzxq,
         Nothing,
         {"FONTCONFIG_FILE=/etc/fonts/fonts.conf"},
         false},
        {"another folder for the user's data", InstallZzyzxq, Nothing, {"XDG_DATA_HOME=/nonexistent"}, true},
        {"another language", InstallZzyzxq, Nothing, {"LANG=de_DE.UTF-8"}, false},
    };
    for (const Change& Case : Changes) {
        const PrivateUser User;
        Case.Before(User);
        const Answer First = User.Ask();
        ASSERT_TRUE(First.LookedUp) << Case.What << ": " << First.Printed;
        ASSERT_FALSE(User.Ask().LookedUp) << Case.What << ": the answer was not remembered";
        Case.Make(User);
        const Answer Second = User.Ask(Case.Environment);
        EXPECT_TRUE(Second.LookedUp) << Case.What << ": " << Second.Printed;
        EXPECT_EQ(Second.Path != First.Path || Second.StandsIn != First.StandsIn, Case.AnswerChanges)
            << Case.What << ": " << First.Printed << " then " << Second.Printed;
    }
}

TEST(RememberedFonts, ARememberedAnswerIsTheOneALookupGives)
{
    const PrivateUser User;
    const Answer StandIn = User.Ask();
    InstallZzyzxq(User);
    const Answer LookedUp = User.Ask();
    const Answer Remembered = User.Ask();
    EXPECT_TRUE(LookedUp.LookedUp);
    EXPECT_FALSE(Remembered.LookedUp);
    EXPECT_EQ(StandIn.StandsIn, "1") << StandIn.Printed;
    EXPECT_EQ(LookedUp.Path, (User.UserFonts() / "Zzyzxq.ttf").string());
    EXPECT_EQ(Remembered.Printed.substr(0, Remembered.Printed.rfind('\t')),
              LookedUp.Printed.substr(0, LookedUp.Printed.rfind('\t')));
}

TEST(RememberedFonts, TwoCopiesOfTheProgramTakingTurnsEachKeepTheirAnswers)
{
    const PrivateUser User;
    InstallZzyzxq(User);
    const fs::path Other = User.Root / "other" / "font_answer";
    fs::create_directories(Other.parent_path());
    fs::copy_file(User.Program, Other);
    EXPECT_TRUE(User.Ask().LookedUp);
    EXPECT_TRUE(User.AskOf(Other).LookedUp);
    EXPECT_FALSE(User.Ask().LookedUp);
    EXPECT_FALSE(User.AskOf(Other).LookedUp);
}

TEST(RememberedFonts, ADamagedRecordIsLookedUpAgainAndWrittenAnew)
{
    struct Damage
    {
        const char* What;
        std::function<std::string(const std::string&)> Of;
    };
    const Damage Damages[] = {
        {"emptied", [](const std::string&) { return std::string(); }},
        {"cut in half", [](const std::string& Text) { return Text.substr(0, Text.size() / 2); }},
        {"its last line lost", [](const std::string& Text) { return Text.substr(0, Text.rfind("end")); }},
        {"cut inside the answer's path",
         [](const std::string& Text) { return Text.substr(0, Text.rfind(".ttf")) + "\nend\n"; }},
        {"its first line changed", [](const std::string& Text) { return "x" + Text; }},
        {"the face's index not a number",
         [](const std::string& Text) {
             std::string Changed = Text;
             const auto Answer = Changed.rfind("answer\t");
             ReplaceAll(Changed, Changed.substr(Answer, Changed.find('\n', Answer) - Answer),
                        "answer\tregular\tZzyzxq "
                        "Sans\t0\tseven\t1:2:3:4\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
             return Changed;
         }},
        {"bytes of no text", [](const std::string& Text) { return std::string(Text.size(), '\xff'); }},
    };
    for (const Damage& Case : Damages) {
        const PrivateUser User;
        InstallZzyzxq(User);
        const Answer First = User.Ask();
        WriteFile(User.Record(), Case.Of(FileText(User.Record())));
        const Answer Second = User.Ask();
        EXPECT_TRUE(Second.LookedUp) << Case.What;
        EXPECT_EQ(Second.Printed, First.Printed) << Case.What;
        EXPECT_FALSE(User.Ask().LookedUp) << Case.What << ": the record was not written anew";
    }
}

} // namespace
