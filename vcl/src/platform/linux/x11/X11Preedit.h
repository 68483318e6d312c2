// The pre-edit of one input context, drawn by the program itself (XIM's on-the-spot style):
// the server sends the text through the pre-edit callbacks, and every change is handed on as
// a Composition for the edit box to draw at its caret.
#pragma once

#include "platform/Display.h"
#include "platform/linux/x11/Xlib.h"

#include <functional>
#include <string>
#include <vector>

namespace vcl {

class X11Preedit
{
public:
    using ChangeHandler = std::function<void(const Composition&)>;
    explicit X11Preedit(ChangeHandler OnChange);
    X11Preedit(const X11Preedit&) = delete;
    X11Preedit& operator=(const X11Preedit&) = delete;

    // The callbacks as XNPreeditAttributes takes them; the caller frees the list with XFree.
    // This object must stay where it is while a context holds them.
    XVaNestedList Callbacks();
    // The pre-edit is gone with its context or its server: an open one ends empty.
    void End();

private:
    static Bool OnStart(XIC, XPointer Self, XPointer);
    static Bool OnDone(XIC, XPointer Self, XPointer);
    static Bool OnDraw(XIC, XPointer Self, XPointer Call);
    static Bool OnCaret(XIC, XPointer Self, XPointer Call);
    void Draw(const XIMPreeditDrawCallbackStruct& Change);
    void MoveCaret(XIMPreeditCaretCallbackStruct& Move);
    void Report();

    ChangeHandler FOnChange;
    std::u32string FText;
    std::vector<XIMFeedback> FFeedback; // one per character of FText
    std::size_t FCaret = 0;
    Composition FReported;
    XICCallback FStart, FDone, FDraw, FCaretMoved;
};

// The text of an XIMText in the locale's encoding or as wide characters, one code point each.
std::u32string CharactersOf(const XIMText& Text);

} // namespace vcl
