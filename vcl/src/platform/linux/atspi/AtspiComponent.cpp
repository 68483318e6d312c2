// org.a11y.atspi.Component and org.a11y.atspi.Action.
#include "accessibility/AccessibleActions.h"
#include "accessibility/AccessibleText.h"
#include "platform/linux/atspi/AtspiBridge.h"
#include "platform/linux/atspi/AtspiCodes.h"
#include "platform/linux/atspi/AtspiInterfaces.h"
#include "vcl/Forms.h"

#include <systemd/sd-bus.h>

namespace vcl::atspi {
namespace {

// These numbers arrive from the client in calls. OriginFor takes a kind other than these two as
// relative to the object's parent.
constexpr std::uint32_t ScreenCoordinates = 0;
constexpr std::uint32_t WindowCoordinates = 1;
constexpr std::uint32_t LayerWidget = 3;
constexpr std::uint32_t LayerWindow = 7;

// Where the coordinates of the given kind start, on the screen, for Object.
TPoint OriginFor(const TControl* Object, std::uint32_t Kind)
{
    // The application has no base to measure from, and screen coordinates need none: both start at
    // 0, 0.
    if (!Object || Kind == ScreenCoordinates) return {};
    const TControl* Base = Kind == WindowCoordinates ? static_cast<const TControl*>(Object->ParentForm())
                                                     : a11y::ParentOf(Object);
    // Without a form or parent to measure from, the screen's origin is used, so the coordinates
    // equal screen coordinates.
    if (!Base) return {};
    const TRect R = a11y::ExtentsOf(Base);
    return {R.Left, R.Top};
}

// Extents come from the model in screen coordinates, and the origin is taken off all four edges,
// so the size is unchanged. With a window at 100, 200, a control from 110, 220 to 160, 240 becomes
// 10, 20 to 60, 40.
TRect ExtentsIn(const TControl* Object, std::uint32_t Kind)
{
    const TRect R = a11y::ExtentsOf(Object);
    const TPoint O = OriginFor(Object, Kind);
    return {R.Left - O.X, R.Top - O.Y, R.Right - O.X, R.Bottom - O.Y};
}

// The reverse of ExtentsIn: the point arrives in the client's coordinates and is shifted by the
// same origin to get to the screen. Screen is left untouched when the arguments cannot be read.
int ReadPoint(sd_bus_message* Call, TPoint& Screen, const TControl* Object)
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "iiu", &X, &Y, &Kind); R < 0) return R;
    const TPoint O = OriginFor(Object, Kind);
    Screen = a11y::Shifted({X, Y}, O.X, O.Y);
    return 0;
}

int Contains(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const TControl* Object = ObjectOf(Call, Owner);
    TPoint P;
    if (int R = ReadPoint(Call, P, Object); R < 0) return R;
    // The qualified name matters: a11y::ObjectAt searches by point, while the ObjectAt of this
    // namespace looks up a path. The comparison's bool is promoted to int, which is what "b"
    // takes.
    return sd_bus_reply_method_return(Call, "b", a11y::ObjectAt(Object, P) != nullptr);
}

int GetAccessibleAtPoint(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const TControl* Object = ObjectOf(Call, Owner);
    TPoint P;
    if (int R = ReadPoint(Call, P, Object); R < 0) return R;
    const TControl* Found = a11y::ObjectAt(Object, P);
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        // Finding nothing at the point is a normal answer, sent as the null reference and not as
        // an error.
        int R = Found ? static_cast<Bridge*>(Owner)->AppendReference(Reply, Found)
                      : sd_bus_message_append(Reply, "(so)", "", "/org/a11y/atspi/null");
        return R;
    });
}

int GetExtents(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "u", &Kind); R < 0) return R;
    const TRect E = ExtentsIn(ObjectOf(Call, Owner), Kind);
    // The protocol wants position and size, not the right and bottom edges: the control at 10, 20
    // to 60, 40 is sent as 10, 20, 50, 20.
    return sd_bus_reply_method_return(Call, "(iiii)", E.Left, E.Top, E.Width(), E.Height());
}

int GetPosition(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::uint32_t Kind = 0;
    if (int R = sd_bus_message_read(Call, "u", &Kind); R < 0) return R;
    const TRect E = ExtentsIn(ObjectOf(Call, Owner), Kind);
    return sd_bus_reply_method_return(Call, "ii", E.Left, E.Top);
}

int GetSize(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    // A size does not depend on where the coordinates start, so screen extents will do.
    const TRect E = a11y::ExtentsOf(ObjectOf(Call, Owner));
    return sd_bus_reply_method_return(Call, "ii", E.Width(), E.Height());
}

