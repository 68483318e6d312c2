/*
 * Finds the accessible objects of running programs over the AT-SPI bus and sends them calls with
 * extreme arguments, counting how many are answered. The tree is walked from the registry's root,
 * and each object found carries the bus name, path and interfaces needed to address it, so a
 * search comes before a call. The extreme calls are built by recursion over a method's signature
 * and sent one at a time; the text and focus calls each send one request and report its reply.
 * They all share the connection the constructor opens and wait for each reply.
 */
#include "HostileBusClient.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace e2e {
namespace {

constexpr std::uint64_t AnswerMicroseconds = 5'000'000;
constexpr const char* RegistryName = "org.a11y.atspi.Registry";
constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* Accessible = "org.a11y.atspi.Accessible";

// Both ends of the signed 32-bit range, the two values around the lower bound of an offset, and a
// small ordinary one.
constexpr std::int32_t Integers[] = {INT_MIN, -1, 0, 3, INT_MAX};
// 0x7FFFFFFF is the largest value that still fits a signed integer; 0xFFFFFFFF becomes -1 when
// converted to one.
constexpr std::uint32_t Unsigneds[] = {0, 1, 2, 0x7FFFFFFFu, 0xFFFFFFFFu};

struct Method
{
    const char* Interface;
    const char* Name;
    // D-Bus type letters, one per argument: i is a signed and u an unsigned 32-bit integer, b a
    // boolean, s a string. EachCombination reads them one character at a time, so container types
    // do not fit here.
    const char* Signature;
};

// The calls that take numbers; DoAction and GrabFocus act on the program and are left out.
constexpr Method NumericMethods[] = {
    {"org.a11y.atspi.Text", "GetStringAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetText", "ii"},
    {"org.a11y.atspi.Text", "SetCaretOffset", "i"},
    {"org.a11y.atspi.Text", "GetTextBeforeOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAtOffset", "iu"},
    {"org.a11y.atspi.Text", "GetTextAfterOffset", "iu"},
    {"org.a11y.atspi.Text", "GetCharacterAtOffset", "i"},
    {"org.a11y.atspi.Text", "GetAttributeValue", "is"},
    {"org.a11y.atspi.Text", "GetAttributes", "i"},
    {"org.a11y.atspi.Text", "GetAttributeRun", "ib"},
    {"org.a11y.atspi.Text", "GetCharacterExtents", "iu"},
    {"org.a11y.atspi.Text", "GetRangeExtents", "iiu"},
    {"org.a11y.atspi.Text", "GetOffsetAtPoint", "iiu"},
    {"org.a11y.atspi.Text", "GetSelection", "i"},
    {"org.a11y.atspi.Text", "AddSelection", "ii"},
    {"org.a11y.atspi.Text", "RemoveSelection", "i"},
    {"org.a11y.atspi.Text", "SetSelection", "iii"},
    {"org.a11y.atspi.EditableText", "InsertText", "isi"},
    {"org.a11y.atspi.EditableText", "CopyText", "ii"},
    {"org.a11y.atspi.EditableText", "CutText", "ii"},
    {"org.a11y.atspi.EditableText", "DeleteText", "ii"},
    {"org.a11y.atspi.EditableText", "PasteText", "i"},
    {"org.a11y.atspi.Component", "Contains", "iiu"},
    {"org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu"},
    {"org.a11y.atspi.Component", "GetExtents", "u"},
    {"org.a11y.atspi.Component", "GetPosition", "u"},
    {"org.a11y.atspi.Component", "ScrollTo", "u"},
    {"org.a11y.atspi.Component", "ScrollToPoint", "uii"},
    {"org.a11y.atspi.Action", "GetDescription", "i"},
    {"org.a11y.atspi.Action", "GetName", "i"},
    {"org.a11y.atspi.Action", "GetLocalizedName", "i"},
    {"org.a11y.atspi.Action", "GetKeyBinding", "i"},
};

// Appends the arguments of Signature from Position on, one of each kind's values after the
// other, and sends the call once for every combination.
void EachCombination(const std::string& Signature, std::size_t Position,
                     std::vector<std::function<int(sd_bus_message*)>>& Arguments,
                     const std::function<void(const std::vector<std::function<int(sd_bus_message*)>>&)>& Send)
{
    // Every argument is chosen. From position 0, "iu" ends here 5 x 5 = 25 times, "iii" 125 times,
    // and "isi" 25 times, because a string has a single choice.
    if (Position == Signature.size()) return Send(Arguments);
    std::vector<std::function<int(sd_bus_message*)>> Choices;
    switch (Signature[Position]) {
    case 'i':
        for (std::int32_t V : Integers)
            Choices.push_back([V](sd_bus_message* M) { return sd_bus_message_append(M, "i", V); });
        break;
    case 'u':
        for (std::uint32_t V : Unsigneds)
            Choices.push_back([V](sd_bus_message* M) { return sd_bus_message_append(M, "u", V); });
        break;
    case 'b':
        Choices.push_back([](sd_bus_message* M) { return sd_bus_message_append(M, "b", 1); });
        break;
    // Letters other than i, u and b are taken for a string, so a method with another type needs
    // its own case.
    default:
        Choices.push_back([](sd_bus_message* M) { return sd_bus_message_append(M, "s", "9"); });
    }
    for (const auto& Choice : Choices) {
        Arguments.push_back(Choice);
        EachCombination(Signature, Position + 1, Arguments, Send);
        // Frees the slot for the next choice, so that Arguments holds exactly Position entries
        // again at each turn of the loop.
        Arguments.pop_back();
    }
}

// Tells a reply or an error from the program apart from silence. A timeout or a lost connection is
// ruled out by its code; other failures count only if they carry a D-Bus error whose name is not
// one of the three that stand for a missing reply, service or connection. A call refused for
// invalid arguments thus counts as answered.
bool ProgramAnswered(int Result, const sd_bus_error& Error)
{
    if (Result >= 0) return true;
    if (Result == -ETIMEDOUT || Result == -ENOTCONN || Result == -ECONNRESET) return false;
    return sd_bus_error_is_set(&Error) && !sd_bus_error_has_name(&Error, SD_BUS_ERROR_NO_REPLY) &&
           !sd_bus_error_has_name(&Error, SD_BUS_ERROR_SERVICE_UNKNOWN) &&
           !sd_bus_error_has_name(&Error, SD_BUS_ERROR_DISCONNECTED);
}

} // namespace

