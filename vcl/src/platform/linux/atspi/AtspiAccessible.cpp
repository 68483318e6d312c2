// org.a11y.atspi.Accessible and org.a11y.atspi.Application.
#include "accessibility/AccessibleText.h"
#include "platform/linux/atspi/AtspiBridge.h"
#include "platform/linux/atspi/AtspiCodes.h"
#include "platform/linux/atspi/AtspiInterfaces.h"
#include "vcl/Forms.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstring>

namespace vcl::atspi {
namespace {

// Owner is the pointer FindObject stored for the call, which is the Bridge given to AddInterfaces.
// The cache table is registered with a null pointer instead, so its handler must not come through
// here.
Bridge& Of(void* Owner)
{
    return *static_cast<Bridge*>(Owner);
}

// Property getters append their value to the reply that sd-bus has already opened, and sd-bus
// sends it; they must not send anything themselves.
int GetString(sd_bus_message* Reply, const std::string& Value)
{
    return sd_bus_message_append(Reply, "s", Value.c_str());
}

// ObjectAt gives null for the root path, so the model is asked for the name of null when a client
// reads the application's own name. The other getters and methods here treat null the same way.
int Name(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* Reply, void* Owner,
         sd_bus_error*)
{
    return GetString(Reply, a11y::NameOf(ObjectAt(Path, Owner)));
}

int Description(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* Reply, void* Owner,
                sd_bus_error*)
{
    return GetString(Reply, a11y::DescriptionOf(ObjectAt(Path, Owner)));
}

// Serves both AccessibleId and HelpText, so reading them succeeds with an empty string instead of
// failing as an unknown property.
int Empty(sd_bus*, const char*, const char*, const char*, sd_bus_message* Reply, void*, sd_bus_error*)
{
    return GetString(Reply, "");
}

int Locale(sd_bus*, const char*, const char*, const char*, sd_bus_message* Reply, void*, sd_bus_error*)
{
    return GetString(Reply, "en_US.UTF-8");
}

int Parent(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* Reply, void* Owner,
           sd_bus_error*)
{
    const TControl* Object = ObjectAt(Path, Owner);
    // Null is the application itself, whose parent lives in another process: the desktop reference
    // that came with the registry's answer, or the null reference until then.
    if (!Object) return Of(Owner).AppendDesktop(Reply);
    // When ParentOf returns null, AppendReference writes the root path, so the parent is then the
    // application.
    return Of(Owner).AppendReference(Reply, a11y::ParentOf(Object));
}

int ChildCount(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* Reply, void* Owner,
               sd_bus_error*)
{
    // The cast matters: "i" takes a 32-bit integer from the variable arguments, and a size_t
    // passed there would have the wrong type. The count comes from the same list GetChildAtIndex
    // indexes, so valid indexes run from 0 to the count less one.
    return sd_bus_message_append(Reply, "i",
                                 static_cast<std::int32_t>(a11y::ChildrenOf(ObjectAt(Path, Owner)).size()));
}

int GetChildAtIndex(sd_bus_message* Call, void* Owner, sd_bus_error* Error)
{
    std::int32_t Index = 0;
    if (int R = sd_bus_message_read(Call, "i", &Index); R < 0) return R;
    const std::vector<const TControl*> Children = a11y::ChildrenOf(ObjectOf(Call, Owner));
    // Size is cast to signed so that a negative index is compared as negative. With three
    // children, 0 to 2 pass, while -1 and 3 get the error. sd_bus_error_set returns a negative
    // value, which makes sd-bus answer with Error.
    if (Index < 0 || Index >= static_cast<std::int32_t>(Children.size()))
        return sd_bus_error_set(Error, "org.a11y.atspi.Error.InvalidIndex", "No child at that index");
    // The lambda may capture locals by reference because ReplyWith runs it before returning.
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        int R = Of(Owner).AppendReference(Reply, Children[static_cast<std::size_t>(Index)]);
        return R;
    });
}

// An object without children gets an empty array, not an error. Appending a child's reference also
// gives it a path number if it had none, which is how clients come to know the paths they call
// next.
int GetChildren(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        int R = sd_bus_message_open_container(Reply, 'a', "(so)");
        // R carries the first failure through the loop: later appends are skipped and the array
        // stays open, which does no harm because ReplyWith drops a reply whose filling failed.
        for (const TControl* Child : a11y::ChildrenOf(ObjectOf(Call, Owner)))
            if (R >= 0) R = Of(Owner).AppendReference(Reply, Child);
        if (R >= 0) R = sd_bus_message_close_container(Reply);
        return R;
    });
}

int GetIndexInParent(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    const TControl* Object = ObjectOf(Call, Owner);
    // -1 stands for no index: it is the answer for the application and for an object missing from
    // its parent's children. The second of three siblings gets 1.
    std::int32_t Index = -1;
    if (Object) {
        const std::vector<const TControl*> Siblings = a11y::ChildrenOf(a11y::ParentOf(Object));
        const auto Found = std::ranges::find(Siblings, Object);
        if (Found != Siblings.end()) Index = static_cast<std::int32_t>(Found - Siblings.begin());
    }
    return sd_bus_reply_method_return(Call, "i", Index);
}

