// The entry's paths: a normal run, and failures at start-up and in the loop, each reported
// once and each ending with 0. The failures come from data: a replaced layout, or a control
// class that fails.
#include "ScopedResource.h"
#include "UserSession.h"
#include "classes/ClassRegistry.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A control whose construction fails with an exception from outside the platform's family.
class TForeignFailure : public TLabel
{
public:
    explicit TForeignFailure(TComponent* AOwner) : TLabel(AOwner)
    {
        throw std::runtime_error("not an Exception");
    }
};

class EntryTest : public testing::Test
{
protected:
    EntryTest() { vcl::RegisterClass<TForeignFailure>("TForeignFailure"); }
    ~EntryTest() override { vcl::UnregisterClass("TForeignFailure"); }

    // Runs the program, dismissing every box with Enter; returns the exit code.
    int RunDismissingBoxes(test::UserSession& Session)
    {
        Session.Then([&] { DismissOrFinish(Session); });
        return Session.Run();
    }

private:
    void DismissOrFinish(test::UserSession& Session)
    {
        if (test::UserSession::MessageText(test::UserSession::ActiveForm())) {
            Session.Display().PressKey(VK_RETURN, 0, "\r");
            Session.Then([&] { DismissOrFinish(Session); });
        }
    }
};

std::string MainFormWith(const std::string& Inner)
{
    return "object MainForm: TMainForm\n" + Inner + "end\n";
}

TEST_F(EntryTest, ClosingTheMainWindowEndsTheProgramWithZero)
{
    test::UserSession Session;
    Session.Then([&] {
        EXPECT_EQ(test::UserSession::ActiveForm(), Application->MainForm());
        EXPECT_EQ(Application->MainForm()->Caption(), "MainForm");
        EXPECT_EQ(Application->Title, "optionapp_tests");
    });
    Session.Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
    EXPECT_TRUE(Session.Transcript().empty());
}

TEST_F(EntryTest, LayoutErrorAtStartIsReportedOnceAndRunIsNeverCalled)
{
    test::ScopedResource Layout("TMAINFORM", MainFormWith("  Wdith = 5\n"));
    test::UserSession Session;
    EXPECT_EQ(RunDismissingBoxes(Session), 0);
    EXPECT_EQ(Session.Transcript(),
              (std::vector<std::string>{"box: TMAINFORM, line 2: MainForm.Wdith: unknown property"}));
}

TEST_F(EntryTest, MissingLayoutIsReportedAndRunIsNeverCalled)
{
    test::ScopedResource Layout("TMAINFORM", std::nullopt);
    test::UserSession Session;
    EXPECT_EQ(RunDismissingBoxes(Session), 0);
    EXPECT_EQ(Session.Transcript(), (std::vector<std::string>{"box: Resource TMAINFORM not found"}));
}

TEST_F(EntryTest, ForeignExceptionAtStartShowsAnEmptyBox)
{
    test::ScopedResource Layout("TMAINFORM", MainFormWith("  object Broken: TForeignFailure\n  end\n"));
    test::UserSession Session;
    EXPECT_EQ(RunDismissingBoxes(Session), 0);
    EXPECT_EQ(Session.Transcript(), (std::vector<std::string>{"box: "}));
}

TEST_F(EntryTest, ForeignExceptionInTheLoopEndsItWithAnEmptyBox)
{
    test::ScopedResource Layout("TOPTIONFORM", "object OptionForm: TOptionForm\n"
                                               "  object Broken: TForeignFailure\n  end\nend\n");
    test::UserSession Session;
    Session.Do({"Alt+R"});
    EXPECT_EQ(RunDismissingBoxes(Session), 0);
    EXPECT_EQ(Session.Transcript(), (std::vector<std::string>{"box: "}));
}

} // namespace
