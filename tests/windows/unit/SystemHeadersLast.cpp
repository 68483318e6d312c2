// The layer's header before the system's: the layer's names are declared, then the system's
// macros of the same values stand for them.
#include "vcl/Windows.h"

#include <windows.h>

int LayerKeyOfReturnWithSystemHeadersLast()
{
    return VK_RETURN;
}
