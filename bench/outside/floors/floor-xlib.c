/* The floor on X11: the option exchange in as little raw Xlib as shows the same windows. A
 * main window with a 537x315 client area, Alt+R opens a 289x160 dialog captioned "Option",
 * Enter or Esc closes it and shows a message box, Enter closes that, and closing the main
 * window ends the program. Each window's picture is a few filled rectangles (a face, a
 * button, an edit box) drawn by the server at its first exposure: no fonts, no client-side
 * pixels, no input method. What is left is what any X client pays: the connection, the
 * atoms, the keyboard map, and the windows. */
#include "FloorPicture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <stdlib.h>

enum
{
    Protocols,
    DeleteWindow,
    WindowType,
    DialogType,
    AtomCount
};

static Display* Connection;
static Atom Atoms[AtomCount];
static GC Pen;

static Window MakeWindow(Window Owner, int Width, int Height, const char* Caption)
{
    Window Made = XCreateSimpleWindow(Connection, DefaultRootWindow(Connection), 0, 0, (unsigned)Width,
                                      (unsigned)Height, 0, 0, FACE);
    XSizeHints Size = {.flags = PMinSize | PMaxSize, .min_width = Width, .min_height = Height};
    if (Owner) {
        Size.max_width = Width;
        Size.max_height = Height;
    } else
        Size.flags = PMinSize;
    XWMHints Hints = {.flags = InputHint, .input = True};
    XSetWMProperties(Connection, Made, NULL, NULL, NULL, 0, &Size, &Hints, NULL);
    XStoreName(Connection, Made, Caption);
    XSetWMProtocols(Connection, Made, &Atoms[DeleteWindow], 1);
    if (Owner) {
        XSetTransientForHint(Connection, Made, Owner);
        XChangeProperty(Connection, Made, Atoms[WindowType], XA_ATOM, 32, PropModeReplace,
                        (unsigned char*)&Atoms[DialogType], 1);
    }
    XSelectInput(Connection, Made, ExposureMask | KeyPressMask);
    XMapWindow(Connection, Made);
    return Made;
}

/* The colours are the pixels: the floor runs on a 24-bit TrueColor screen. */
static void Draw(Window Target, struct Picture Drawn)
{
    for (int I = 0; I < Drawn.Count; ++I) {
        const struct Rectangle* R = &Drawn.Parts[I];
        XSetForeground(Connection, Pen, R->Colour);
        XFillRectangle(Connection, Target, Pen, R->X, R->Y, (unsigned)R->Width, (unsigned)R->Height);
    }
}

int main(void)
{
    Connection = XOpenDisplay(NULL);
    if (!Connection) return 1;
    char* Names[AtomCount] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_WINDOW_TYPE",
                              "_NET_WM_WINDOW_TYPE_DIALOG"};
    XInternAtoms(Connection, Names, AtomCount, False, Atoms);
    Pen = XCreateGC(Connection, DefaultRootWindow(Connection), 0, NULL);

    Window Main = MakeWindow(None, MainWidth, MainHeight, "MainForm");
    Window Dialog = None, Box = None;
    for (;;) {
        XEvent Event;
        XNextEvent(Connection, &Event);
        Window Target = Event.xany.window;
        if (Event.type == Expose && Event.xexpose.count == 0) {
            if (Target == Main) Draw(Main, PICTURE(MainParts));
            if (Target == Dialog) Draw(Dialog, PICTURE(DialogParts));
            if (Target == Box) Draw(Box, PICTURE(BoxParts));
        } else if (Event.type == KeyPress) {
            const KeySym Key = XLookupKeysym(&Event.xkey, 0);
            if (Target == Main && !Dialog && !Box && Key == XK_r && (Event.xkey.state & Mod1Mask))
                Dialog = MakeWindow(Main, DialogWidth, DialogHeight, "Option");
            else if (Target == Dialog && (Key == XK_Return || Key == XK_Escape)) {
                XDestroyWindow(Connection, Dialog);
                Dialog = None;
                Box = MakeWindow(Main, BoxWidth, BoxHeight, "floor-xlib");
            } else if (Target == Box && Key == XK_Return) {
                XDestroyWindow(Connection, Box);
                Box = None;
            }
        } else if (Event.type == ClientMessage && Event.xclient.message_type == Atoms[Protocols] &&
                   (Atom)Event.xclient.data.l[0] == Atoms[DeleteWindow] && Target == Main) {
            XCloseDisplay(Connection);
            return 0;
        }
    }
}
