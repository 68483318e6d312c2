// The module's entry point, which the accessibility loader looks up by name.
#include "platform/linux/atspi/AtspiBridge.h"

extern "C" __attribute__((visibility("default"))) vcl::LoopObserver* vcl_atspi_bridge()
{
    return new vcl::atspi::Bridge;
}
