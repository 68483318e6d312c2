// The standard controls are known to layouts by name as soon as their headers are part of
// the program, each registered beside its declaration.
#include "classes/ClassRegistry.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <class C> bool MakesA(const char* ClassName)
{
    const vcl::ComponentFactory* Factory = vcl::FindClass(ClassName);
    if (!Factory) return false;
    TComponent Owner(nullptr);
    TComponent* Made = (*Factory)(&Owner);
    return dynamic_cast<C*>(Made) && typeid(*Made) == typeid(C);
}

TEST(ClassRegistry, EveryStandardControlMakesAnObjectOfItsOwnClass)
{
    EXPECT_TRUE(MakesA<TLabel>("TLabel"));
    EXPECT_TRUE(MakesA<TEdit>("TEdit"));
    EXPECT_TRUE(MakesA<TButton>("TButton"));
    EXPECT_TRUE(MakesA<TBitBtn>("TBitBtn"));
    EXPECT_EQ(vcl::FindClass("TForm"), nullptr) << "forms are made by their own classes";
    EXPECT_EQ(vcl::FindClass("tedit"), nullptr);
}

} // namespace
