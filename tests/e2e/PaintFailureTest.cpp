// The real program on a system where the font engine fails on every text: its windows cannot
// paint and no error box can be built. The failure is reported once, on standard error, the
// loop goes on, and the program ends with zero when closed.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "XClient.h"
#include "XServer.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A font configuration that knows no font at all.
struct NoFonts
{
    std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("optionapp-no-fonts-" + std::to_string(getpid()));
    std::filesystem::path File = Folder / "fonts.conf";
    NoFonts()
    {
        std::filesystem::create_directories(Folder);
        std::ofstream(File) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                            << (Folder / "cache").string() << "</cachedir></fontconfig>\n";
    }
    ~NoFonts() { std::filesystem::remove_all(Folder); }
};

std::size_t Lines(const std::string& Text, const std::string& Holding)
{
    std::size_t Count = 0;
    for (std::size_t At = Text.find(Holding); At != std::string::npos; At = Text.find(Holding, At + 1))
        ++Count;
    return Count;
}

TEST(PaintFailure, WithoutFontsTheProgramReportsOnceAndGoesOn)
{
    const NoFonts Fonts;
    e2e::XServer Server(false);
    e2e::XClient X(Server.Name());
    e2e::Process App({OPTIONAPP_PATH}, Server.Name(), {}, {"FONTCONFIG_FILE=" + Fonts.File.string()});
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    ASSERT_TRUE(X.WaitForFocus(Main));
    // The command fails as its dialog is built; that is a handler's failure, reported too.
    X.Key("alt+r");
    X.Key("alt+r");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
    const std::string Said = App.ErrorOutput();
    EXPECT_EQ(Lines(Said, "\n"), 3u) << Said;
    EXPECT_EQ(Lines(Said, "No font is installed for \"MS Sans Serif\"\n"), 3u) << Said;
}

} // namespace
