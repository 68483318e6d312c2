// The layer's headers come before the system's, whose macros (CreateWindow) would meet its names.
#include "platform/windows/msaa/ClientRequests.h"
#include "accessibility/Accessible.h"
#include "accessibility/AccessibleActions.h"
#include "vcl/Forms.h"

#include "platform/windows/msaa/MsaaBridge.h"

#include <algorithm>
#include <chrono>

namespace vcl::msaa {
namespace {

void Post(const Bridge& Owner, const TControl* Object, std::function<void()> Request)
{
    // A timer of zero delay runs the request from the loop, after the client's call has returned.
    Application->SetTimer(std::chrono::milliseconds(0), [Object, Request = std::move(Request)] {
        // The tree is asked first because the control may have been destroyed since; Usable may be
        // called only on one that is still there.
        if (a11y::InTree(Object) && Object->Usable()) Request();
    });
    Owner.Wake();
}

} // namespace

bool QueueDefaultAction(const Bridge& Owner, const TControl* Object)
{
    const std::vector<a11y::ActionInfo> Actions = a11y::ActionsOf(Object);
    const auto Press =
        std::ranges::find_if(Actions, [](const a11y::ActionInfo& A) { return A.Name == "click"; });
    // DoAction takes the action's position in the list just read: a click listed third is index 2.
    // Its refusal is passed on.
    if (Press == Actions.end() || !a11y::DoAction(Object, static_cast<int>(Press - Actions.begin())))
        return false;
    Owner.Wake();
    return true;
}

bool QueueFocus(const Bridge& Owner, const TControl* Object)
{
    if (!Object->Usable()) return false;
    Post(Owner, Object, [Object] { a11y::GrabFocus(Object); });
    return true;
}

bool QueueValue(const Bridge& Owner, TEdit& Box, std::string Text)
{
    if (!Box.Usable()) return false;
    Post(Owner, &Box, [&Box, Text = std::move(Text)] {
        // Selecting everything first makes the input replace the old text instead of being
        // inserted at the caret.
        Box.SelectAll();
        Box.TextInput(Text);
    });
    return true;
}

} // namespace vcl::msaa
