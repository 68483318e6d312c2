// Puts a resource in place of the compiled-in one for the life of the scope.
#pragma once

#include "classes/Resources.h"
#include "vcl/System.h"

#include <optional>
#include <span>
#include <string>

namespace test {

class ScopedResource
{
public:
    // With no text, the resource is taken away altogether.
    ScopedResource(std::string Name, std::optional<std::string> Text)
        : FName(std::move(Name)), FText(std::move(Text))
    {
        try {
            FSaved = vcl::FindResource(FName);
        } catch (const EResNotFound&) {
        }
        if (FText)
            vcl::RegisterResource(FName,
                                  {reinterpret_cast<const std::uint8_t*>(FText->data()), FText->size()});
        else
            vcl::UnregisterResource(FName);
    }
    ~ScopedResource()
    {
        if (FSaved)
            vcl::RegisterResource(FName, *FSaved);
        else
            vcl::UnregisterResource(FName);
    }
    ScopedResource(const ScopedResource&) = delete;
    ScopedResource& operator=(const ScopedResource&) = delete;

private:
    std::string FName;
    std::optional<std::string> FText;
    std::optional<std::span<const std::uint8_t>> FSaved;
};

} // namespace test