bool HostileBusClient::Object::Has(const std::string& Interface) const
{
    return std::ranges::find(Interfaces, Interface) != Interfaces.end();
}

HostileBusClient::HostileBusClient(const std::string& AccessibilityAddress)
{
    // The address and the bus-client flag have to be set before the start; the flag makes sd-bus
    // introduce itself with the Hello call that a message bus expects first. The first step to
    // fail skips the rest.
    if (sd_bus_new(&FBus) < 0 || sd_bus_set_address(FBus, AccessibilityAddress.c_str()) < 0 ||
        sd_bus_set_bus_client(FBus, 1) < 0 || sd_bus_start(FBus) < 0)
        throw std::runtime_error("cannot connect to the accessibility bus at " + AccessibilityAddress);
}

HostileBusClient::~HostileBusClient()
{
    sd_bus_flush_close_unref(FBus);
}

// Gives the bus name and object path of each child. A failed call gives an empty list, so the walk
// in Objects treats an object that cannot answer as one without children.
std::vector<std::pair<std::string, std::string>> HostileBusClient::Children(const std::string& Bus,
                                                                            const std::string& Path)
{
    std::vector<std::pair<std::string, std::string>> Found;
    sd_bus_error Error = SD_BUS_ERROR_NULL;
    sd_bus_message* Reply = nullptr;
    if (sd_bus_call_method(FBus, Bus.c_str(), Path.c_str(), Accessible, "GetChildren", &Error, &Reply, "") >=
            0 &&
        sd_bus_message_enter_container(Reply, 'a', "(so)") >= 0) {
        // Both pointers lead into Reply's own memory, so the strings are copied into Found before
        // the message is released.
        const char* Name = nullptr;
        const char* Child = nullptr;
        while (sd_bus_message_read(Reply, "(so)", &Name, &Child) > 0) Found.emplace_back(Name, Child);
    }
    sd_bus_message_unref(Reply);
    sd_bus_error_free(&Error);
    return Found;
}

// Walks the tree with a stack instead of recursion, so the children added last are visited first.
// An object whose name or interfaces cannot be read is still listed, with that field empty.
std::vector<HostileBusClient::Object> HostileBusClient::Objects()
{
    std::vector<Object> All;
    std::vector<std::pair<std::string, std::string>> Pending = Children(RegistryName, RootPath);
    while (!Pending.empty()) {
        // Copies the pair, because pop_back destroys the element it came from.
        auto [Bus, Path] = Pending.back();
        Pending.pop_back();
        Object O{Bus, Path, {}, {}};
        // Stays null when the property cannot be read, which free accepts; otherwise the caller
        // owns the string.
        char* Name = nullptr;
        if (sd_bus_get_property_string(FBus, Bus.c_str(), Path.c_str(), Accessible, "Name", nullptr, &Name) >=
            0)
            O.Name = Name;
        free(Name);
        sd_bus_message* Reply = nullptr;
        if (sd_bus_call_method(FBus, Bus.c_str(), Path.c_str(), Accessible, "GetInterfaces", nullptr, &Reply,
                               "") >= 0) {
            // The array and each string in it are allocated for the caller, so both are freed, the
            // strings first.
            char** List = nullptr;
            if (sd_bus_message_read_strv(Reply, &List) >= 0 && List)
                for (char** It = List; *It; ++It) {
                    O.Interfaces.emplace_back(*It);
                    free(*It);
                }
            free(List);
        }
        sd_bus_message_unref(Reply);
        for (auto& Child : Children(Bus, Path)) Pending.push_back(Child);
        All.push_back(std::move(O));
    }
    return All;
}

