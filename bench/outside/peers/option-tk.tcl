# The option exchange written with Tk 8.6, run by wish: a main window with one button,
# "Run Option" (Alt+R), which opens a modal "Option" dialog preset to 50 and then shows the
# value in a message box captioned with the program's name. Sizes are those of the client areas.
package require Tk 8.6

# The layout's type: 11 pixels high.
font configure TkDefaultFont -size -11

wm title . MainForm
wm geometry . 537x315+192+114
button .run -text "Run Option" -underline 0 -command runOption
place .run -x 400 -y 56 -width 86 -height 25
bind . <Alt-r> {.run invoke}
bind . <Alt-R> {.run invoke}

# The whole text must be one optionally signed decimal number that fits 32 bits.
proc isInteger {text} {
    return [expr {[regexp {^[+-]?[0-9]+$} $text] && $text >= -2147483648 && $text <= 2147483647}]
}

proc confirm {} {
    global option typed ended
    if {[isInteger $typed]} {
        set option [scan $typed %d]
    } else {
        tk_messageBox -parent .option -icon error -title [tk appname] \
            -message "'$typed' is not a valid integer value"
    }
    set ended ok
}

# Runs the dialog preset to the value; returns the value it ends with.
proc optionDialog {preset} {
    global option typed ended
    set option $preset
    set typed 100
    set ended ""
    toplevel .option
    wm title .option Option
    wm transient .option .
    wm resizable .option 0 0
    wm geometry .option 289x160+336+218
    wm protocol .option WM_DELETE_WINDOW {set ended cancel}
    label .option.label -text Option -anchor w -padx 0 -borderwidth 0
    entry .option.edit -textvariable typed
    button .option.ok -text OK -default active -command confirm
    button .option.cancel -text Cancel -command {set ended cancel}
    place .option.label -x 72 -y 60 -width 31 -height 13
    place .option.edit -x 112 -y 56 -width 121 -height 21
    place .option.ok -x 104 -y 112 -width 75 -height 25
    place .option.cancel -x 192 -y 112 -width 75 -height 25
    bind .option <Return> confirm
    bind .option <Escape> {set ended cancel}
    set typed [format %i $preset]
    tkwait visibility .option
    grab set .option
    focus .option.edit
    .option.edit selection range 0 end
    .option.edit icursor end
    vwait ended
    grab release .option
    wm withdraw .option
    return $option
}

proc runOption {} {
    set value [optionDialog 50]
    tk_messageBox -parent . -title [tk appname] -message [format %i $value]
    destroy .option
}
