// Composing through the three input method servers Debian users run, each with a real
// conversion engine: ibus with anthy, fcitx5 with pinyin, uim with anthy. The pre-edit shows
// inside the edit box at the caret; the committed word is the box's text, which the error box
// then names. Each server runs with a home and configuration of its own under the build
// folder, and is skipped where it is not installed.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "PrivateLocale.h"
#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"
#include "vcl/Types.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace {

namespace fs = std::filesystem;

const std::string Nihon = "\xE6\x97\xA5\xE6\x9C\xAC";          // 日本
const std::string Zhongwen = "\xE4\xB8\xAD\xE6\x96\x87";       // 中文
constexpr std::uint32_t Highlight = 0x000080;                  // the converting segment
const TRect EditBox{112, 56, 112 + 121, 56 + 21};              // as the dialog's layout puts it
const std::string NewKeyboard = "XCB_XKB_NEW_KEYBOARD_NOTIFY"; // as fcitx5 logs it

struct ImeServer
{
    const char* Name;                // as XMODIFIERS names it
    const char* Program;             // the server, which must be installed
    std::vector<std::string> Switch; // the keys that turn its engine on
    std::string Typed;
    std::vector<std::string> Convert; // the keys that convert
    std::vector<std::string> Commit;  // the keys that commit the conversion
    std::vector<std::string> Cancel;  // the keys that end the pre-edit with nothing
    std::string Committed;
    friend void PrintTo(const ImeServer& S, std::ostream* Out) { *Out << S.Name; }
};

const ImeServer Servers[] = {
    {"ibus", "ibus-daemon", {"ctrl+j"}, "nihon", {"space"}, {"Return"}, {"Escape", "Escape"}, Nihon},
    {"fcitx", "fcitx5", {"ctrl+space"}, "zhongwen", {}, {"space"}, {"Escape"}, Zhongwen},
    {"uim", "uim-xim", {"shift+space"}, "nihon", {"space"}, {"Return"}, {"Escape", "Escape"}, Nihon},
};

bool OnPath(const std::string& Program)
{
    for (const char* Directory : {"/usr/bin", "/bin"})
        if (fs::exists(fs::path(Directory) / Program)) return true;
    return false;
}

// A home of its own for the server and the program, with what each server needs to start in
// a known state: ibus keeps its settings in memory, fcitx5 has pinyin in its group and draws
// its pre-edit through the program, uim starts with anthy. uim-xim serves only locales it
// knows, and C.UTF-8 is none of them: a Japanese locale is compiled there for it.
class InputMethod : public testing::TestWithParam<ImeServer>
{
protected:
    void SetUp() override
    {
        if (!OnPath(GetParam().Program)) GTEST_SKIP() << GetParam().Program << " is not installed";
        // One home for each test, since tests run side by side and a server's sockets live
        // there; its name is short, as a socket's whole path must be.
        const std::size_t Which =
            std::hash<std::string>{}(testing::UnitTest::GetInstance()->current_test_info()->name());
        Home = fs::path(E2E_SCRATCH_DIR) / "im" / (GetParam().Name + std::to_string(Which % 100000));
        fs::remove_all(Home);
        fs::create_directories(Home / "run");
        fs::permissions(Home / "run", fs::perms::owner_all);
        Environment = {"HOME=" + Home.string(),
                       "XDG_CONFIG_HOME=" + (Home / "config").string(),
                       "XDG_CACHE_HOME=" + (Home / "cache").string(),
                       "XDG_DATA_HOME=" + (Home / "data").string(),
                       "XDG_RUNTIME_DIR=" + (Home / "run").string(),
                       "PATH=/usr/bin:/bin",
                       "LANG=C.UTF-8",
                       "LC_ALL=",

                       "IBUS_ADDRESS=unix:path=" + (Home / "run" / "ibus").string()};
        Configure(GetParam().Name);
        if (IsSkipped()) return;
        ASSERT_TRUE(StartServer()) << GetParam().Name << " did not start: " << Ime->ErrorOutput();
    }

