// The real program in each language of the layer, on a private X server: the user's
// environment names the language (LANG, LC_ALL, LC_MESSAGES or LANGUAGE, each in one row), the
// error box quotes a rejected value in it, the edit box's menu looks as the in-memory display
// renders it in that language, and its translated mnemonics, typed on the keyboard layout of
// the language, carry out their commands. A catalog that is missing or damaged leaves the
// program in English, and nothing worse.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "ExpectedMenu.h"
#include "InLanguage.h"
#include "PrivateHome.h"
#include "PrivateLocale.h"
#include "RealUser.h"
#include "ShownMenu.h"
#include "XClient.h"
#include "XServer.h"
#include "graphics/Mnemonic.h"
#include "platform/Translations.h"
#include "system/TranslatedWith.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// The edit box's middle in the dialog, as its layout puts it (at 112,56, 121 x 21).
constexpr int EditX = 150;
constexpr int EditY = 66;

constexpr const char* Rejection = "'%s' is not a valid integer value";

struct Language
{
    const char* Catalog;             // as LANGUAGE names it
    const char* Locale;              // compiled for the test, as its UTF-8 variant
    std::vector<std::string> Naming; // how the user's environment names it
    const char* Layout;              // the keyboard layout its mnemonics are typed on
    friend void PrintTo(const Language& L, std::ostream* Out) { *Out << L.Catalog; }
};

const Language Languages[] = {
    {"de", "de_DE", {"LANG=de_DE.UTF-8"}, "de"},
    {"fr", "fr_FR", {"LC_ALL=fr_FR.UTF-8"}, "fr"},
    {"es", "es_ES", {"LANG=C.UTF-8", "LC_MESSAGES=es_ES.UTF-8"}, "es"},
    {"it", "en_US", {"LANG=en_US.UTF-8", "LANGUAGE=it:de"}, "it"},
    {"ja", "ja_JP", {"LANG=ja_JP.UTF-8"}, "jp"},
    {"zh_CN", "zh_CN", {"LANG=zh_CN.UTF-8"}, "cn"},
    {"ru", "ru_RU", {"LANG=ru_RU.UTF-8"}, "ru"},
    {"ar", "ar_EG", {"LANG=ar_EG.UTF-8"}, "ara"},
};

// The program with the user's language named by Naming, its compiled locales on LOCPATH.
std::vector<std::string> UserEnvironment(const std::string& Locales, const std::vector<std::string>& Naming)
{
    std::vector<std::string> Environment{"LOCPATH=" + Locales, "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="};
    Environment.insert(Environment.end(), Naming.begin(), Naming.end());
    return Environment;
}

class User
{
public:
    explicit User(e2e::XClient& X) : FX(X), FReal(X) {}

    e2e::RealUser& Real() { return FReal; }

    void SwitchLayout(const std::string& Server, const std::string& Layout)
    {
        ASSERT_EQ(e2e::Process({"setxkbmap", "-display", Server, "-layout", Layout}, Server).Wait(20000), 0);
        FX.Sync();
    }

    // Presses the key that types Character in the keyboard's first group, with Shift if it
    // lies on the shifted level.
    void TypeCharacter(char32_t Character)
    {
        ::Display* Dpy = FX.Connection();
        int Min = 0, Max = 0;
        XDisplayKeycodes(Dpy, &Min, &Max);
        for (int Code = Min; Code <= Max; ++Code)
            for (unsigned Level = 0; Level < 2; ++Level) {
                const KeySym Sym =
                    XkbKeycodeToKeysym(Dpy, static_cast<KeyCode>(Code), 0, static_cast<int>(Level));
                if (Sym == NoSymbol ||
                    vcl::FoldCase(xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(Sym))) != Character)
                    continue;
                return Press(static_cast<KeyCode>(Code), Level == 1);
            }
        ADD_FAILURE() << "no key types U+" << std::hex << static_cast<unsigned>(Character);
    }

    // Opens the edit box's menu with Shift+F10 and chooses the item of English's translation by
    // its mnemonic; false if the menu did not open, or stayed.
    bool ChooseByMnemonic(const char* English)
    {
        FX.Key("shift+F10");
        if (e2e::WaitForMenu(FX).Handle == None) return false;
        TypeCharacter(vcl::MnemonicCharacter(vcl::Translated(English)));
        return e2e::WaitForNoMenu(FX);
    }

