/*
 * Wraps the accessibility objects of another program's windows in values that own a COM reference,
 * and walks, searches and prints the tree they form. ClientOf turns a window handle into a root
 * Element; Children, HitTest, Focus and Navigate get a VARIANT from the server and hand it to
 * Named, which makes the next Element of it. FindIn and Print recurse over Children down to
 * DeepestLevel. When a read fails, the caller sees an empty string, a zero or an Element that is
 * not Valid; only Select, DoDefaultAction and SetValue pass on an HRESULT.
 */
#include "AccessibleTree.h"

#include <cstdio>
#include <utility>

namespace {

// Deeper than any window of the programs read here: a guard against trees that loop.
constexpr int DeepestLevel = 8;

// Takes over Text and frees it, so the caller must not touch it afterwards. The length comes from
// SysStringLen, which keeps embedded nulls; a null BSTR becomes an empty string.
std::wstring Taken(BSTR Text)
{
    std::wstring Out = Text ? std::wstring(Text, SysStringLen(Text)) : std::wstring();
    SysFreeString(Text);
    return Out;
}

std::wstring StateNames(LONG State)
{
    std::wstring Names;
    // One bit at a time, lowest first, since GetStateTextW names a single state per call. State
    // 0x100004 gives two names, that of 0x4 before that of 0x100000.
    for (LONG Bit = 1; Bit != 0 && Bit <= STATE_SYSTEM_VALID; Bit <<= 1) {
        if (!(State & Bit)) continue;
        wchar_t Name[64] = {};
        GetStateTextW(static_cast<DWORD>(Bit), Name, 64);
        Names += (Names.empty() ? L"" : L", ") + std::wstring(Name);
    }
    return Names;
}

} // namespace

Element::Element(IAccessible* Object, LONG Child) : FObject(Object), FChild(Child)
{
    if (FObject) FObject->AddRef();
}

// Delegating to the other constructor adds the reference the copy's destructor will release. With
// no move constructor declared, std::move on an Element also ends up here.
Element::Element(const Element& Other) : Element(Other.FObject, Other.FChild) {}

// Other is already a copy with its own reference; after the swap its destructor releases the
// object held before. Assigning an element to itself therefore works.
Element& Element::operator=(Element Other)
{
    std::swap(FObject, Other.FObject);
    std::swap(FChild, Other.FChild);
    return *this;
}

Element::~Element()
{
    if (FObject) FObject->Release();
}

VARIANT Element::Self() const
{
    VARIANT Id;
    Id.vt = VT_I4;
    Id.lVal = FChild;
    return Id;
}

// A child window stands in the tree as its window object, whose children include its client
// object on Windows; Wine's window objects answer nothing, so the client object is read.
Element ClientInPlaceOfWindow(Element Child, IAccessible* Object)
{
    HWND Window = nullptr;
    // Role gives 0 when the object does not answer, so 0 is treated like a window here. Any other
    // role keeps the child as it is.
    if (Child.Role() != ROLE_SYSTEM_WINDOW && Child.Role() != 0) return Child;
    if (FAILED(WindowFromAccessibleObject(Object, &Window)) || !Window) return Child;
    Element Client = ClientOf(Window);
    return Client.Valid() ? Client : Child;
}

// VT_I4 is a simple element served by this same object: an answer of 3 becomes this FObject with
// child id 3. VT_DISPATCH is an object of its own. Any other type, VT_EMPTY included, leaves the
// result not Valid. Answer is cleared here, so callers neither clear nor reuse it.
Element Element::Named(VARIANT& Answer) const
{
    Element Found;
    if (Answer.vt == VT_I4) Found = Element(FObject, Answer.lVal);
    if (Answer.vt == VT_DISPATCH && Answer.pdispVal) {
        IAccessible* Object = nullptr;
        if (SUCCEEDED(
                Answer.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&Object)))) {
            Found = ClientInPlaceOfWindow(Element(Object, CHILDID_SELF), Object);
            // The Element added its own reference, so the one from QueryInterface is given back.
            Object->Release();
        }
    }
    VariantClear(&Answer);
    return Found;
}

