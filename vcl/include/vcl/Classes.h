// Classes: persistent objects, components and their ownership, events and properties.
#pragma once

#include "vcl/Set.h"
#include "vcl/System.h"
#include "vcl/Types.h"

#include <functional>
#include <vector>

namespace vcl {
class PropertyTable;
class LayoutReaderAccess;
} // namespace vcl

// Something a layout can describe: it publishes a table of properties set by name.
class TPersistent : public TObject
{
public:
    static const vcl::PropertyTable& ClassProperties();
    virtual const vcl::PropertyTable& Properties() const { return ClassProperties(); }
};

// A component belongs to its owner, which destroys it; it may carry a name unique among the
// owner's components.
class TComponent : public TPersistent
{
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& Value);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(static_cast<std::size_t>(Index)); }
    TComponent* FindComponent(const AnsiString& AName) const;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    // Called once the layout that made this component has set all its properties.
    virtual void Loaded() {}
    friend class vcl::LayoutReaderAccess;

private:
    void Insert(TComponent* Component);
    void Remove(TComponent* Component);

    TComponent* FOwner = nullptr;
    AnsiString FName;
    std::vector<TComponent*> FComponents;
};

namespace vcl {
using ComponentFactory = std::function<TComponent*(TComponent* Owner)>;

// Makes a class known to layouts by its name, replacing any class registered before under it.
// A class registers itself beside its declaration, in an inline variable:
//   inline const bool TEditRegistered = vcl::RegisterClass<TEdit>("TEdit");
// so that every program that can name the class knows it. A registration in the class's own
// source file would be dropped with that file from a static link when nothing else uses it.
bool RegisterClass(const AnsiString& ClassName, ComponentFactory Factory);
template <class C> bool RegisterClass(const AnsiString& ClassName)
{
    return RegisterClass(ClassName, [](TComponent* Owner) -> TComponent* { return new C(Owner); });
}

// Lets the layout reader call Loaded on the components it made.
class LayoutReaderAccess
{
public:
    static void Loaded(TComponent& Component) { Component.Loaded(); }
};
} // namespace vcl

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TShiftStateItem
{
    ssShift,
    ssAlt,
    ssCtrl
};
using TShiftState = Set<TShiftStateItem>;
using enum TShiftStateItem;

// A property in the platform's sense: reads and writes go through the owner's getter and
// setter, so that `Edit->Text = "42"` repaints the edit box.
template <class C, class T, T (C::*Get)() const, void (C::*Put)(const T&)> class TProperty
{
public:
    explicit TProperty(C& Object) : FObject(Object) {}
    TProperty(const TProperty&) = delete;

    operator T() const { return (FObject.*Get)(); }
    T operator()() const { return (FObject.*Get)(); }
    TProperty& operator=(const T& Value)
    {
        (FObject.*Put)(Value);
        return *this;
    }
    TProperty& operator=(const TProperty& Other) { return *this = Other(); }
    friend bool operator==(const TProperty& P, const T& Value) { return P() == Value; }

private:
    C& FObject;
};
