// Reading the density a desktop sets: Xft/DPI among the XSETTINGS, in either byte order and
// after settings of every type, and Xft.dpi among the resources; anything malformed or absurd
// gives no density rather than a wrong one.
#include "platform/linux/x11/X11Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// An _XSETTINGS_SETTINGS property as a settings manager writes it.
class SettingsProperty
{
public:
    explicit SettingsProperty(bool BigEndian) : FBig(BigEndian) {}

    SettingsProperty& Integer(const std::string& Name, std::int32_t Value)
    {
        Head(0, Name);
        // The cast keeps the bits of a negative value: -1 is written as four FF bytes.
        Number(FSettings, static_cast<std::uint32_t>(Value), 4);
        return *this;
    }
    SettingsProperty& Text(const std::string& Name, const std::string& Value)
    {
        Head(1, Name);
        // The length stated is that of the text alone; the padding after it is not counted.
        Number(FSettings, static_cast<std::uint32_t>(Value.size()), 4);
        Padded(Value);
        return *this;
    }
    SettingsProperty& Colour(const std::string& Name)
    {
        Head(2, Name);
        // Eight bytes are the size of a colour's four 16-bit channels, which a reader must step
        // over to reach the next setting.
        FSettings.append(8, '\x7f');
        return *this;
    }
    // The byte order, three unused bytes, the serial, the number of settings, the settings.
    std::string Bytes() const
    {
        std::string All(1, FBig ? '\1' : '\0');
        All.append(3, '\0');
        Number(All, 7, 4);
        // The count is known only once the settings are added, so the header is put together here
        // and not in the constructor.
        Number(All, FCount, 4);
        return All + FSettings;
    }

private:
    // Writes what precedes a setting's value: type, unused byte, name length, padded name and the
    // serial of its last change. It also counts the setting, so it runs once for each, before the
    // value.
    void Head(char Type, const std::string& Name)
    {
        FSettings += Type;
        FSettings += '\0';
        Number(FSettings, static_cast<std::uint32_t>(Name.size()), 2);
        Padded(Name);
        Number(FSettings, 1, 4);
        ++FCount;
    }
    // Takes the bytes from the top down or from the bottom up. 120 * 1024 is 0x0001E000, written
    // 00 01 E0 00 with FBig and 00 E0 01 00 without.
    void Number(std::string& To, std::uint32_t Value, int Size) const
    {
        for (int I = 0; I < Size; ++I)
            To += static_cast<char>(Value >> (8 * (FBig ? Size - 1 - I : I)) & 0xFF);
    }
    void Padded(const std::string& Text)
    {
        FSettings += Text;
        // Fills up to a multiple of four: the 7 bytes of "Xft/DPI" get one zero. The outer
        // remainder keeps a text that already fits, such as one of 8 bytes, from getting four
        // more.
        FSettings.append((4 - Text.size() % 4) % 4, '\0');
    }

    bool FBig;
    std::string FSettings;
    std::uint32_t FCount = 0;
};

TEST(X11Settings, XftDpiIsFoundInEitherByteOrderAfterSettingsOfEveryType)
{
    for (bool Big : {false, true}) {
        SCOPED_TRACE(Big ? "most significant byte first" : "least significant byte first");
        const std::string Property = SettingsProperty(Big)
                                         .Text("Net/ThemeName", "Adwaita")
                                         .Colour("Gtk/Colour")
                                         .Integer("Gtk/CursorBlinkTime", 1200)
                                         .Integer("Xft/DPI", 144 * 1024)
                                         .Bytes();
        // Xft/DPI counts in 1024ths of a dot per inch, so 144 * 1024 reads as 144.
        EXPECT_EQ(vcl::XSettingsDpi(Property), 144);
    }
}

TEST(X11Settings, NoDensityFromWhatIsMissingMalformedOrAbsurd)
{
    const std::string Whole =
        SettingsProperty(false).Text("Net/ThemeName", "Adwaita").Integer("Xft/DPI", 120 * 1024).Bytes();
    EXPECT_EQ(vcl::XSettingsDpi(Whole), 120);
    // Xft/DPI is the last setting, so each cut, from the empty property to one lacking a single
    // byte, leaves its value incomplete.
    for (std::size_t Cut = 0; Cut < Whole.size(); ++Cut)
        EXPECT_EQ(vcl::XSettingsDpi(Whole.substr(0, Cut)), std::nullopt) << "cut at " << Cut;
    EXPECT_EQ(vcl::XSettingsDpi(SettingsProperty(false).Integer("Gtk/CursorBlinkTime", 99).Bytes()),
              std::nullopt);
    EXPECT_EQ(vcl::XSettingsDpi(SettingsProperty(true).Integer("Xft/DPI", -1).Bytes()), std::nullopt);
    EXPECT_EQ(vcl::XSettingsDpi(SettingsProperty(true).Integer("Xft/DPI", 5000 * 1024).Bytes()),
              std::nullopt);
    // The right name with a text value is no density, though the text reads as a number.
    EXPECT_EQ(vcl::XSettingsDpi(SettingsProperty(true).Text("Xft/DPI", "144").Bytes()), std::nullopt);
}

TEST(X11Settings, XftDpiOfTheResources)
{
    EXPECT_EQ(vcl::ResourcesDpi("Xft.antialias: 1\nXft.dpi: 168\n"), 168);
    // A tab may stand before the value, and the fraction is dropped from the result.
    EXPECT_EQ(vcl::ResourcesDpi("Xft.dpi:\t120.4\n"), 120);
    EXPECT_EQ(vcl::ResourcesDpi("Xft.hinting: 1\n"), std::nullopt);
    EXPECT_EQ(vcl::ResourcesDpi("Xft.dpi: many\n"), std::nullopt);
    EXPECT_EQ(vcl::ResourcesDpi(nullptr), std::nullopt);
}

} // namespace
