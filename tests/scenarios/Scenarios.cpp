#include "Scenarios.h"

namespace scenario {

const std::vector<Scenario>& AllScenarios()
{
    static const std::vector<Scenario> Table{
        {"TheNumberTypedIsShown",
         {"see MainForm", "MainForm is 537 x 315", "press Alt+R", "see Option", "Option is 289 x 160",
          "type 42", "press Enter", "Option goes", "the box says 42", "press Enter", "OptionApp goes",
          "see MainForm", "close MainForm", "the program ends with 0"}},
        {"EscAndCancelKeepThePreset", {"see MainForm",    "press Alt+R",
                                       "see Option",      "type 77",
                                       "press Esc",       "Option goes",
                                       "the box says 50", "press Enter",
                                       "OptionApp goes",  "see MainForm",
                                       "press Alt+R",     "see Option",
                                       "type 77",         "press Tab",
                                       "press Tab",       "press Space",
                                       "Option goes",     "the box says 50",
                                       "press Enter",     "see MainForm",
                                       "close MainForm",  "the program ends with 0"}},
        {"LettersShowAnErrorThenThePreset",
         {"see MainForm", "press Alt+R", "see Option", "type abc", "press Enter",
          "the error box says 'abc' is not a valid integer value", "press Enter", "Option goes",
          "the box says 50", "press Enter", "OptionApp goes", "see MainForm", "close MainForm",
          "the program ends with 0"}},
        {"TheDialogsCloseBoxCancelsItAndTheBoxsDismissesIt",
         {"see MainForm", "press Alt+R", "see Option", "type 9", "close Option", "Option goes",
          "the box says 50", "close OptionApp", "OptionApp goes", "see MainForm", "press Alt+R", "see Option",
          "press Esc", "the box says 50", "press Enter", "see MainForm", "close MainForm",
          "the program ends with 0"}},
        {"TheMainWindowIgnoresInputWhileTheDialogIsUp",
         {"see MainForm", "press Alt+R", "see Option", "click RunOptionBitBtn", "close MainForm",
          "see Option", "type 9", "press Enter", "the box says 9", "press Enter", "see MainForm",
          "press Alt+R", "see Option", "press Esc", "the box says 50", "press Enter", "see MainForm",
          "close MainForm", "the program ends with 0"}},
        {"TheMainWindowIsDisabledBehindTheDialogAndTheBoxes",
         {"see MainForm", "MainForm is enabled", "press Alt+R", "see Option", "MainForm is disabled",
          "type abc", "press Enter", "the error box says 'abc' is not a valid integer value",
          "MainForm is disabled", "press Enter", "the box says 50", "MainForm is disabled", "press Enter",
          "see MainForm", "MainForm is enabled", "close MainForm", "the program ends with 0"}},
        {"CtrlACtrlCCopyTheNumber",
         {"see MainForm", "press Alt+R", "see Option", "type 42", "press Ctrl+A", "press Ctrl+C",
          "the clipboard holds 42", "press Enter", "the box says 42", "press Enter", "see MainForm",
          "close MainForm", "the program ends with 0"}},
        {"CtrlVPastesWhatAnotherProgramCopied",
         {"another program copies -13", "see MainForm", "press Alt+R", "see Option", "press Ctrl+V",
          "press Enter", "the box says -13", "press Enter", "see MainForm", "close MainForm",
          "the program ends with 0"}},
        {"AMiddleClickPastesAnotherProgramsSelection",
         {"see MainForm", "press Alt+R", "see Option", "press Backspace", "another program selects -21",
          "middle-click OptionEdit", "press Enter", "the box says -21", "press Enter", "see MainForm",
          "close MainForm", "the program ends with 0"}},
    };
    return Table;
}

} // namespace scenario
