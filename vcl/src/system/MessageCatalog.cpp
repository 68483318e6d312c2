#include "system/MessageCatalog.h"

namespace vcl {
namespace {

// The first word of a catalog, read in the byte order it was written in or in the other.
constexpr std::uint32_t Magic = 0x950412DE;
constexpr std::uint32_t SwappedMagic = 0xDE120495;
constexpr std::size_t HeaderSize = 28;
// A table entry: the string's length (without its NUL), then its offset.
constexpr std::size_t EntrySize = 8;

} // namespace

MessageCatalog::MessageCatalog(std::span<const std::uint8_t> Data) : FData(Data)
{
    if (FData.size() < HeaderSize) return;
    const std::uint32_t First = Word(0);
    if (First != Magic && First != SwappedMagic) return;
    FSwapped = First == SwappedMagic;
    if ((Word(4) >> 16) > 1) return; // a major revision this reader does not know
    FCount = Word(8);
    FOriginals = Word(12);
    FTranslations = Word(16);
    if (!EveryEntryInside() || !HashTableInside()) FCount = 0;
}

std::uint32_t MessageCatalog::Word(std::size_t Offset) const
{
    std::uint32_t Value = 0;
    for (std::size_t I = 0; I < 4; ++I) {
        const std::size_t Byte = FSwapped ? I : 3 - I;
        Value = (Value << 8) | FData[Offset + Byte];
    }
    return Value;
}

std::optional<std::string_view> MessageCatalog::Entry(std::uint32_t Table, std::uint32_t Index) const
{
    const std::uint64_t At = Table + std::uint64_t{Index} * EntrySize;
    if (At + EntrySize > FData.size()) return std::nullopt;
    const std::uint64_t Length = Word(static_cast<std::size_t>(At));
    const std::uint64_t Offset = Word(static_cast<std::size_t>(At + 4));
    if (Offset + Length >= FData.size() || FData[static_cast<std::size_t>(Offset + Length)] != 0)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(FData.data()) + Offset,
                            static_cast<std::size_t>(Length));
}

bool MessageCatalog::EveryEntryInside() const
{
    if (FCount == 0) return false;
    for (std::uint32_t I = 0; I < FCount; ++I)
        if (!Entry(FOriginals, I) || !Entry(FTranslations, I)) return false;
    return true;
}

// glibc follows the hash table without checking it, so it must lie inside the data and each
// of its slots name an entry or none.
bool MessageCatalog::HashTableInside() const
{
    const std::uint32_t Slots = Word(20);
    const std::uint32_t Table = Word(24);
    if (Table + std::uint64_t{Slots} * 4 > FData.size()) return false;
    for (std::uint32_t I = 0; I < Slots; ++I)
        if (Word(Table + std::size_t{I} * 4) > FCount) return false;
    return true;
}

std::optional<std::string_view> MessageCatalog::Find(std::string_view Original) const
{
    if (Original.empty()) return std::nullopt; // the catalog's header, not a translation
    for (std::uint32_t I = 0; I < FCount; ++I) {
        if (*Entry(FOriginals, I) != Original) continue;
        const std::string_view Translation = *Entry(FTranslations, I);
        if (Translation.empty()) return std::nullopt;
        return Translation;
    }
    return std::nullopt;
}

} // namespace vcl
