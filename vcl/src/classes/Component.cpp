/*
 * Keeps the ownership tree of components: each one enters its owner's list when constructed and
 * leaves it when destroyed. Deleting an owner deletes what it owns. Names are looked up among
 * directly owned components only.
 */
#include "classes/PropertyTable.h"
#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner) FOwner->Insert(this);
}

TComponent::~TComponent()
{
    // Newest first, so that a component never outlives one it was made after and may use.
    while (!FComponents.empty()) delete FComponents.back();
    // The owner's delete loop ends only because each deleted component takes itself off the list
    // here.
    if (FOwner) FOwner->Remove(this);
}

void TComponent::SetName(const AnsiString& Value)
{
    if (Value == FName) return;
    // Several components may stay unnamed; only a non-empty name must be unique within the owner.
    if (FOwner && !Value.empty() && FOwner->FindComponent(Value))
        throw EComponentError("A component named " + Value + " already exists");
    FName = Value;
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const
{
    auto Found = std::find_if(FComponents.begin(), FComponents.end(),
                              [&](const TComponent* C) { return C->FName == AName; });
    return Found == FComponents.end() ? nullptr : *Found;
}

void TComponent::Insert(TComponent* Component)
{
    FComponents.push_back(Component);
}

void TComponent::Remove(TComponent* Component)
{
    std::erase(FComponents, Component);
}

const vcl::PropertyTable& TPersistent::ClassProperties()
{
    // The null parent ends the walk of PropertyTable::Find.
    static const vcl::PropertyTable Table(nullptr, {});
    return Table;
}

const vcl::PropertyTable& TComponent::ClassProperties()
{
    static const vcl::PropertyTable Table(&TPersistent::ClassProperties(), {});
    return Table;
}
