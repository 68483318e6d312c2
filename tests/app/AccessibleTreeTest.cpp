// The program as a screen reader sees it on the in-memory display: the tree at each step of
// the road, driven by accessible actions alone, and the changes reported on the way.
#include "UserSession.h"
#include "accessibility/Accessible.h"
#include "accessibility/AccessibleActions.h"
#include "accessibility/AccessibleText.h"
#include "accessibility/ChangeTracker.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace vcl::a11y;

// The role's numeric value is the index, so the names must stand in the order of Role's
// enumerators, and a role added there needs its name here.
const char* RoleName(Role R)
{
    constexpr const char* Names[] = {"application", "frame",       "dialog", "alert",
                                     "panel",       "push button", "label",  "text"};
    return Names[static_cast<int>(R)];
}

// Goes through the states in enumerator order, whatever order they were set in, so equal sets give
// equal text. A set holding enabled and focused becomes "enabled,focused".
std::string StateNames(const StateSet& States)
{
    constexpr const char* Names[] = {"enabled",     "sensitive",       "focusable", "focused", "visible",
                                     "showing",     "active",          "modal",     "default", "editable",
                                     "single-line", "selectable-text", "resizable"};
    std::string Out;
    for (int I = 0; I < static_cast<int>(State::Count); ++I)
        if (States.Has(static_cast<State>(I))) Out += std::string(Out.empty() ? "" : ",") + Names[I];
    return Out;
}

// One line an object, indented by depth: role, name, states, and text where there is some.
void Describe(const TControl* Object, int Depth, std::ostringstream& Out)
{
    // A null Object is the application, the root of the tree. Two spaces a level put a form's line
    // at two and its controls' lines at four.
    Out << std::string(static_cast<std::size_t>(2 * Depth), ' ') << RoleName(RoleOf(Object)) << " '"
        << NameOf(Object) << "' [" << StateNames(StatesOf(Object)) << "]";
    if (const TEdit* Box = TextBoxOf(Object)) {
        const TextState T = TextOf(*Box);
        Out << " text '" << T.Text << "' caret " << T.Caret << " selection " << T.SelectionStart << "-"
            << T.SelectionEnd;
    }
    if (std::string Keys = KeyBindingOf(Object); !Keys.empty()) Out << " keys " << Keys;
    Out << "\n";
    for (const TControl* Child : ChildrenOf(Object)) {
        // Checks on the way that the tree agrees with itself upwards: each child listed under an
        // object must name that object as its parent.
        EXPECT_EQ(ParentOf(Child), Object) << NameOf(Child);
        Describe(Child, Depth + 1, Out);
    }
}

// Walks from the application down, so the text covers all the windows in the tree at the moment of
// the call.
std::string Tree()
{
    std::ostringstream Out;
    Describe(nullptr, 0, Out);
    return Out.str();
}

// Searches depth first and returns the first match in tree order, or null. Within itself is not
// compared, only what lies below it.
const TControl* Find(const TControl* Within, Role R, const std::string& Name)
{
    for (const TControl* Child : ChildrenOf(Within)) {
        if (RoleOf(Child) == R && NameOf(Child) == Name) return Child;
        if (const TControl* Found = Find(Child, R, Name)) return Found;
    }
    return nullptr;
}

// Writes one line a change, in the order given. The words are indexed by the change's kind and
// must keep the order of its enumerators.
std::string Describe(const std::vector<Change>& Changes)
{
    constexpr const char* Kinds[] = {"create", "destroy",     "activate",    "deactivate", "state",    "name",
                                     "focus",  "text-delete", "text-insert", "caret",      "selection"};
    std::ostringstream Out;
    for (const Change& C : Changes) {
        Out << Kinds[static_cast<int>(C.Type)];
        // These two kinds are written as the bare words "destroy" and "deactivate", with no name
        // after them.
        if (C.Type != Change::Kind::WindowDestroyed && C.Type != Change::Kind::WindowDeactivated)
            Out << " '" << NameOf(C.Source) << "'";
        if (C.Type == Change::Kind::StateChanged) {
            // A set with this single state lets StateNames supply the word, giving lines such as
            // "state 'MainForm' enabled-".
            StateSet One;
            One.Set(C.Changed);
            Out << " " << StateNames(One) << (C.On ? "+" : "-");
        }
        if (C.Type == Change::Kind::TextRemoved || C.Type == Change::Kind::TextInserted)
            Out << " " << C.Offset << "," << C.Length << " '" << C.Text << "'";
        if (C.Type == Change::Kind::CaretMoved) Out << " " << C.Offset;
        Out << "\n";
    }
    return Out.str();
}

