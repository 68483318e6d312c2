// The clipboard a display offers, and the primary selection where it has one.
#pragma once

#include <optional>
#include <string>

namespace vcl {

class DisplayClipboard
{
public:
    virtual ~DisplayClipboard() = default;

    virtual void SetClipboardText(const std::string& Text) = 0;
    virtual std::optional<std::string> ClipboardText() = 0;
    // The primary selection: the text selected last, pasted with the middle button. An empty
    // text offers nothing. Displays without one keep nothing and have nothing to give.
    virtual void SetPrimaryText(const std::string&) {}
    virtual std::optional<std::string> PrimaryText() { return std::nullopt; }
};

} // namespace vcl
