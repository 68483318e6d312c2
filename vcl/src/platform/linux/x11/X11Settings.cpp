#include "platform/linux/x11/X11Settings.h"

#include "platform/linux/x11/Xlib.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vcl {
namespace {

constexpr int LeastDpi = 24, MostDpi = 960;

std::optional<int> Plausible(double Dpi)
{
    if (!(Dpi >= LeastDpi && Dpi <= MostDpi)) return std::nullopt;
    return static_cast<int>(std::lround(Dpi));
}

// The property's fields in the byte order its first byte names, read with bounds checked.
class SettingsReader
{
public:
    explicit SettingsReader(std::string_view Data) : FData(Data) {}

    bool Big() const { return !FData.empty() && FData[0] != 0; }
    bool Skip(std::size_t Count)
    {
        if (FData.size() - FAt < Count) return false;
        FAt += Count;
        return true;
    }
    std::optional<std::uint32_t> Number(std::size_t Size)
    {
        if (FData.size() - FAt < Size) return std::nullopt;
        std::uint32_t Value = 0;
        for (std::size_t I = 0; I < Size; ++I) {
            const auto Byte = static_cast<std::uint8_t>(FData[FAt + (Big() ? I : Size - 1 - I)]);
            Value = Value << 8 | Byte;
        }
        FAt += Size;
        return Value;
    }
    std::optional<std::string_view> Text(std::size_t Length)
    {
        if (FData.size() - FAt < Length) return std::nullopt;
        const std::string_view Read = FData.substr(FAt, Length);
        FAt += Length;
        return Read;
    }

private:
    std::string_view FData;
    std::size_t FAt = 0;
};

constexpr std::size_t PaddedToFour(std::size_t Length)
{
    return (Length + 3) / 4 * 4;
}

enum : std::uint32_t
{
    IntegerSetting = 0,
    StringSetting = 1,
    ColorSetting = 2
};

} // namespace

// The layout: byte order, three unused bytes, a serial, the number of settings; each setting
// its type, an unused byte, its name's length, the name padded to four bytes, the serial of
// its last change, and its value: an integer, a length and a text padded to four bytes, or a
// colour of four 16-bit channels. Xft/DPI is an integer of 1024ths of a dot per inch.
std::optional<int> XSettingsDpi(std::string_view Property)
{
    SettingsReader Read(Property);
    if (!Read.Skip(4) || !Read.Number(4)) return std::nullopt;
    const std::optional<std::uint32_t> Count = Read.Number(4);
    if (!Count) return std::nullopt;
    for (std::uint32_t I = 0; I < *Count; ++I) {
        const std::optional<std::uint32_t> Type = Read.Number(1);
        if (!Type || !Read.Skip(1)) return std::nullopt;
        const std::optional<std::uint32_t> NameLength = Read.Number(2);
        if (!NameLength) return std::nullopt;
        const std::optional<std::string_view> Name = Read.Text(*NameLength);
        if (!Name || !Read.Skip(PaddedToFour(*NameLength) - *NameLength) || !Read.Number(4))
            return std::nullopt;
        if (*Type == IntegerSetting) {
            const std::optional<std::uint32_t> Value = Read.Number(4);
            if (!Value) return std::nullopt;
            if (*Name == "Xft/DPI") return Plausible(static_cast<std::int32_t>(*Value) / 1024.0);
        } else if (*Type == StringSetting) {
            const std::optional<std::uint32_t> Length = Read.Number(4);
            if (!Length || !Read.Skip(PaddedToFour(*Length))) return std::nullopt;
        } else if (*Type != ColorSetting || !Read.Skip(8)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int> ResourcesDpi(const char* Resources)
{
    if (!Resources) return std::nullopt;
    XrmInitialize();
    XrmDatabase Database = XrmGetStringDatabase(Resources);
    if (!Database) return std::nullopt;
    std::optional<int> Dpi;
    char* Type = nullptr;
    XrmValue Value;
    // The value may be fractional ("96.5").
    if (XrmGetResource(Database, "Xft.dpi", "Xft.Dpi", &Type, &Value) && Value.addr)
        Dpi = Plausible(std::strtod(Value.addr, nullptr));
    XrmDestroyDatabase(Database);
    return Dpi;
}

} // namespace vcl