int GetLayer(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const TControl* Object = ObjectOf(Call, Owner);
    // An object without a parent is a top-level window. The null test keeps the application away
    // from the Parent call and puts it in the widget layer.
    return sd_bus_reply_method_return(Call, "u", Object && !Object->Parent() ? LayerWindow : LayerWidget);
}

int GetMdiZOrder(sd_bus_message* Call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "n", std::int16_t{0});
}

int GrabFocus(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "b", a11y::GrabFocus(ObjectOf(Call, Owner)));
}

int GetAlpha(sd_bus_message* Call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "d", 1.0);
}

// Shared by ScrollTo and ScrollToPoint, whose arguments differ; neither set is read, as the answer
// is false in both cases.
int CannotScroll(sd_bus_message* Call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "b", false);
}

const sd_bus_vtable ComponentTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, 0),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMdiZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", CannotScroll, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", CannotScroll, 0),
    SD_BUS_VTABLE_END,
};

// The action Index asks for, or null (with Error set) when there is none.
const a11y::ActionInfo* ActionAt(sd_bus_message* Call, void* Owner, std::vector<a11y::ActionInfo>& Actions,
                                 sd_bus_error* Error)
{
    std::int32_t Index = 0;
    // Here Error stays unset; the negative result that ActionText returns is then what makes the
    // call fail.
    if (sd_bus_message_read(Call, "i", &Index) < 0) return nullptr;
    // The list is stored in the caller's vector because the pointer returned below points into it
    // and must stay valid after this function ends.
    Actions = a11y::ActionsOf(ObjectOf(Call, Owner));
    if (Index >= 0 && Index < static_cast<std::int32_t>(Actions.size()))
        return &Actions[static_cast<std::size_t>(Index)];
    sd_bus_error_set(Error, "org.a11y.atspi.Error.InvalidIndex", "No action at that index");
    return nullptr;
}

// Counts the same list that ActionAt indexes. The property can be read only on objects with at
// least one action, as InterfacesOf leaves the interface out for the others.
int NActions(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* Reply, void* Owner,
             sd_bus_error*)
{
    return sd_bus_message_append(Reply, "i",
                                 static_cast<std::int32_t>(a11y::ActionsOf(ObjectAt(Path, Owner)).size()));
}

// One handler for the texts of an action: the template argument is the member to send, so
// ActionText<&a11y::ActionInfo::Name> answers GetName. The table instantiates it for each text it
// offers.
template <std::string a11y::ActionInfo::*Field>
int ActionText(sd_bus_message* Call, void* Owner, sd_bus_error* Error)
{
    std::vector<a11y::ActionInfo> Actions;
    const a11y::ActionInfo* Action = ActionAt(Call, Owner, Actions, Error);
    // sd-bus sends Error if ActionAt has set it, and otherwise an error made from this number.
    if (!Action) return -EINVAL;
    return sd_bus_reply_method_return(Call, "s", (Action->*Field).c_str());
}

int GetActions(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        int R = sd_bus_message_open_container(Reply, 'a', "(sss)");
        // An action is sent as three strings in a fixed order: name, description, key binding.
        // After a failed append the rest are skipped and ReplyWith drops the reply.
        for (const a11y::ActionInfo& A : a11y::ActionsOf(ObjectOf(Call, Owner)))
            if (R >= 0)
                R = sd_bus_message_append(Reply, "(sss)", A.Name.c_str(), A.Description.c_str(),
                                          A.KeyBinding.c_str());
        if (R >= 0) R = sd_bus_message_close_container(Reply);
        return R;
    });
}

int DoAction(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    // The index is handed on as it came, and the model's result is the reply; unlike the methods
    // that use ActionAt, this one does not answer with an InvalidIndex error.
    return sd_bus_reply_method_return(Call, "b", a11y::DoAction(ObjectOf(Call, Owner), Index));
}

// GetName and GetLocalizedName share one instantiation, so both send the same text.
const sd_bus_vtable ActionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", NActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", ActionText<&a11y::ActionInfo::Description>, 0),
    SD_BUS_METHOD("GetName", "i", "s", ActionText<&a11y::ActionInfo::Name>, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", ActionText<&a11y::ActionInfo::Name>, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", ActionText<&a11y::ActionInfo::KeyBinding>, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, 0),
    SD_BUS_VTABLE_END,
};

} // namespace

// Both tables are registered for the whole prefix; FindObject then decides object by object. The
// application gets neither, and controls without actions do not get Action.
int RegisterComponent(sd_bus* Bus, Bridge& Owner)
{
    return AddInterfaces(
        Bus, Owner, {{"org.a11y.atspi.Component", ComponentTable}, {"org.a11y.atspi.Action", ActionTable}});
}

} // namespace vcl::atspi