// Walks the whole tree anew at each call and gives the first object that has both the name and the
// interface, so a label that shares its name with an edit box can be told from it.
std::optional<HostileBusClient::Object> HostileBusClient::Find(const std::string& Name,
                                                               const std::string& Interface)
{
    for (Object& O : Objects())
        if (O.Name == Name && O.Has(Interface)) return O;
    return std::nullopt;
}

HostileBusClient::Burst HostileBusClient::ExtremeCalls(const Object& Target)
{
    Burst Done;
    for (const Method& M : NumericMethods) {
        // Only interfaces the object claims are called, so Sent depends on the target.
        if (!Target.Has(M.Interface)) continue;
        std::vector<std::function<int(sd_bus_message*)>> Arguments;
        EachCombination(M.Signature, 0, Arguments, [&](const auto& Chosen) {
            sd_bus_message* Call = nullptr;
            if (sd_bus_message_new_method_call(FBus, &Call, Target.Bus.c_str(), Target.Path.c_str(),
                                               M.Interface, M.Name) < 0)
                return;
            for (const auto& Append : Chosen) Append(Call);
            sd_bus_error Error = SD_BUS_ERROR_NULL;
            sd_bus_message* Reply = nullptr;
            // Waits at most five seconds for each call, and the next one is sent only after that.
            const int R = sd_bus_call(FBus, Call, AnswerMicroseconds, &Error, &Reply);
            ++Done.Sent;
            // An error the program sent is an answer; one the bus or this side makes for it is none.
            if (ProgramAnswered(R, Error)) ++Done.Answered;
            sd_bus_message_unref(Reply);
            sd_bus_message_unref(Call);
            sd_bus_error_free(&Error);
        });
    }
    return Done;
}

// Sends Call and releases it, so the caller must not use it afterwards. Empty means an error, no
// reply or a reply without a boolean; false means the program itself answered no.
std::optional<bool> HostileBusClient::AnswerOf(sd_bus_message* Call)
{
    std::optional<bool> Answer;
    sd_bus_message* Reply = nullptr;
    // sd-bus reads a D-Bus boolean into an int, so a bool here would be overwritten past its end.
    int Value = 0;
    if (sd_bus_call(FBus, Call, AnswerMicroseconds, nullptr, &Reply) >= 0 &&
        sd_bus_message_read(Reply, "b", &Value) > 0)
        Answer = Value != 0;
    sd_bus_message_unref(Reply);
    sd_bus_message_unref(Call);
    return Answer;
}

std::optional<bool> HostileBusClient::SetTextContents(const Object& Box, const std::string& Text)
{
    sd_bus_message* Call = nullptr;
    sd_bus_message_new_method_call(FBus, &Call, Box.Bus.c_str(), Box.Path.c_str(),
                                   "org.a11y.atspi.EditableText", "SetTextContents");
    sd_bus_message_append(Call, "s", Text.c_str());
    return AnswerOf(Call);
}

std::optional<bool> HostileBusClient::InsertText(const Object& Box, int Position, const std::string& Text)
{
    sd_bus_message* Call = nullptr;
    sd_bus_message_new_method_call(FBus, &Call, Box.Bus.c_str(), Box.Path.c_str(),
                                   "org.a11y.atspi.EditableText", "InsertText");
    // The last argument is the length, given as -1 instead of the text's real length.
    sd_bus_message_append(Call, "isi", Position, Text.c_str(), -1);
    return AnswerOf(Call);
}

std::optional<bool> HostileBusClient::GrabFocus(const Object& Target)
{
    sd_bus_message* Call = nullptr;
    sd_bus_message_new_method_call(FBus, &Call, Target.Bus.c_str(), Target.Path.c_str(),
                                   "org.a11y.atspi.Component", "GrabFocus");
    return AnswerOf(Call);
}

// Reads a property, not a method's reply. Empty means it could not be read, which differs from a
// count of 0 for an empty box.
std::optional<int> HostileBusClient::CharacterCount(const Object& Box)
{
    sd_bus_message* Reply = nullptr;
    std::int32_t Count = 0;
    std::optional<int> Answer;
    if (sd_bus_get_property(FBus, Box.Bus.c_str(), Box.Path.c_str(), "org.a11y.atspi.Text", "CharacterCount",
                            nullptr, &Reply, "i") >= 0 &&
        sd_bus_message_read(Reply, "i", &Count) > 0)
        Answer = Count;
    sd_bus_message_unref(Reply);
    return Answer;
}

} // namespace e2e
