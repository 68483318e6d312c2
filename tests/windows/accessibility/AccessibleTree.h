// What a client of Active Accessibility reads of another program's windows: an element is an
// IAccessible object with a child id (CHILDID_SELF for the object itself, another for one of
// its simple elements), read through the interface alone. Interfaces are named by
// __uuidof: mingw-w64's oleacc import library gives IID_IAccessible as the address of an
// import thunk, not of the identifier.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>
#include <vector>

class Element
{
public:
    Element() = default;
    // Takes a reference of its own to Object.
    Element(IAccessible* Object, LONG Child);
    Element(const Element& Other);
    Element& operator=(Element Other);
    ~Element();

    bool Valid() const { return FObject != nullptr; }
    LONG Role() const;
    std::wstring Name() const;
    std::wstring Value() const;
    LONG State() const;
    std::wstring Shortcut() const;
    std::wstring DefaultAction() const;
    RECT Location() const;
    // The window the element belongs to.
    HWND Window() const;
    std::vector<Element> Children() const;
    // The element at a screen point, the one with the focus: none when the answer is empty.
    Element HitTest(int X, int Y) const;
    Element Focus() const;
    // Where NAVDIR_ Direction leads from the element; none where nothing is there.
    Element Navigate(LONG Direction) const;
    HRESULT Select(LONG Flags) const;
    HRESULT DoDefaultAction() const;
    HRESULT SetValue(const std::wstring& Value) const;

private:
    VARIANT Self() const;
    // The element an answer names, relative to this one.
    Element Named(VARIANT& Answer) const;

    IAccessible* FObject = nullptr;
    LONG FChild = CHILDID_SELF;
};

std::string Narrow(const std::wstring& Text);
std::wstring RoleName(LONG Role);

// The shown top-level window of that caption, or none.
HWND ShownWindow(const std::wstring& Caption);
Element ClientOf(HWND Window);
// The first element of that role (any, without one) and name in Root's tree, Root included.
Element FindIn(const Element& Root, std::optional<LONG> Role, const std::wstring& Name);
// Root's tree as it is read, one element a line, indented by depth.
void Print(const Element& Root, int Depth);
