// Text in scripts the interface font lacks, pasted into the real program, is drawn from the
// fonts that have it, exactly as on the in-memory display.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

namespace {

// Chinese, Japanese, Arabic and two emoji.
const std::string Pasted = "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
                           "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xF0\x9F\x98\x80\xF0\x9F\x8E\x89";

TEST(InternationalText, APasteInOtherScriptsIsNamedInTheErrorBoxAsTheFallbackFontsDrawIt)
{
    e2e::XServer Server(false);
    e2e::XClient X(Server.Name());
    e2e::Process App({OPTIONAPP_PATH}, Server.Name());
    e2e::RealUser User{X};
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    e2e::Process Clip({"xclip", "-selection", "clipboard"}, Server.Name(), Pasted);
    ASSERT_TRUE(X.WaitForNewSelectionOwner("CLIPBOARD", None));
    User.OpenDialog(Main);
    X.Key("ctrl+v");
    X.Key("Return");
    User.ExpectBox("'" + Pasted + "' is not a valid integer value", vcl::MessageKind::Error);
    User.ExpectBox("50");
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

} // namespace
