// Something that looks at the program each time its loop is about to wait, once what the
// last event changed has been painted: the bridge that publishes the accessible tree. A
// program has at most one, and none unless it installs one.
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
