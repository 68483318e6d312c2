#include "WineDriver.h"

#include "PrivateHome.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

// One screen for the whole run: Wine's desktop process, started with the prefix's first
// program, keeps its connection to the X server it found then.
const XServer& Screen()
{
    static const XServer Server(WindowManager::Openbox);
    return Server;
}

// This process's variables (its private home among them), on the screen, without Wayland.
std::vector<std::string> Environment()
{
    std::vector<std::string> Variables{"DISPLAY=" + Screen().Name()};
    for (char** V = environ; *V; ++V) {
        const std::string Variable = *V;
        if (!Variable.starts_with("DISPLAY=") && !Variable.starts_with("WAYLAND_DISPLAY="))
            Variables.push_back(Variable);
    }
    return Variables;
}

std::string Slurp(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

} // namespace

WinePrograms& Programs()
{
    static WinePrograms Given;
    return Given;
}

WineDriver::WineDriver(const std::string& Name)
    : FFolder((PrivateHome() / ("wine-" + Name)).string()), FX(Screen().Name())
{
    std::filesystem::create_directories(FFolder);
}

// The program first, so that it is not left waiting on the reader's closed pipe.
WineDriver::~WineDriver()
{
    FApp.reset();
    FReader.reset();
}

std::map<scenario::Ability, std::string> WineDriver::Cannot() const
{
    const std::string NoPrimary = "Windows has no primary selection";
    return {{scenario::Ability::OfferPrimary, NoPrimary}, {scenario::Ability::MiddleClick, NoPrimary}};
}

void WineDriver::Start()
{
    FApp.emplace(std::vector<std::string>{WINE_RUN, Programs().App}, Environment(), FFolder + "/app.log");
    FReader.emplace(std::vector<std::string>{WINE_RUN, Programs().Reader}, Environment(),
                    FFolder + "/reader.log", true);
    AwaitXFocus();
}

// The system's foreground window is not yet the X server's focus, where XTEST's keys go; Wine
// may give that focus to the application's window (captioned OptionApp), which passes the
// keys on to the form. While it has not come (Wine now and then leaves it on another window
// of its own), the user activates the window through the window manager every 3 s, as a click
// would.
void WineDriver::AwaitXFocus()
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int Try = 1; Focused() != "MainForm" && std::chrono::steady_clock::now() < Deadline; ++Try) {
        if (Try % 30 == 0) FX.Activate(XWindowOf("MainForm"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string WineDriver::Ask(const std::string& Request, int Milliseconds)
{
    return FReader ? FReader->Ask(Request, Milliseconds).value_or("") : "";
}

Window WineDriver::XWindowOf(const std::string& Caption)
{
    for (Window W : FX.ClientWindows())
        if (FX.Caption(W) == Caption) return W;
    return None;
}

void WineDriver::Click(const std::string& Caption, TPoint At, int Button)
{
    std::istringstream Origin(Ask("origin " + Caption));
    TPoint Client;
    if (!(Origin >> Client.X >> Client.Y)) return ADD_FAILURE() << "no window " << Caption << " to click";
    FX.ClickOnScreen(Client.X + At.X, Client.Y + At.Y, static_cast<unsigned>(Button));
}

// Sent to the window itself: Wine turns an X close request into the same message, but drops it
// on its own when the window is disabled, where the program is to refuse it.
void WineDriver::Close(const std::string& Caption)
{
    EXPECT_EQ(Ask("close " + Caption), "ok") << "no window " << Caption << " to close";
}

// Wine takes the X clipboard in when a program asks for the system's.
bool WineDriver::Offer(const std::string& Text, bool)
{
    FOffers.emplace_back(std::vector<std::string>{"xclip", "-selection", "clipboard"}, Screen().Name(), Text);
    return FX.WaitForSelectionText("CLIPBOARD", Text) &&
           FX.WaitUntil([&] { return Clipboard() == Text; }, 30000);
}

std::vector<scenario::TopLevel> WineDriver::Windows()
{
    std::vector<scenario::TopLevel> Shown;
    const int Count = std::atoi(Ask("windows").c_str());
    for (int I = 0; I < Count; ++I) {
        std::istringstream Line(FReader->ReadLine(60000).value_or(""));
        scenario::TopLevel W;
        Line >> W.Client.cx >> W.Client.cy >> W.Enabled;
        std::getline(Line >> std::ws, W.Caption);
        Shown.push_back(W);
    }
    return Shown;
}

// The system's foreground window, once the X focus is there too (or on the application's
// window, which passes the keys on).
std::string WineDriver::Focused()
{
    const std::string Foreground = Ask("active");
    for (Window W : FX.ClientWindows()) {
        const std::string Caption = FX.Caption(W);
        if ((Caption == Foreground || Caption == "OptionApp") && FX.WaitForFocus(W, 0)) return Foreground;
    }
    return {};
}

bool WineDriver::ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind)
{
    const char* KindName = Kind == vcl::MessageKind::Error ? " error " : " information ";
    return Ask("says " + Caption + KindName + Text) == "yes";
}

std::optional<std::string> WineDriver::Clipboard()
{
    const std::string Answer = Ask("clipboard");
    if (!Answer.starts_with("=")) return std::nullopt;
    return Answer.substr(1);
}

std::string WineDriver::ProgramErrors()
{
    return Slurp(FFolder + "/app.log");
}

} // namespace e2e