LONG Element::Role() const
{
    VARIANT Role;
    VariantInit(&Role);
    // S_FALSE counts as a success code but brings no role, hence the comparison with S_OK.
    if (!FObject || FObject->get_accRole(Self(), &Role) != S_OK || Role.vt != VT_I4) return 0;
    return Role.lVal;
}

LONG Element::State() const
{
    VARIANT State;
    VariantInit(&State);
    if (!FObject || FObject->get_accState(Self(), &State) != S_OK || State.vt != VT_I4) return 0;
    return State.lVal;
}

std::wstring Element::Name() const
{
    BSTR Text = nullptr;
    // A server may answer S_FALSE with no text; Text is then still null and Taken makes it empty.
    return FObject && SUCCEEDED(FObject->get_accName(Self(), &Text)) ? Taken(Text) : std::wstring();
}

std::wstring Element::Value() const
{
    BSTR Text = nullptr;
    return FObject && SUCCEEDED(FObject->get_accValue(Self(), &Text)) ? Taken(Text) : std::wstring();
}

std::wstring Element::Shortcut() const
{
    BSTR Text = nullptr;
    return FObject && SUCCEEDED(FObject->get_accKeyboardShortcut(Self(), &Text)) ? Taken(Text)
                                                                                 : std::wstring();
}

std::wstring Element::DefaultAction() const
{
    BSTR Text = nullptr;
    return FObject && SUCCEEDED(FObject->get_accDefaultAction(Self(), &Text)) ? Taken(Text) : std::wstring();
}

RECT Element::Location() const
{
    LONG Left = 0, Top = 0, Width = 0, Height = 0;
    if (FObject) FObject->accLocation(&Left, &Top, &Width, &Height, Self());
    // accLocation gives a size, RECT wants edges: left 10, top 20, width 100, height 30 become
    // {10, 20, 110, 50}. Without an answer all four are 0.
    return {Left, Top, Left + Width, Top + Height};
}

HWND Element::Window() const
{
    HWND Found = nullptr;
    if (FObject) WindowFromAccessibleObject(FObject, &Found);
    return Found;
}

std::vector<Element> Element::Children() const
{
    std::vector<Element> Out;
    LONG Count = 0;
    // A child id other than CHILDID_SELF marks a simple element, which has no children; asking
    // FObject would list its siblings instead.
    if (!FObject || FChild != CHILDID_SELF || FAILED(FObject->get_accChildCount(&Count)) || Count <= 0)
        return Out;
    std::vector<VARIANT> Answers(static_cast<std::size_t>(Count));
    LONG Obtained = 0;
    if (FAILED(AccessibleChildren(FObject, 0, Count, Answers.data(), &Obtained))) return Out;
    // The server may fill fewer entries than it counted, so only Obtained of them are read. Named
    // clears each one.
    for (LONG I = 0; I < Obtained; ++I)
        if (Element Child = Named(Answers[static_cast<std::size_t>(I)]); Child.Valid())
            Out.push_back(std::move(Child));
    return Out;
}

Element Element::HitTest(int X, int Y) const
{
    VARIANT Answer;
    VariantInit(&Answer);
    if (!FObject || FObject->accHitTest(X, Y, &Answer) != S_OK) return {};
    return Named(Answer);
}

Element Element::Focus() const
{
    VARIANT Answer;
    VariantInit(&Answer);
    if (!FObject || FObject->get_accFocus(&Answer) != S_OK) return {};
    return Named(Answer);
}

Element Element::Navigate(LONG Direction) const
{
    VARIANT Answer;
    VariantInit(&Answer);
    if (!FObject || FObject->accNavigate(Direction, Self(), &Answer) != S_OK) return {};
    return Named(Answer);
}