    void Configure(const std::string& Name)
    {
        if (Name == "fcitx") {
            fs::create_directories(Home / "config" / "fcitx5" / "conf");
            std::ofstream(Home / "config" / "fcitx5" / "profile")
                << "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
                   "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                   "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n";
            std::ofstream(Home / "config" / "fcitx5" / "conf" / "xim.conf") << "UseOnTheSpot=True\n";
        } else if (Name == "uim") {
            std::ofstream(Home / ".uim") << "(define default-im-name 'anthy-utf8)\n";
            const std::optional<std::string> Locales = e2e::CompiledLocaleFolder("ja_JP");
            if (!Locales) GTEST_SKIP() << "no ja_JP.UTF-8 locale can be made for uim";
            Environment.push_back("LOCPATH=" + *Locales);
            Environment.push_back("LANG=ja_JP.UTF-8");
        }
    }

    bool StartServer()
    {
        const std::string Name = GetParam().Name;
        std::vector<std::string> Command{GetParam().Program};
        if (Name == "ibus")
            Command = {"ibus-daemon",
                       "--xim",
                       "--panel=disable",
                       "--emoji-extension=disable",
                       "--config=/usr/libexec/ibus-memconf",
                       "--cache=none",
                       "--address=unix:path=" + (Home / "run" / "ibus").string()};
        if (Name == "fcitx")
            Command = {"fcitx5", "--verbose", "xcb=5", "--disable=dbus,wayland,notificationitem,classicui"};
        Ime = std::make_unique<e2e::Process>(AsPrivateAccount(Command), Server.Name(), "", Environment);
        // Clients look for a server in the root's list, which the server fills after it has
        // taken its selection.
        const std::string Selection = "@server=" + Name;
        if (!X.WaitUntil(
                [&] {
                    const std::vector<std::string> Listed =
                        X.AtomNames(DefaultRootWindow(X.Connection()), "XIM_SERVERS");
                    return std::find(Listed.begin(), Listed.end(), Selection) != Listed.end() &&
                           X.SelectionOwner(Selection.c_str()) != None;
                },
                30000))
            return false;
        if (Name == "fcitx") return FcitxHasTheTypingKeyboard();
        // "ibus engine NAME" fails as it succeeds (ibus 1.5.27): the engine is asked for again
        // until "ibus engine" names it.
        if (Name == "ibus")
            return X.WaitUntil(
                [&] {
                    e2e::Process(AsPrivateAccount({"ibus", "engine", "anthy"}), Server.Name(), "",
                                 Environment)
                        .Wait(20000);
                    return e2e::Process(AsPrivateAccount({"sh", "-c", "ibus engine | grep -qx anthy"}),
                                        Server.Name(), "", Environment)
                               .Wait(20000) == 0;
                },
                60000);
        return true;
    }

    // The first key a device types makes the X server announce a new keyboard. fcitx5 5.0
    // reads it with requests of its own, and what reaches fcitx5 meanwhile can stay unread
    // until something else does: a program connecting then waits for its answer for ever. So
    // the keyboard the test types with is announced before the program starts, after the
    // layout fcitx5 sets itself as it starts, and until fcitx5's log says it applied it;
    // another Shift wakes fcitx5 where the announcement itself stayed unread.
    bool FcitxHasTheTypingKeyboard()
    {
        // How many new keyboards fcitx5 has heard of, and whether it applied the last.
        const auto Keyboards = [&] {
            const std::string Log = Ime->ErrorOutput();
            std::size_t Heard = 0, Last = 0;
            for (std::size_t At = Log.find(NewKeyboard); At != std::string::npos;
                 At = Log.find(NewKeyboard, At + 1))
                ++Heard, Last = At;
            return std::pair{Heard, Log.find("Apply Xmodmap", Last) != std::string::npos};
        };
        if (!X.WaitUntil([&] { return Keyboards().second; }, 30000)) return false;
        const std::size_t Before = Keyboards().first;
        for (int Tries = 0; Tries < 15; ++Tries) {
            X.Key("shift");
            if (X.WaitUntil(
                    [&] {
                        const auto [Heard, Done] = Keyboards();
                        return Heard > Before && Done;
                    },
                    2000))
                return true;
        }
        return false;
    }

