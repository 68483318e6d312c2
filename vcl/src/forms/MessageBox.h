// The application's message boxes: a modal form built in code around a text.
#pragma once

#include "vcl/System.h"

namespace vcl {

enum class MessageKind
{
    Information, // the plain box of ShowMessage
    Error,       // an exception's report, with the error icon
};

// Shows Text until the user dismisses the box by Enter, Esc, its button or its close box.
void ShowMessageBox(const AnsiString& Text, MessageKind Kind);

} // namespace vcl