// Each step first records the tree and the changes since the step before, then acts. An action's
// effects are therefore seen in the next step's record, and the last step only has to close the
// main window.
TEST(AccessibleTreeTest, TheRoadByAccessibleActionsAlone)
{
    test::UserSession Session;
    ChangeTracker Tracker;
    std::vector<std::string> Seen;
    std::string Title;
    const auto Step = [&] {
        // The expected strings are put together after the run and use this copy of the title.
        Title = Application->Title;
        Seen.push_back(Tree());
        Seen.push_back(Describe(Tracker.Changes()));
    };
    Session
        .Then([&] {
            Step();
            EXPECT_TRUE(DoAction(Find(nullptr, Role::PushButton, "Run Option"), 0));
        })
        .Then([&] {
            Step();
            // The dialog, its label and its edit box are all named 'Option', so only the role
            // picks out the box.
            const TControl* Box = Find(nullptr, Role::Text, "Option");
            ASSERT_TRUE(Box);
            // The size is asserted before element 0 is read. A failed ASSERT leaves only this
            // lambda, and the session goes on to its later steps.
            ASSERT_EQ(RelationsOf(Box).size(), 1u);
            EXPECT_EQ(RelationsOf(Box)[0].Kind, RelationKind::LabelledBy);
            const TControl* Label = RelationsOf(Box)[0].Targets.at(0);
            EXPECT_EQ(RoleOf(Label), Role::Label);
            ASSERT_EQ(RelationsOf(Label).size(), 1u);
            EXPECT_EQ(RelationsOf(Label)[0].Kind, RelationKind::LabelFor);
            EXPECT_EQ(RelationsOf(Label)[0].Targets, std::vector<const TControl*>{Box});
            // The main window's button cannot act while the dialog is up.
            EXPECT_FALSE(DoAction(Find(nullptr, Role::PushButton, "Run Option"), 0));
            // Replaces the characters from 0 up to 2, the whole "50". The caret was at 2 and ends
            // at 2, so the next step expects a deletion, an insertion and a selection change from
            // 0-2 to 2-2, but no caret change.
            ReplaceCharacters(*TextBoxOf(Box), 0, 2, "42");
        })
        .Then([&] {
            Step();
            EXPECT_TRUE(DoAction(Find(nullptr, Role::PushButton, "OK"), 0));
        })
        .Then([&] {
            Step();
            const TControl* Alert = Find(nullptr, Role::Alert, Application->Title);
            ASSERT_TRUE(Alert);
            // The search starts at the alert, so that a label or button of another window cannot
            // satisfy it.
            EXPECT_TRUE(Find(Alert, Role::Label, "42"));
            EXPECT_TRUE(DoAction(Find(Alert, Role::PushButton, "OK"), 0));
        })
        .Then([&] {
            Step();
            Application->MainForm()->Close();
        });
    Session.Run();

    const std::string App = "application '" + Title + "' []\n";
    const std::string Main =
        "  frame 'MainForm' [enabled,sensitive,visible,showing,active,resizable]\n"
        "    push button 'Run Option' [enabled,sensitive,focusable,focused,visible,showing] "
        "keys <Alt>r\n";
    // The main window while a modal one is up: still visible and showing, but the form has lost
    // enabled, sensitive and active, and its button enabled, sensitive and focused.
    const std::string MainBehind = "  frame 'MainForm' [visible,showing,resizable]\n"
                                   "    push button 'Run Option' [focusable,visible,showing] keys <Alt>r\n";
    const std::string Dialog =
        "  dialog 'Option' [enabled,sensitive,visible,showing,active,modal]\n"
        "    label 'Option' [enabled,sensitive,visible,showing]\n"
        "    text 'Option' [enabled,sensitive,focusable,focused,visible,showing,editable,single-line,"
        "selectable-text] text '50' caret 2 selection 0-2\n"
        "    push button 'OK' [enabled,sensitive,focusable,visible,showing,default]\n"
        "    push button 'Cancel' [enabled,sensitive,focusable,visible,showing]\n";
    const std::string Alert =
        "  alert '" + Title +
        "' [enabled,sensitive,visible,showing,active,modal]\n"
        "    label '42' [enabled,sensitive,visible,showing]\n"
        "    push button 'OK' [enabled,sensitive,focusable,focused,visible,showing,default]\n";
    // Two entries a step, the tree and then the changes that led to it, ten for the five steps.
    // The third tree is the dialog's text cut before "text '50'" and joined again at the OK
    // button, with the edited text, caret and selection put between.
    const std::vector<std::string> Expected = {
        App + Main,
        "create 'MainForm'\nstate 'MainForm' active+\nactivate 'MainForm'\nstate 'Run Option' focused+\n"
        "focus 'Run Option'\n",
        App + MainBehind + Dialog,
        "create 'Option'\nstate 'MainForm' enabled-\nstate 'MainForm' sensitive-\nstate 'Run Option' "
        "enabled-\n"
        "state 'Run Option' sensitive-\nstate 'Run Option' focused-\nstate 'MainForm' active-\ndeactivate\n"
        "state 'Option' active+\nactivate 'Option'\nstate 'Option' focused+\nfocus 'Option'\n",
        App + MainBehind + Dialog.substr(0, Dialog.find("text '50'")) + "text '42' caret 2 selection 2-2\n" +
            Dialog.substr(Dialog.find("    push button 'OK'")),
        "text-delete 'Option' 0,2 '50'\ntext-insert 'Option' 0,2 '42'\nselection 'Option'\n",
        App + MainBehind + Alert,
        // The dialog left the tree when it was hidden, before the box came up.
        "create '" + Title + "'\ndeactivate\nstate '" + Title + "' active+\nactivate '" + Title +
            "'\nstate 'OK' focused+\nfocus 'OK'\ndestroy\n",
        App + Main,
        "state 'MainForm' enabled+\nstate 'MainForm' sensitive+\nstate 'Run Option' enabled+\n"
        "state 'Run Option' sensitive+\ndeactivate\nstate 'MainForm' active+\nactivate 'MainForm'\n"
        "state 'Run Option' focused+\nfocus 'Run Option'\ndestroy\n",
    };
    // Has to stop the test on a mismatch, because the loop uses the index of Seen on Expected as
    // well.
    ASSERT_EQ(Seen.size(), Expected.size());
    // Halving the index gives the step counted from 0: entries 4 and 5 are the tree and the
    // changes of step 2.
    for (std::size_t I = 0; I < Seen.size(); ++I) EXPECT_EQ(Seen[I], Expected[I]) << "step " << I / 2;
}

