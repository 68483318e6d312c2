/*
 * Keeps a single observer pointer, which it does not own, and passes loop turns to it.
 */
#include "forms/LoopObserver.h"

namespace vcl {
namespace {
LoopObserver* Installed = nullptr;
}

void SetLoopObserver(LoopObserver* Observer)
{
    Installed = Observer;
}

void NotifyLoopTurn()
{
    if (Installed) Installed->LoopTurn();
}

} // namespace vcl
