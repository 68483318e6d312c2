/*
 * Holds the scenarios as a table that is built once and handed out by reference. Each one ends by
 * closing the main window and expecting exit code 0. The looks between the moves also keep them in
 * step with the program: a key pressed before "see Option" could still reach the main window. The
 * value box and the error box share the caption OptionApp, and the steps tell them apart by text
 * and kind.
 */
#include "Scenarios.h"

#include <sstream>

namespace scenario {
namespace {

// The steps of a scenario, written one after another with "; " between them.
std::vector<std::string> Steps(const std::string& Text)
{
    std::vector<std::string> All;
    std::istringstream In(Text);
    // Skipping white space before each step takes the blank after the semicolon, so "see Option;
    // type 42" gives "see Option" and "type 42", and a closing "; " adds no empty step. A step
    // cannot hold a semicolon itself, and a blank before one would stay in the step.
    for (std::string Step; std::getline(In >> std::ws, Step, ';');) All.push_back(Step);
    return All;
}

} // namespace

const std::vector<Scenario>& AllScenarios()
{
    // Filled on the first call, so a caller that runs during static initialisation also finds it
    // complete. The rows share one expectation: the box says 50 whenever the dialog is cancelled
    // or letters are refused, even when 9 was accepted just before, so a new preset means changing
    // each of those rows. Where one box follows another, as after abc, no "OptionApp goes" stands
    // between them, since the next box has the same caption and the gap may be too short to see.
    static const std::vector<Scenario> Table{
        {"TheNumberTypedIsShown", Steps("see MainForm; MainForm is 537 x 315; "
                                        "press Alt+R; see Option; Option is 289 x 160; "
                                        "type 42; press Enter; Option goes; "
                                        "the box says 42; press Enter; OptionApp goes; see MainForm; "
                                        "close MainForm; the program ends with 0")},
        {"EscAndCancelKeepThePreset", Steps("see MainForm; press Alt+R; see Option; type 77; "
                                            "press Esc; Option goes; "
                                            "the box says 50; press Enter; OptionApp goes; see MainForm; "
                                            "press Alt+R; see Option; type 77; "
                                            "press Tab; press Tab; press Space; Option goes; "
                                            "the box says 50; press Enter; OptionApp goes; see MainForm; "
                                            "close MainForm; the program ends with 0")},
        {"LettersShowAnErrorThenThePreset",
         Steps("see MainForm; press Alt+R; see Option; type abc; press Enter; "
               "the error box says 'abc' is not a valid integer value; press Enter; Option goes; "
               "the box says 50; press Enter; OptionApp goes; see MainForm; "
               "close MainForm; the program ends with 0")},
        {"TheDialogsCloseBoxCancelsItAndTheBoxsDismissesIt",
         Steps("see MainForm; press Alt+R; see Option; type 9; "
               "close Option; Option goes; "
               "the box says 50; close OptionApp; OptionApp goes; see MainForm; "
               "press Alt+R; see Option; press Esc; "
               "the box says 50; press Enter; OptionApp goes; see MainForm; "
               "close MainForm; the program ends with 0")},
        {"TheMainWindowIgnoresInputWhileTheDialogIsUp",
         Steps("see MainForm; press Alt+R; see Option; "
               "click RunOptionBitBtn; close MainForm; see Option; "
               "type 9; press Enter; "
               "the box says 9; press Enter; OptionApp goes; see MainForm; "
               "press Alt+R; see Option; press Esc; "
               "the box says 50; press Enter; OptionApp goes; see MainForm; "
               "close MainForm; the program ends with 0")},
        {"TheMainWindowIsDisabledBehindTheDialogAndTheBoxes",
         Steps("see MainForm; MainForm is enabled; "
               "press Alt+R; see Option; MainForm is disabled; type abc; press Enter; "
               "the error box says 'abc' is not a valid integer value; MainForm is disabled; press Enter; "
               "the box says 50; MainForm is disabled; press Enter; OptionApp goes; "
               "see MainForm; MainForm is enabled; "
               "press Alt+R; see Option; MainForm is disabled; type 42; press Enter; "
               "the box says 42; MainForm is disabled; press Enter; OptionApp goes; "
               "see MainForm; MainForm is enabled; "
               "close MainForm; the program ends with 0")},
        {"CtrlACtrlCCopyTheNumber", Steps("see MainForm; press Alt+R; see Option; type 42; "
                                          "press Ctrl+A; press Ctrl+C; the clipboard holds 42; press Enter; "
                                          "the box says 42; press Enter; OptionApp goes; see MainForm; "
                                          "close MainForm; the program ends with 0")},
        {"CtrlVPastesWhatAnotherProgramCopied",
         Steps("another program copies -13; "
               "see MainForm; press Alt+R; see Option; press Ctrl+V; press Enter; "
               "the box says -13; press Enter; OptionApp goes; see MainForm; "
               "close MainForm; the program ends with 0")},
        {"AMiddleClickPastesAnotherProgramsSelection",
         Steps("see MainForm; press Alt+R; see Option; press Backspace; "
               "another program selects -21; middle-click OptionEdit; press Enter; "
               "the box says -21; press Enter; OptionApp goes; see MainForm; "
               "close MainForm; the program ends with 0")},
    };
    return Table;
}

} // namespace scenario
