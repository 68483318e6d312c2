// Text in scripts the interface font lacks or that need shaping and a direction, pasted into
// the real program, is drawn shaped from the fonts that have it, exactly as on the in-memory
// display.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <string>
#include <vector>

namespace {

// Chinese, Japanese, Arabic and two emoji; then the texts that need shaping and a direction:
// Arabic, Hebrew with digits, Devanagari with a conjunct and a vowel sign, Thai, e with a
// combining acute, a family emoji, a flag, Latin then Arabic.
const std::vector<std::string> Pasted = {
    "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
    "\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xF0\x9F\x98\x80\xF0\x9F\x8E\x89",
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85",
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123",
    "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
    "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
    "e\xCC\x81",
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
    "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",
    "abc \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
};

TEST(InternationalText, APasteInOtherScriptsIsNamedInTheErrorBoxAsTheInMemoryDisplayDrawsIt)
{
    e2e::XServer Server(false);
    e2e::XClient X(Server.Name());
    e2e::Process App({OPTIONAPP_PATH}, Server.Name());
    e2e::RealUser User{X};
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_NE(Main, None) << App.ErrorOutput();
    for (const std::string& Text : Pasted) {
        e2e::Process Clip({"xclip", "-selection", "clipboard"}, Server.Name(), Text);
        // The last text's owner may hold the clipboard still: the paste waits for this one.
        ASSERT_TRUE(X.WaitForSelectionText("CLIPBOARD", Text));
        User.OpenDialog(Main);
        X.Key("ctrl+v");
        X.Key("Return");
        User.ExpectBox("'" + Text + "' is not a valid integer value", vcl::MessageKind::Error);
        User.ExpectBox("50");
    }
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(5000), 0) << App.ErrorOutput();
}

} // namespace