// Each relation is a structure of its kind and an array of references to its targets. Containers
// must be closed in the reverse of the order they were opened, or sd-bus refuses the message.
int GetRelationSet(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        int R = sd_bus_message_open_container(Reply, 'a', "(ua(so))");
        for (const a11y::Relation& Relation : a11y::RelationsOf(ObjectOf(Call, Owner))) {
            if (R >= 0) R = sd_bus_message_open_container(Reply, 'r', "ua(so)");
            if (R >= 0) R = sd_bus_message_append(Reply, "u", CodeOf(Relation.Kind));
            if (R >= 0) R = sd_bus_message_open_container(Reply, 'a', "(so)");
            for (const TControl* Target : Relation.Targets)
                if (R >= 0) R = Of(Owner).AppendReference(Reply, Target);
            // Closes the array of targets; the next close ends the relation's structure, and the
            // one after the loop ends the outer array.
            if (R >= 0) R = sd_bus_message_close_container(Reply);
            if (R >= 0) R = sd_bus_message_close_container(Reply);
        }
        if (R >= 0) R = sd_bus_message_close_container(Reply);
        return R;
    });
}

int GetRole(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "u", CodeOf(a11y::RoleOf(ObjectOf(Call, Owner))).Number);
}

int GetRoleName(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    // GetLocalizedRoleName uses this handler too, so the localized name is the same untranslated
    // English text.
    return sd_bus_reply_method_return(Call, "s", CodeOf(a11y::RoleOf(ObjectOf(Call, Owner))).Name);
}

int GetState(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    // Filled before the reply is built, and captured by reference below.
    std::uint32_t Words[2];
    StateWords(a11y::StatesOf(ObjectOf(Call, Owner)), Words);
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        // The size is in bytes, not elements: sizeof Words is 8, which sd-bus writes as two 32-bit
        // numbers.
        int R = sd_bus_message_append_array(Reply, 'u', Words, sizeof Words);
        return R;
    });
}

int GetAttributes(sd_bus_message* Call, void*, sd_bus_error*)
{
    // The 1 is the number of dictionary entries, followed by that entry's key and value.
    return sd_bus_reply_method_return(Call, "a{ss}", 1, "toolkit", "vcl");
}

int GetApplication(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        // A null object stands for the application, so whichever object is asked, the reference
        // names this connection and the root path.
        int R = Of(Owner).AppendReference(Reply, nullptr);
        return R;
    });
}

int GetInterfaces(sd_bus_message* Call, void* Owner, sd_bus_error*)
{
    return ReplyWith(Call, [&](sd_bus_message* Reply) {
        int R = sd_bus_message_open_container(Reply, 'a', "s");
        // FindObject checks calls against this same list, so what is announced here is what the
        // object answers to.
        for (const std::string& Name : InterfacesOf(ObjectOf(Call, Owner)))
            if (R >= 0) R = sd_bus_message_append(Reply, "s", Name.c_str());
        if (R >= 0) R = sd_bus_message_close_container(Reply);
        return R;
    });
}

// The signatures must match what the handlers read and append: sd-bus checks a call's arguments
// against them before the handler runs. sd-bus keeps a pointer to the table, so it must outlive
// the connection, which its static storage ensures.
const sd_bus_vtable AccessibleTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", Name, 0, 0),
    SD_BUS_PROPERTY("Description", "s", Description, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", Parent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", ChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", Locale, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", Empty, 0, 0),
    SD_BUS_PROPERTY("HelpText", "s", Empty, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, 0),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetState", "", "au", GetState, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, 0),
    SD_BUS_VTABLE_END,
};

int ToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* Reply, void*, sd_bus_error*)
{
    return GetString(Reply, "vcl");
}

// Serves both the Version and the AtspiVersion property.
int AtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* Reply, void*, sd_bus_error*)
{
    return GetString(Reply, "2.1");
}

int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* Reply, void* Owner, sd_bus_error*)
{
    return sd_bus_message_append(Reply, "i", Of(Owner).ApplicationId());
}

int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* Value, void* Owner, sd_bus_error*)
{
    // ApplicationId returns a reference, so the value is read straight into the bridge's field,
    // and GetId returns it from then on.
    return sd_bus_message_read(Value, "i", &Of(Owner).ApplicationId());
}

// The argument is declared in the table but not read: the answer is the same whatever category is
// asked for, and matches the Locale property.
int GetLocale(sd_bus_message* Call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(Call, "s", "en_US.UTF-8");
}

// Registered under the same path prefix as the accessible table, but InterfacesOf lists the
// Application interface for the null object alone, so FindObject offers it at the root path and
// nowhere else.
const sd_bus_vtable ApplicationTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", ToolkitName, 0, 0),
    SD_BUS_PROPERTY("Version", "s", AtspiVersion, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", AtspiVersion, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, 0),
    SD_BUS_VTABLE_END,
};

// Clients ask for a cache of the whole tree when a program appears; this one keeps none, and
// clients then ask each object as they go.
int GetItems(sd_bus_message* Call, void*, sd_bus_error*)
{
    // The 0 is the number of array elements, so no values follow and the client receives a valid,
    // empty list.
    return sd_bus_reply_method_return(Call, "a((so)(so)(so)iiassusau)", 0);
}

const sd_bus_vtable CacheTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, 0),
    SD_BUS_VTABLE_END,
};

} // namespace

// Must run on a bus that has been created. A negative result makes OpenAccessibilityBus give the
// connection up.
int RegisterAccessible(sd_bus* Bus, Bridge& Owner)
{
    const int R = AddInterfaces(
        Bus, Owner,
        {{"org.a11y.atspi.Accessible", AccessibleTable}, {"org.a11y.atspi.Application", ApplicationTable}});
    if (R < 0) return R;
    // The cache lives at one fixed path outside the accessible prefix, so it needs neither
    // FindObject nor an owner. With no slot asked for, the registration lasts as long as the bus
    // connection.
    return sd_bus_add_object_vtable(Bus, nullptr, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", CacheTable,
                                    nullptr);
}

} // namespace vcl::atspi
