// Loads the accessibility bridge (the vcl-atspi module, in the layer's private folder) once
// the first window is up, and only when there is a bus to reach: the session bus, or an
// accessibility bus the display names. A program nobody listens to never loads it, nor its
// libraries.
#pragma once

#include "forms/LoopObserver.h"

#include <memory>

namespace vcl {

class AccessibilityLoader : public LoopObserver
{
public:
    void LoopTurn() override;

private:
    void Load();

    bool FAsked = false;
    std::unique_ptr<LoopObserver> FBridge;
};

} // namespace vcl
