// The IAccessible a form's window answers WM_GETOBJECT with for its client area: the form
// itself (CHILDID_SELF) and its controls as simple elements, by their child ids. Every call
// reads the model as it is then; the form is found again through its window each time, so a
// form that is gone answers as a disconnected object. What acts (the default action, a value,
// the focus) is queued for the loop and answered at once, so that no modal loop runs inside
// a client's call.
#pragma once

#include "platform/windows/Win32Api.h"

#include <oleacc.h>

class TControl;
class TForm;

namespace vcl::msaa {

class Bridge;

class FormAccessible final : public IAccessible
{
public:
    FormAccessible(const Bridge& Owner, HWND Window) : FOwner(Owner), FWindow(Window) {}
    virtual ~FormAccessible() = default;
    FormAccessible(const FormAccessible&) = delete;
    FormAccessible& operator=(const FormAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Interface, void** Object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selected) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                          VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG Left, LONG Top, VARIANT* Child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override;

private:
    const TForm* Form() const;
    // Then's answer for the element Child names (the form for CHILDID_SELF), or the error
    // when it names none.
    template <class Reply> HRESULT WithElement(const VARIANT& Child, Reply Then) const;

    const Bridge& FOwner;
    HWND FWindow;
    LONG FReferences = 1;
};

} // namespace vcl::msaa