    // libanthy keeps what it learns in ~/.anthy of the account's passwd entry, whatever HOME
    // says. So the servers and their tools run as root of a user namespace of their own, with
    // a passwd file of one line, naming the private home, mounted over /etc/passwd; ibus's
    // tools share the daemon's view of who they are, as its bus wants. Where the system allows
    // no user namespaces they run as they are.
    std::vector<std::string> AsPrivateAccount(std::vector<std::string> Command)
    {
        static const bool Allowed =
            e2e::Process({"unshare", "--user", "--map-root-user", "--mount", "true"}, "").Wait(10000) == 0;
        if (!Allowed) return Command;
        const fs::path Passwd = Home / "passwd";
        if (!fs::exists(Passwd)) std::ofstream(Passwd) << "root:x:0:0:root:" << Home.string() << ":/bin/sh\n";
        Command.insert(Command.begin(), {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                                         "mount --bind \"$0\" /etc/passwd && exec \"$@\"", Passwd.string()});
        return Command;
    }

    void TearDown() override
    {
        if (App && App->Pid() > 0) App->Wait(0);
        Ime.reset();
    }

    void Keys(const std::vector<std::string>& Chords)
    {
        for (const std::string& Chord : Chords) X.Key(Chord);
    }

    // Xlib's transport to an input method server is a 1x1 window of the client's own on the
    // root: the program has connected once it has one beside its main window and its
    // selection owner. A client's windows share the bits above the server's resource mask.
    bool ProgramConnected(Window Main)
    {
        return X.WaitUntil(
            [&] {
                Window Root, Parent, *Children = nullptr;
                unsigned Count = 0, Ours = 0;
                if (!XQueryTree(X.Connection(), DefaultRootWindow(X.Connection()), &Root, &Parent, &Children,
                                &Count))
                    return false;
                for (unsigned I = 0; I < Count; ++I) Ours += (Children[I] >> 21) == (Main >> 21);
                if (Children) XFree(Children);
                return Ours >= 3;
            },
            20000);
    }

    // Highlighted pixels inside the edit box, and the leftmost of them.
    std::pair<int, int> HighlightInBox(Window Dialog)
    {
        const vcl::PixelBuffer Pixels = X.Pixels(Dialog);
        int Count = 0, Leftmost = EditBox.Right;
        for (int Y = EditBox.Top; Y < EditBox.Bottom && Y < Pixels.Height; ++Y)
            for (int Xs = EditBox.Left; Xs < EditBox.Right && Xs < Pixels.Width; ++Xs)
                if ((Pixels.At(Xs, Y) & 0xFFFFFF) == Highlight) {
                    ++Count;
                    Leftmost = std::min(Leftmost, Xs);
                }
        return {Count, Leftmost};
    }

    // Pixels other than the box's white inside its border: an empty box shows at most its
    // caret, one column of its height.
    int InkInBox(Window Dialog)
    {
        const vcl::PixelBuffer Pixels = X.Pixels(Dialog);
        int Count = 0;
        for (int Y = EditBox.Top + 2; Y < EditBox.Bottom - 2 && Y < Pixels.Height; ++Y)
            for (int Xs = EditBox.Left + 2; Xs < EditBox.Right - 2 && Xs < Pixels.Width; ++Xs)
                Count += (Pixels.At(Xs, Y) & 0xFFFFFF) != 0xFFFFFF;
        return Count;
    }

    // The program on the server, connected to it; its main window.
    Window StartProgram()
    {
        // Xlib keeps 16 bytes of each answer to a query of the pre-edit state (XGetICValues of
        // XNPreeditState, from fcitx5 and uim, which know it) where no one frees them. The
        // sanitizer build's leak checker passes over those; its slow unwinder sees through
        // libX11's frames to the call.
        std::ofstream(Home / "lsan.supp") << "leak:XGetICValues\n";
        std::vector<std::string> AppEnvironment = Environment;
        AppEnvironment.push_back("XMODIFIERS=@im=" + std::string(GetParam().Name));
        AppEnvironment.push_back("LSAN_OPTIONS=suppressions=" + (Home / "lsan.supp").string());
        AppEnvironment.push_back("ASAN_OPTIONS=fast_unwind_on_malloc=0");
        App = std::make_unique<e2e::Process>(std::vector<std::string>{OPTIONAPP_PATH}, Server.Name(), "",
                                             AppEnvironment);
        const Window Main = X.WaitForWindow("MainForm", 10000);
        if (Main == None || !ProgramConnected(Main)) return None;
        return Main;
    }

