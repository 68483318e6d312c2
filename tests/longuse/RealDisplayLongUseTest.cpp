// Many commands in a row against the real program on a private X server with a window
// manager: the resident memory of the last hundred commands stays within 1% of that of the
// first hundred.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "LongUseCount.h"
#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <cstdlib>
#include <iostream>
#include <numeric>
#include <string>

namespace {

constexpr std::size_t Window100 = 100;

double Average(std::vector<long>::const_iterator From, std::vector<long>::const_iterator To)
{
    return static_cast<double>(std::accumulate(From, To, 0L)) / static_cast<double>(To - From);
}

// The sanitizers hold freed blocks back for a while to catch late uses, which makes the
// resident memory grow without any leak; in the sanitizer build the program runs without that.
void MeasureWithoutQuarantine()
{
#if defined(__SANITIZE_ADDRESS__)
    const char* Options = std::getenv("ASAN_OPTIONS");
    const std::string Without = std::string(Options ? Options : "") + ":quarantine_size_mb=0";
    setenv("ASAN_OPTIONS", Without.c_str(), 1);
#endif
}

TEST(LongUse, CommandsOnTheRealDisplayKeepTheResidentMemoryFlat)
{
    const int Commands = longuse::CommandCount("LONGUSE_REAL_COMMANDS", 200);
    ASSERT_GE(Commands, static_cast<int>(2 * Window100));
    MeasureWithoutQuarantine();
    e2e::XServer Server(true);
    e2e::XClient X(Server.Name());
    e2e::Process App({OPTIONAPP_PATH}, Server.Name());
    e2e::RealUser User(X);
    Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    std::vector<long> Resident;
    for (int Command = 0; Command < Commands; ++Command) {
        ASSERT_NE(User.OpenDialog(Main), None) << "command " << Command + 1;
        X.Type(std::to_string(Command));
        X.Key("Return");
        // The first and the last box are read; the others only dismissed.
        if (Command == 0 || Command == Commands - 1)
            User.ExpectBox(std::to_string(Command));
        else
            ASSERT_TRUE(User.DismissBox()) << "command " << Command + 1;
        Resident.push_back(App.ResidentKilobytes());
    }
    const double First = Average(Resident.begin(), Resident.begin() + Window100);
    const double Last = Average(Resident.end() - Window100, Resident.end());
    std::cout << "real display: " << Commands << " commands; resident memory over the first " << Window100
              << ": " << First << " kB, over the last " << Window100 << ": " << Last << " kB ("
              << (Last - First) / First * 100 << "%)\n";
    EXPECT_LE(Last, First * 1.01);
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

} // namespace