private:
    void Press(KeyCode Code, bool Shifted)
    {
        ::Display* Dpy = FX.Connection();
        const KeyCode Shift = XKeysymToKeycode(Dpy, XK_Shift_L);
        if (Shifted) XTestFakeKeyEvent(Dpy, Shift, True, CurrentTime);
        XTestFakeKeyEvent(Dpy, Code, True, CurrentTime);
        XTestFakeKeyEvent(Dpy, Code, False, CurrentTime);
        if (Shifted) XTestFakeKeyEvent(Dpy, Shift, False, CurrentTime);
        FX.Sync();
    }

    e2e::XClient& FX;
    e2e::RealUser FReal;
};

class TranslatedProgram : public testing::TestWithParam<Language>
{
protected:
    e2e::XServer Server{false};
    e2e::XClient X{Server.Name()};
    User Someone{X};
};

TEST_P(TranslatedProgram, TheErrorBoxAndTheEditMenuSpeakItAndItsMnemonicsAct)
{
    const Language& L = GetParam();
    const std::optional<std::string> Locales = e2e::CompiledLocaleFolder(L.Locale);
    ASSERT_TRUE(Locales) << "no " << L.Locale << ".UTF-8 locale can be made";
    const std::vector<std::string> Environment = UserEnvironment(*Locales, L.Naming);
    e2e::Process App({OPTIONAPP_PATH}, Server.Name(), "", Environment);
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const test::InLanguage Speaking(Environment);
    const std::string Rejected = vcl::TranslatedWith(Rejection, "abc");
    ASSERT_NE(Rejected, "'abc' is not a valid integer value") << "the test itself speaks English";

    ASSERT_NE(Someone.Real().OpenDialog(Main), None);
    X.Type("abc");
    X.Key("Return");
    Someone.Real().ExpectBox(Rejected, vcl::MessageKind::Error);
    Someone.Real().ExpectBox("50");

    const Window Dialog = Someone.Real().OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    Someone.SwitchLayout(Server.Name(), L.Layout);
    X.Click(Dialog, EditX, EditY, 3);
    const e2e::Placed Menu = e2e::WaitForMenu(X);
    ASSERT_NE(Menu.Handle, None) << "a right click opened no menu";
    const vcl::PixelBuffer Expected = e2e::RenderEditMenu("50");
    const vcl::PixelBuffer Seen = X.WaitForPixels(Menu.Handle, Expected);
    EXPECT_EQ(Seen.Width, Expected.Width);
    EXPECT_TRUE(Seen.Pixels == Expected.Pixels) << "the menu looks other than in memory";
    X.Key("Escape");
    ASSERT_TRUE(e2e::WaitForNoMenu(X));

    // "50" all selected becomes "5050" through every item of the menu, and back after Cut.
    for (const char* Item : {"&Copy", "&Delete", "&Paste", "&Paste", "Select &All", "Cu&t", "&Undo"})
        EXPECT_TRUE(Someone.ChooseByMnemonic(Item)) << vcl::Translated(Item);
    X.Key("Return");
    Someone.Real().ExpectBox("5050");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(e2e::GenerousMilliseconds), 0) << App.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedProgram, testing::ValuesIn(Languages),
                         [](const auto& Info) { return std::string(Info.param.Catalog); });

using Bytes = std::vector<char>;

struct Damage
{
    const char* Name;
    std::function<void(Bytes&)> Apply; // none: no catalog at all
    friend void PrintTo(const Damage& D, std::ostream* Out) { *Out << D.Name; }
};

void PutWord(Bytes& Data, std::size_t At, std::uint32_t Value)
{
    std::memcpy(Data.data() + At, &Value, 4);
}

