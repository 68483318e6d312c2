/*
 * Sets the process's LC_CTYPE from the environment, once, however often called.
 */
#include "platform/linux/x11/X11Locale.h"

#include <clocale>

namespace vcl {

void UseUserLocale()
{
    static const bool Taken = std::setlocale(LC_CTYPE, "") != nullptr;
    static_cast<void>(Taken);
}

} // namespace vcl
