// The layer's headers come before the system's, whose macros (CreateWindow) would meet its names.
#include "accessibility/Accessible.h"
#include "accessibility/AccessibleText.h"
#include "vcl/Forms.h"

#include "platform/windows/Win32Text.h"
#include "platform/windows/msaa/ClientRequests.h"
#include "platform/windows/msaa/FormAccessible.h"
#include "platform/windows/msaa/MsaaBridge.h"
#include "platform/windows/msaa/MsaaNavigation.h"
#include "platform/windows/msaa/MsaaTranslation.h"

namespace vcl::msaa {
namespace {

// Allocates a string the client has to free. An empty value gives an empty string here, not null
// as in Answer.
BSTR Text(const std::wstring& Value)
{
    return SysAllocStringLen(Value.data(), static_cast<UINT>(Value.size()));
}

// A text answer: S_FALSE with no text where there is none.
HRESULT Answer(const std::wstring& Value, BSTR* Out)
{
    if (!Out) return E_INVALIDARG;
    *Out = Value.empty() ? nullptr : Text(Value);
    return Value.empty() ? S_FALSE : S_OK;
}

HRESULT AnswerNumber(LONG Value, VARIANT* Out)
{
    if (!Out) return E_INVALIDARG;
    Out->vt = VT_I4;
    Out->lVal = Value;
    return S_OK;
}

// No element, as get_accFocus and accHitTest answer when they find none.
HRESULT AnswerNone(VARIANT* Out)
{
    if (!Out) return E_INVALIDARG;
    Out->vt = VT_EMPTY;
    return S_FALSE;
}

} // namespace

HRESULT FormAccessible::QueryInterface(REFIID Interface, void** Object)
{
    if (!Object) return E_POINTER;
    // All three interfaces share one pointer, so a client comparing identities through IUnknown
    // sees a single object. The reference added belongs to the caller.
    if (Interface == __uuidof(IUnknown) || Interface == __uuidof(IDispatch) ||
        Interface == __uuidof(IAccessible)) {
        *Object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
}

// The object lives on the program's one thread, where COM's calls arrive through its loop.
ULONG FormAccessible::AddRef()
{
    return static_cast<ULONG>(++FReferences);
}

ULONG FormAccessible::Release()
{
    // The count is kept in a local because the member is gone once the object deletes itself. It
    // starts at 1 for the bridge, which holds that reference until the window's form is gone or
    // the bridge ends.
    const LONG Left = --FReferences;
    if (Left == 0) delete this;
    return static_cast<ULONG>(Left);
}

HRESULT FormAccessible::GetTypeInfoCount(UINT* Count)
{
    // No type information is offered, so late-bound calls through IDispatch are refused and
    // clients have to call the IAccessible methods directly.
    if (!Count) return E_INVALIDARG;
    *Count = 0;
    return S_OK;
}

HRESULT FormAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT FormAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT FormAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// Null once no form on the screen has this window, which every caller has to check before reading
// the model.
const TForm* FormAccessible::Form() const
{
    return FOwner.FormOf(FWindow);
}

// Shared entry of the methods that take a child id. The form is looked up before the id, so a form
// that is gone gives RPC_E_DISCONNECTED even for a bad id; an id that is not a VT_I4 or names no
// element gives E_INVALIDARG. Then runs only with a control that exists, and checks its own out
// pointers.
template <class Reply> HRESULT FormAccessible::WithElement(const VARIANT& Child, Reply Then) const
{
    const TForm* Owner = Form();
    if (!Owner) return RPC_E_DISCONNECTED;
    const TControl* Object = Child.vt == VT_I4 ? ElementOf(Owner, Child.lVal) : nullptr;
    return Object ? Then(Object) : E_INVALIDARG;
}

// The parent of a window's client object is the window's own object, as the system makes it.
HRESULT FormAccessible::get_accParent(IDispatch** Parent)
{
    if (!Parent) return E_INVALIDARG;
    *Parent = nullptr;
    // The result is cleared before this check, so a client never finds a stale pointer after a
    // failure.
    if (!Form()) return RPC_E_DISCONNECTED;
    return AccessibleObjectFromWindow(FWindow, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                      reinterpret_cast<void**>(Parent));
}

HRESULT FormAccessible::get_accChildCount(LONG* Count)
{
    if (!Count) return E_INVALIDARG;
    const TForm* Owner = Form();
    if (!Owner) return RPC_E_DISCONNECTED;
    *Count = static_cast<LONG>(ElementsOf(Owner).size());
    return S_OK;
}

// The controls are simple elements, known by their child ids alone.
HRESULT FormAccessible::get_accChild(VARIANT Child, IDispatch** Object)
{
    if (!Object) return E_INVALIDARG;
    *Object = nullptr;
    // S_FALSE with a null object tells the client that the id is good but has no object of its
    // own, so it goes on asking this one with that id.
    return WithElement(Child, [](const TControl*) { return S_FALSE; });
}

HRESULT FormAccessible::get_accName(VARIANT Child, BSTR* Name)
{
    return WithElement(Child,
                       [&](const TControl* Object) { return Answer(Utf16Of(a11y::NameOf(Object)), Name); });
}

HRESULT FormAccessible::get_accValue(VARIANT Child, BSTR* Value)
{
    return WithElement(Child, [&](const TControl* Object) {
        const TEdit* Box = a11y::TextBoxOf(Object);
        // A control without a text box has no value at all, while an empty box has one: S_OK with
        // an empty string, which is why Answer is not used here.
        if (!Box) return DISP_E_MEMBERNOTFOUND;
        if (!Value) return E_INVALIDARG;
        *Value = Text(Utf16Of(Box->GetText()));
        return S_OK;
    });
}

HRESULT FormAccessible::get_accDescription(VARIANT Child, BSTR* Description)
{
    return WithElement(Child, [&](const TControl* Object) {
        return Answer(Utf16Of(a11y::DescriptionOf(Object)), Description);
    });
}

HRESULT FormAccessible::get_accRole(VARIANT Child, VARIANT* Role)
{
    return WithElement(Child, [&](const TControl* Object) { return AnswerNumber(RoleCode(Object), Role); });
}

HRESULT FormAccessible::get_accState(VARIANT Child, VARIANT* State)
{
    return WithElement(Child, [&](const TControl* Object) { return AnswerNumber(StateBits(Object), State); });
}

HRESULT FormAccessible::get_accHelp(VARIANT Child, BSTR* Help)
{
    // Help is empty for every element, but the id is still checked, so a bad one gets an error and
    // not S_FALSE.
    return WithElement(Child, [&](const TControl*) { return Answer({}, Help); });
}

HRESULT FormAccessible::get_accHelpTopic(BSTR* File, VARIANT, LONG* Topic)
{
    if (File) *File = nullptr;
    if (Topic) *Topic = 0;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT FormAccessible::get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut)
{
    return WithElement(Child, [&](const TControl* Object) { return Answer(ShortcutOf(Object), Shortcut); });
}

HRESULT FormAccessible::get_accFocus(VARIANT* Focused)
{
    const TForm* Owner = Form();
    if (!Owner) return RPC_E_DISCONNECTED;
    // A form that is not active reports no focus even if it has an active control. An active form
    // without one reports itself.
    if (!Owner->Active()) return AnswerNone(Focused);
    return AnswerNumber(Owner->ActiveControl() ? ChildIdOf(Owner->ActiveControl()) : CHILDID_SELF, Focused);
}

// Nothing in a form is selected as items of a list are.
HRESULT FormAccessible::get_accSelection(VARIANT* Selected)
{
    if (!Form()) return RPC_E_DISCONNECTED;
    return AnswerNone(Selected);
}

HRESULT FormAccessible::get_accDefaultAction(VARIANT Child, BSTR* Action)
{
    return WithElement(Child,
                       [&](const TControl* Object) { return Answer(DefaultActionOf(Object), Action); });
}

// Only the focus can be taken; there is nothing to select.
HRESULT FormAccessible::accSelect(LONG Flags, VARIANT Child)
{
    return WithElement(Child, [&](const TControl* Object) {
        // The flags have to be exactly this one; a combination with any selection flag is refused.
        // S_FALSE then means the element cannot take the focus now.
        if (Flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
        return QueueFocus(FOwner, Object) ? S_OK : S_FALSE;
    });
}

HRESULT FormAccessible::accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Child)
{
    return WithElement(Child, [&](const TControl* Object) {
        // All four pointers are checked before the first is written, so a refused call leaves none
        // of them half filled.
        if (!Left || !Top || !Width || !Height) return E_INVALIDARG;
        const TRect Box = a11y::ExtentsOf(Object);
        *Left = Box.Left;
        *Top = Box.Top;
        *Width = Box.Width();
        *Height = Box.Height();
        return S_OK;
    });
}

HRESULT FormAccessible::accNavigate(LONG Direction, VARIANT Start, VARIANT* End)
{
    return WithElement(Start, [&](const TControl* From) {
        // Form cannot be null here: WithElement has just found it, and nothing runs on this thread
        // in between.
        const TControl* To = Navigate(*Form(), From, Direction);
        return To ? AnswerNumber(ChildIdOf(To), End) : AnswerNone(End);
    });
}

HRESULT FormAccessible::accHitTest(LONG Left, LONG Top, VARIANT* Child)
{
    const TForm* Owner = Form();
    if (!Owner) return RPC_E_DISCONNECTED;
    // The point is passed on as the client gave it. A point that meets no element gives an empty
    // answer with S_FALSE, not an error.
    const TControl* Hit = a11y::ObjectAt(Owner, {Left, Top});
    return Hit ? AnswerNumber(ChildIdOf(Hit), Child) : AnswerNone(Child);
}

HRESULT FormAccessible::accDoDefaultAction(VARIANT Child)
{
    return WithElement(Child, [&](const TControl* Object) {
        // An element without a default action is told apart from one whose action could not be
        // queued, which gives E_FAIL. S_OK means only that the action is queued, so the client
        // cannot take it as done.
        if (DefaultActionOf(Object).empty()) return DISP_E_MEMBERNOTFOUND;
        return QueueDefaultAction(FOwner, Object) ? S_OK : E_FAIL;
    });
}

// Names come from the program; clients cannot give one.
HRESULT FormAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT FormAccessible::put_accValue(VARIANT Child, BSTR Value)
{
    return WithElement(Child, [&](const TControl* Object) {
        TEdit* Box = a11y::TextBoxOf(Object);
        if (!Box) return DISP_E_MEMBERNOTFOUND;
        // A null string counts as empty and so clears the box. The length comes from the string
        // itself, so a NUL inside it does not cut the text short.
        const std::wstring Wide = Value ? std::wstring(Value, SysStringLen(Value)) : std::wstring();
        // The text is converted and copied before the call returns, since the client's string need
        // not outlive it.
        return QueueValue(FOwner, *Box, Utf8Of(Wide)) ? S_OK : E_FAIL;
    });
}

} // namespace vcl::msaa