// From a truncated catalog glibc's gettext gives empty words; a string past the end crashes it.
const Damage Damages[] = {
    {"Missing", nullptr},
    {"CutInHalf", [](Bytes& D) { D.resize(D.size() / 2); }},
    {"StringPastItsEnd",
     [](Bytes& D) {
         std::uint32_t Translations;
         std::memcpy(&Translations, D.data() + 16, 4);
         PutWord(D, Translations + 4, 0x7FFFFF00);
     }},
};

// A hard link where the file system allows one, else a copy.
void Place(const fs::path& From, const fs::path& To)
{
    std::error_code Error;
    fs::create_hard_link(From, To, Error);
    if (Error) fs::copy_file(From, To);
}

// The program installed afresh in a folder of the test's own, where its German catalog is
// missing or damaged as the case says.
class DamagedCatalog : public testing::TestWithParam<Damage>
{
protected:
    std::string Install()
    {
        const fs::path Folder = e2e::PrivateHome() / "installed";
        fs::remove_all(Folder);
        const fs::path Bin = Folder / "bin";
        fs::create_directories(Bin);
        // The program and the modules it loads from its private folder.
        const fs::path Built = fs::path(OPTIONAPP_PATH).parent_path();
        const fs::path Modules = (Bin / VCL_MODULE_FROM_EXECUTABLE).lexically_normal();
        fs::create_directories(Modules);
        Place(Built / "OptionApp", Bin / "OptionApp");
        for (const fs::directory_entry& Module :
             fs::directory_iterator((Built / VCL_MODULE_FROM_EXECUTABLE).lexically_normal()))
            Place(Module.path(), Modules / Module.path().filename());
        const fs::path Program = Bin / "OptionApp";
        if (!GetParam().Apply) return Program.string();
        std::ifstream In(fs::path(VCL_CATALOG_ROOT) / "de" / "LC_MESSAGES" / "optionapp.mo",
                         std::ios::binary);
        Bytes Catalog{std::istreambuf_iterator<char>(In), {}};
        EXPECT_GT(Catalog.size(), 28u);
        GetParam().Apply(Catalog);
        const fs::path Catalogs =
            (Bin / VCL_LOCALE_FROM_EXECUTABLE / "de" / "LC_MESSAGES").lexically_normal();
        fs::create_directories(Catalogs);
        std::ofstream(Catalogs / "optionapp.mo", std::ios::binary)
            .write(Catalog.data(), static_cast<std::streamsize>(Catalog.size()));
        return Program.string();
    }

    e2e::XServer Server{false};
    e2e::XClient X{Server.Name()};
    e2e::RealUser User{X};
};

TEST_P(DamagedCatalog, LeavesTheProgramInEnglish)
{
    const std::optional<std::string> Locales = e2e::CompiledLocaleFolder("de_DE");
    ASSERT_TRUE(Locales) << "no de_DE.UTF-8 locale can be made";
    e2e::Process App({Install()}, Server.Name(), "", UserEnvironment(*Locales, {"LANG=de_DE.UTF-8"}));
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_NE(User.OpenDialog(Main), None);
    X.Type("abc");
    X.Key("Return");
    User.ExpectBox("'abc' is not a valid integer value", vcl::MessageKind::Error);
    User.ExpectBox("50");
    const Window Dialog = User.OpenDialog(Main);
    ASSERT_NE(Dialog, None);
    X.Click(Dialog, EditX, EditY, 3);
    const e2e::Placed Menu = e2e::WaitForMenu(X);
    ASSERT_NE(Menu.Handle, None) << "a right click opened no menu";
    const vcl::PixelBuffer Expected = e2e::RenderEditMenu("50");
    EXPECT_TRUE(X.WaitForPixels(Menu.Handle, Expected).Pixels == Expected.Pixels)
        << "the menu is not English";
    X.Key("Escape");
    ASSERT_TRUE(e2e::WaitForNoMenu(X));
    X.Key("Escape");
    User.ExpectBox("50");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(e2e::GenerousMilliseconds), 0) << App.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Catalogs, DamagedCatalog, testing::ValuesIn(Damages),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