HRESULT Element::Select(LONG Flags) const
{
    return FObject ? FObject->accSelect(Flags, Self()) : E_POINTER;
}

HRESULT Element::DoDefaultAction() const
{
    return FObject ? FObject->accDoDefaultAction(Self()) : E_POINTER;
}

HRESULT Element::SetValue(const std::wstring& Value) const
{
    if (!FObject) return E_POINTER;
    BSTR Text = SysAllocString(Value.c_str());
    const HRESULT Result = FObject->put_accValue(Self(), Text);
    // An input argument stays the caller's, so the string is freed whatever the call returned.
    SysFreeString(Text);
    return Result;
}

std::string Narrow(const std::wstring& Text)
{
    // Length -1 makes the size include the terminating null, so it is at least 1 for an empty
    // string and pop_back has something to remove.
    const int Size = WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string Out(static_cast<std::size_t>(Size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), -1, Out.data(), Size, nullptr, nullptr);
    Out.pop_back();
    return Out;
}

std::wstring RoleName(LONG Role)
{
    wchar_t Name[64] = {};
    GetRoleTextW(static_cast<DWORD>(Role), Name, 64);
    return Name;
}

HWND ShownWindow(const std::wstring& Caption)
{
    struct Search
    {
        const std::wstring& Caption;
        HWND Found = nullptr;
    } S{Caption};
    EnumWindows(
        [](HWND Window, LPARAM Into) -> BOOL {
            auto& Looking = *reinterpret_cast<Search*>(Into);
            wchar_t Text[256] = {};
            GetWindowTextW(Window, Text, 256);
            if (!IsWindowVisible(Window) || Looking.Caption != Text) return TRUE;
            Looking.Found = Window;
            // FALSE ends the enumeration at the first match; EnumWindows then returns FALSE too,
            // so the result is read from S.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&S));
    return S.Found;
}

Element ClientOf(HWND Window)
{
    IAccessible* Object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&Object))) ||
        !Object)
        return {};
    Element Client(Object, CHILDID_SELF);
    Object->Release();
    return Client;
}

namespace {

Element FindBelow(const Element& Root, std::optional<LONG> Role, const std::wstring& Name, int Depth)
{
    // Root is tested before its children, so the nearest match on a branch wins. The name is asked
    // for only once the role fits.
    if ((!Role || Root.Role() == *Role) && Root.Name() == Name) return Root;
    // Checked after the match, so elements at depth 8 are still compared but their children are
    // not read.
    if (Depth >= DeepestLevel) return {};
    for (const Element& Child : Root.Children())
        if (Element Found = FindBelow(Child, Role, Name, Depth + 1); Found.Valid()) return Found;
    return {};
}

} // namespace

Element FindIn(const Element& Root, std::optional<LONG> Role, const std::wstring& Name)
{
    return FindBelow(Root, Role, Name, 0);
}

void Print(const Element& Root, int Depth)
{
    const RECT Box = Root.Location();
    // The width given for the empty string makes the indent: depth 2 prints four spaces, depth 0
    // none.
    std::printf("%*s%s \"%s\"", Depth * 2, "", Narrow(RoleName(Root.Role())).c_str(),
                Narrow(Root.Name()).c_str());
    if (const std::wstring Value = Root.Value(); !Value.empty())
        std::printf(" value \"%s\"", Narrow(Value).c_str());
    if (const std::wstring Keys = Root.Shortcut(); !Keys.empty())
        std::printf(" shortcut \"%s\"", Narrow(Keys).c_str());
    if (const std::wstring Action = Root.DefaultAction(); !Action.empty())
        std::printf(" action \"%s\"", Narrow(Action).c_str());
    std::printf(" [%s] at %ld,%ld %ldx%ld\n", Narrow(StateNames(Root.State())).c_str(), Box.left, Box.top,
                Box.right - Box.left, Box.bottom - Box.top);
    if (Depth >= DeepestLevel) return;
    for (const Element& Child : Root.Children()) Print(Child, Depth + 1);
}
