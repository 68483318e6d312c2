// Dialogs: the message box.
#pragma once

#include "vcl/Forms.h"

// Shows Msg in a modal box captioned with the application's title, with one button to
// dismiss it; returns once it has been dismissed.
void ShowMessage(const AnsiString& Msg);
