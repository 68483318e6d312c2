// On Windows the program's resources are the executable's own, compiled in by windres: the
// layouts and other data as RCDATA, found by name, and icons as the system keeps them, a
// group (RT_GROUP_ICON) whose images are resources of their own (RT_ICON). An icon is given
// as the ICO file it was compiled from, put together again once, so that the layer's TIcon
// reads the very images the system shows.
#include "platform/Platform.h"
#include "platform/windows/Win32Api.h"

#include <cstring>
#include <map>
#include <vector>

namespace vcl {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::optional<Bytes> Resource(const wchar_t* Name, const wchar_t* Type)
{
    const HMODULE Module = GetModuleHandleW(nullptr);
    const HRSRC Found = FindResourceW(Module, Name, Type);
    const HGLOBAL Loaded = Found ? LoadResource(Module, Found) : nullptr;
    const void* Data = Loaded ? LockResource(Loaded) : nullptr;
    if (!Data) return std::nullopt;
    return Bytes(static_cast<const std::uint8_t*>(Data), SizeofResource(Module, Found));
}

void Append(std::vector<std::uint8_t>& Out, std::uint32_t Value, std::size_t Size)
{
    for (std::size_t I = 0; I < Size; ++I) Out.push_back(static_cast<std::uint8_t>(Value >> (8 * I)));
}

// The group's directory: a 6-byte header (0, 1, count), then 14 bytes an image: the ICO
// file's 16-byte entry with the image's resource id in place of its 4-byte file offset.
constexpr std::size_t HeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;
constexpr std::size_t FileEntrySize = 16;
constexpr std::size_t EntryFieldsSize = 12;

std::optional<std::vector<std::uint8_t>> IcoOfGroup(Bytes Group)
{
    if (Group.size() < HeaderSize) return std::nullopt;
    const std::size_t Count = Group[4] | (Group[5] << 8);
    if (Group.size() < HeaderSize + Count * GroupEntrySize) return std::nullopt;
    std::vector<Bytes> Images;
    for (std::size_t I = 0; I < Count; ++I) {
        const std::uint8_t* Entry = Group.data() + HeaderSize + I * GroupEntrySize;
        const auto Id = static_cast<WORD>(Entry[12] | (Entry[13] << 8));
        const std::optional<Bytes> Image = Resource(MAKEINTRESOURCEW(Id), MAKEINTRESOURCEW(3)); // RT_ICON
        if (!Image) return std::nullopt;
        Images.push_back(*Image);
    }
    std::vector<std::uint8_t> Ico(Group.begin(), Group.begin() + HeaderSize);
    std::size_t Offset = HeaderSize + Count * FileEntrySize;
    for (std::size_t I = 0; I < Count; ++I) {
        const std::uint8_t* Entry = Group.data() + HeaderSize + I * GroupEntrySize;
        Ico.insert(Ico.end(), Entry, Entry + EntryFieldsSize);
        Append(Ico, static_cast<std::uint32_t>(Offset), 4);
        Offset += Images[I].size();
    }
    for (const Bytes Image : Images) Ico.insert(Ico.end(), Image.begin(), Image.end());
    return Ico;
}

std::optional<Bytes> Icon(const std::string& Name)
{
    static std::map<std::string, std::vector<std::uint8_t>> Assembled;
    if (const auto Done = Assembled.find(Name); Done != Assembled.end()) return Bytes(Done->second);
    const std::wstring Wide(Name.begin(), Name.end());
    const std::optional<Bytes> Group = Resource(Wide.c_str(), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    std::optional<std::vector<std::uint8_t>> Ico = Group ? IcoOfGroup(*Group) : std::nullopt;
    if (!Ico) return std::nullopt;
    return Bytes(Assembled[Name] = std::move(*Ico));
}

} // namespace

std::optional<Bytes> ExecutableResource(const std::string& Name)
{
    const std::wstring Wide(Name.begin(), Name.end());
    if (const std::optional<Bytes> Data = Resource(Wide.c_str(), MAKEINTRESOURCEW(10))) // RT_RCDATA
        return Data;
    return Icon(Name);
}

} // namespace vcl
