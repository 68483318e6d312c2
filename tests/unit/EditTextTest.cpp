// The edit box's text model: every change keeps the caret and selection on character
// boundaries and keeps line breaks and control characters out.
#include "controls/EditText.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

namespace {

using vcl::EditText;

TEST(EditText, ReplaceCleansAndClamps)
{
    struct Case
    {
        const char* Before;
        std::size_t From;
        std::size_t To;
        std::string Inserted;
        const char* After;
        std::size_t Caret;
    };
    const Case Cases[] = {
        {"100", 0, 3, "42", "42", 2},
        {"abc", 1, 1, "X", "aXbc", 2},
        {"abc", 2, 99, "", "ab", 2},
        {"abc", 99, 99, "d", "abcd", 4},
        {"ab", 1, 1, "x\r\ny\tz\n", "ax y z b", 7},
        {"", 0, 0,
         std::string("a\0b\x7f"
                     "c\x1b",
                     6),
         "abc", 3},
        {"", 0, 0,
         "\xff"
         "1",
         "\xEF\xBF\xBD"
         "1",
         4},
        {"\xC3\xA9", 1, 1, "x", "x\xC3\xA9", 1},
    };
    for (const Case& C : Cases) {
        EditText Model;
        Model.SetText(C.Before);
        Model.Replace(C.From, C.To, C.Inserted);
        EXPECT_EQ(Model.Text(), C.After) << C.Before;
        EXPECT_EQ(Model.Caret(), C.Caret) << C.Before;
        EXPECT_FALSE(Model.HasSelection());
        EXPECT_TRUE(vcl::IsValidUtf8(Model.Text()));
    }
}

TEST(EditText, MovesByCharactersAndWords)
{
    EditText Model;
    Model.SetText("d\xC3\xA9j\xC3\xA0 vu  ok");
    Model.MoveCaret(Model.CharRight(0), false);
    EXPECT_EQ(Model.Caret(), 1u);
    Model.MoveCaret(Model.CharRight(Model.Caret()), false);
    EXPECT_EQ(Model.Caret(), 3u) << "a two-byte character is one step";
    EXPECT_EQ(Model.CharLeft(3), 1u);
    EXPECT_EQ(Model.WordRight(0), 7u);
    EXPECT_EQ(Model.WordRight(7), 11u);
    EXPECT_EQ(Model.WordLeft(11), 7u);
    EXPECT_EQ(Model.WordLeft(7), 0u);
    Model.SelectWordAt(8);
    EXPECT_EQ(Model.SelectedText(), "vu");
}

TEST(EditText, DeletingAndExtending)
{
    EditText Model;
    Model.SetText("12345");
    Model.MoveCaret(5, false);
    Model.MoveCaret(3, true);
    EXPECT_EQ(Model.SelectedText(), "45");
    Model.DeleteBackward();
    EXPECT_EQ(Model.Text(), "123");
    Model.DeleteBackward();
    EXPECT_EQ(Model.Text(), "12");
    Model.MoveCaret(0, false);
    Model.DeleteForward();
    EXPECT_EQ(Model.Text(), "2");
    Model.DeleteBackward();
    EXPECT_EQ(Model.Text(), "2") << "nothing before the caret";
}

} // namespace