    // Types the word and converts it; true once its segment shows marked in the box, starting
    // where the caret was, at the start of the box.
    bool ComposeAndSeeTheSegment(Window Dialog)
    {
        X.Type(GetParam().Typed);
        Keys(GetParam().Convert);
        std::pair<int, int> Marked;
        const bool Shown = X.WaitUntil([&] { return (Marked = HighlightInBox(Dialog)).first > 40; }, 20000);
        EXPECT_TRUE(Shown) << "no segment marked in the box: " << Marked.first << " pixels";
        EXPECT_LE(Marked.second, EditBox.Left + 6) << "the pre-edit starts at the caret";
        return Shown;
    }

    // The dialog, with the engine switched on and a word composed at the start of its box (the
    // preset goes first); None if the dialog or the segment did not show.
    Window ComposeInANewDialog(Window Main)
    {
        const Window Dialog = User.OpenDialog(Main);
        if (Dialog == None) return None;
        X.Key("BackSpace");
        Keys(GetParam().Switch);
        return ComposeAndSeeTheSegment(Dialog) ? Dialog : None;
    }

    void CloseAndExpectZero(Window Main)
    {
        X.RequestClose(Main);
        EXPECT_EQ(App->Wait(5000), 0) << App->ErrorOutput();
    }

    fs::path Home;
    std::vector<std::string> Environment;
    e2e::XServer Server{false};
    e2e::XClient X{Server.Name()};
    e2e::RealUser User{X};
    std::unique_ptr<e2e::Process> Ime;
    std::unique_ptr<e2e::Process> App;
};

TEST_P(InputMethod, ComposesInTheBoxAtTheCaretAndCommitsWithoutPressingOk)
{
    const Window Main = StartProgram();
    ASSERT_NE(Main, None) << "the program did not connect to " << GetParam().Name << App->ErrorOutput();
    const Window Dialog = ComposeInANewDialog(Main);
    ASSERT_NE(Dialog, None);
    Keys(GetParam().Commit);
    // OK is pressed once the marked segment has left the box, as a user waits to see the word
    // committed; had the commit pressed OK too, the box would name an empty text.
    EXPECT_TRUE(X.WaitUntil([&] { return HighlightInBox(Dialog).first == 0; }, 20000))
        << "the commit never showed";
    X.Key("Return");
    User.ExpectBox("'" + GetParam().Committed + "' is not a valid integer value", vcl::MessageKind::Error);
    User.ExpectBox("50");
    CloseAndExpectZero(Main);
}

// Esc inside the pre-edit ends the pre-edit, not the dialog (anthy needs one more for the
// reading under a conversion); the dialog closed while a
// pre-edit shows cancels as it would without one.
TEST_P(InputMethod, EscCancelsThePreeditAndTheDialogClosesWhileOneShows)
{
    const Window Main = StartProgram();
    ASSERT_NE(Main, None) << "the program did not connect to " << GetParam().Name << App->ErrorOutput();
    const Window Dialog = ComposeInANewDialog(Main);
    ASSERT_NE(Dialog, None);
    // anthy's first Esc takes the conversion back to the reading, its second the reading.
    Keys(GetParam().Cancel);
    EXPECT_TRUE(X.WaitUntil([&] { return InkInBox(Dialog) <= EditBox.Height(); }, 20000))
        << "the pre-edit stayed: " << InkInBox(Dialog) << " pixels";
    EXPECT_EQ(X.WaitForWindow("Option", 0), Dialog) << "Esc closed the dialog";
    ASSERT_TRUE(ComposeAndSeeTheSegment(Dialog));
    X.RequestClose(Dialog);
    User.ExpectBox("50");
    CloseAndExpectZero(Main);
}

INSTANTIATE_TEST_SUITE_P(Servers, InputMethod, testing::ValuesIn(Servers),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
