// A hook the application's loop offers: something that looks at the program each time the
// loop is about to wait, once what the last event changed has been painted, such as the
// accessibility bridge publishing what changed. A program has at most one, and none unless it
// installs one.
#pragma once

namespace vcl {

class LoopObserver
{
public:
    virtual ~LoopObserver() = default;
    virtual void LoopTurn() = 0;
};

// Installs Observer (null: none).
void SetLoopObserver(LoopObserver* Observer);
void NotifyLoopTurn();

} // namespace vcl
