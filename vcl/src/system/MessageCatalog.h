// A compiled gettext catalog (a .mo file, as msgfmt writes it) read in place: where the
// system has no gettext of its own (Windows), the layer looks its words up here. Data that is
// not a whole catalog, or strings that lie outside it, are never read; such a catalog
// translates nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vcl {

class MessageCatalog
{
public:
    MessageCatalog() = default;
    // Data must outlive the catalog.
    explicit MessageCatalog(std::span<const std::uint8_t> Data);

    // Whether Data held a catalog whose tables and strings all lie inside it.
    bool Readable() const { return FCount > 0; }
    // The translation of Original; nothing if the catalog has none, or an empty one.
    std::optional<std::string_view> Find(std::string_view Original) const;

private:
    std::uint32_t Word(std::size_t Offset) const;
    // The string of a table's entry Index, or nothing where it would leave the data.
    std::optional<std::string_view> Entry(std::uint32_t Table, std::uint32_t Index) const;
    bool EveryEntryInside() const;
    bool HashTableInside() const;

    std::span<const std::uint8_t> FData;
    bool FSwapped = false;
    std::uint32_t FCount = 0;
    std::uint32_t FOriginals = 0;
    std::uint32_t FTranslations = 0;
};

} // namespace vcl
