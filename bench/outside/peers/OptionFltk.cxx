// The option exchange written with FLTK 1.3: a main window with one button, "&Run Option"
// (Alt+R), which opens a modal "Option" dialog preset to 50 and then shows the value in a
// message box captioned with the program's name. Sizes are those of the client areas.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

std::string ProgramName;

// The whole text must be one optionally signed decimal number that fits 32 bits.
bool ParseInteger(const char* Text, int& Value)
{
    errno = 0;
    char* End = nullptr;
    long Parsed = std::strtol(Text, &End, 10);
    if (End == Text || *End != '\0' || errno == ERANGE || Parsed < INT_MIN || Parsed > INT_MAX) return false;
    Value = static_cast<int>(Parsed);
    return true;
}

class OptionDialog
{
public:
    explicit OptionDialog(int Preset) : FOption(Preset)
    {
        FWindow.begin();
        FLabel.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
        FEdit.value(std::to_string(Preset).c_str());
        FCancel.shortcut(FL_Escape);
        FWindow.end();
        FWindow.set_modal();
        FOk.callback([](Fl_Widget*, void* Self) { static_cast<OptionDialog*>(Self)->Confirm(); }, this);
        FCancel.callback([](Fl_Widget*, void* Self) { static_cast<OptionDialog*>(Self)->Finish(false); },
                         this);
        FWindow.callback([](Fl_Widget*, void* Self) { static_cast<OptionDialog*>(Self)->Finish(false); },
                         this);
    }

    // Shows the dialog with the edit box focused and its text selected; true after OK.
    bool Run()
    {
        FWindow.show();
        FEdit.take_focus();
        FEdit.position(FEdit.size(), 0);
        while (FWindow.shown()) Fl::wait();
        return FConfirmed;
    }

    int Option() const { return FOption; }

private:
    void Confirm()
    {
        if (!ParseInteger(FEdit.value(), FOption))
            fl_alert("'%s' is not a valid integer value", FEdit.value());
        Finish(true);
    }

    void Finish(bool Confirmed)
    {
        FConfirmed = Confirmed;
        FWindow.hide();
    }

    int FOption;
    bool FConfirmed = false;
    Fl_Window FWindow{336, 218, 289, 160, "Option"};
    Fl_Box FLabel{72, 60, 31, 13, "Option"};
    Fl_Input FEdit{112, 56, 121, 21};
    Fl_Return_Button FOk{104, 112, 75, 25, "OK"};
    Fl_Button FCancel{192, 112, 75, 25, "Cancel"};
};

void RunOption(Fl_Widget*, void*)
{
    OptionDialog Dialog(50);
    int Value = Dialog.Option();
    if (Dialog.Run()) Value = Dialog.Option();
    fl_message_title(ProgramName.c_str());
    fl_message("%d", Value);
}

} // namespace

int main(int argc, char** argv)
{
    std::string Path = argc > 0 ? argv[0] : "OptionFltk";
    ProgramName = Path.substr(Path.find_last_of('/') + 1);
    FL_NORMAL_SIZE = 11;
    fl_message_title_default(ProgramName.c_str());

    Fl_Window Main(192, 114, 537, 315, "MainForm");
    Fl_Button Run(400, 56, 86, 25, "&Run Option");
    Run.callback(RunOption);
    Main.end();
    Main.resizable(&Main);
    Main.show();
    return Fl::run();
}