// A caption the program changes is a change of the name of whatever it names: the form's own,
// and the label's with the edit box the label names.
TEST(AccessibleTreeTest, RenamesAreToldForWhatTheCaptionNames)
{
    test::UserSession Session;
    ChangeTracker Tracker;
    std::string Seen;
    Session.Do({"Alt+R"})
        .Then([&] {
            // Takes the changes made by opening the dialog and drops them, so that the next call
            // returns only what follows.
            Tracker.Changes();
            TForm* Dialog = test::UserSession::ActiveForm();
            Dialog->Caption = "Choice";
            // Looked up by its component name, which the new caption does not alter. This one
            // assignment accounts for two of the expected lines, the label's and the edit box's.
            static_cast<TLabel*>(test::UserSession::Control(Dialog, "OptionLabel"))->Caption = "Number";
        })
        .Then([&] {
            // Other kinds of change are passed over; for a change of name, Text holds the new one.
            for (const Change& C : Tracker.Changes())
                if (C.Type == Change::Kind::NameChanged)
                    Seen += std::string(RoleName(RoleOf(C.Source))) + " '" + C.Text + "'\n";
        })
        .Do({"Esc", "Enter", "close main"});
    Session.Run();
    EXPECT_EQ(Seen, "dialog 'Choice'\nlabel 'Number'\ntext 'Number'\n");
}

} // namespace
