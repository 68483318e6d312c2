/*
 * Writes pictures as PNG files and reads them back, then checks that bad paths, an empty picture
 * and spoilt files raise exceptions. Each test works in a folder of its own, which the fixture
 * makes and removes. Spoilt files are made by writing a good one, changing its bytes and saving it
 * again; a changed header also needs its checksum computed afresh, or it would be wrong in two
 * ways at once.
 */
#include "platform/linux/Png.h"

#include "vcl/System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test
{
protected:
    // The process number and the test's name keep tests that run at the same time out of each
    // other's files.
    PngTest()
        : Folder(fs::temp_directory_path() /
                 ("png-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::create_directories(Folder);
    }
    ~PngTest() override { fs::remove_all(Folder); }

    std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }

    std::vector<std::uint8_t> ReadBytes(const std::string& Path) const
    {
        std::ifstream In(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }

    void WriteBytes(const std::string& Path, const std::vector<std::uint8_t>& Bytes) const
    {
        std::ofstream Out(Path, std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    }

    fs::path Folder;
};

TEST_F(PngTest, WrittenPixelsReadBackEqual)
{
    vcl::PixelBuffer Buffer;
    Buffer.Resize(37, 11);
    // The multiplier scatters the values so that neighbours differ, and the mask keeps to the 24
    // bits of colour.
    for (std::size_t I = 0; I < Buffer.Pixels.size(); ++I)
        Buffer.Pixels[I] = static_cast<std::uint32_t>((I * 0x9E3779B1u) & 0xFFFFFF);
    // Pure red first and pure blue last show up swapped channels or a reversed picture.
    Buffer.Pixels.front() = 0xFF0000;
    Buffer.Pixels.back() = 0x0000FF;

    vcl::WritePng(Buffer, PathOf("round.png"));
    const vcl::PixelBuffer Read = vcl::ReadPng(PathOf("round.png"));
    EXPECT_EQ(Read.Width, 37);
    EXPECT_EQ(Read.Height, 11);
    EXPECT_EQ(Read.Pixels, Buffer.Pixels);
}

TEST_F(PngTest, FailuresRaiseExceptions)
{
    vcl::PixelBuffer Buffer;
    // A valid picture, so the first failure below can come only from the path.
    Buffer.Resize(2, 2);
    EXPECT_THROW(vcl::WritePng(Buffer, PathOf("missing-folder/out.png")), Exception);
    EXPECT_THROW(vcl::WritePng(vcl::PixelBuffer{}, PathOf("empty.png")), Exception);

    EXPECT_THROW(vcl::ReadPng(PathOf("nothing-here.png")), Exception);
    WriteBytes(PathOf("text.png"), {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    EXPECT_THROW(vcl::ReadPng(PathOf("text.png")), Exception);

    vcl::WritePng(Buffer, PathOf("cut.png"));
    std::vector<std::uint8_t> Cut = ReadBytes(PathOf("cut.png"));
    // The closing chunk takes 12 bytes, so the cut also removes the last 8 of the chunk before it.
    Cut.resize(Cut.size() - 20);
    WriteBytes(PathOf("cut.png"), Cut);
    EXPECT_THROW(vcl::ReadPng(PathOf("cut.png")), Exception);
}

// The checksum PNG puts after each chunk, worked out bit by bit without a table.
std::uint32_t Crc32(const std::uint8_t* Bytes, std::size_t Count)
{
    std::uint32_t Crc = 0xFFFFFFFF;
    for (std::size_t I = 0; I < Count; ++I) {
        Crc ^= Bytes[I];
        // 0 - (Crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied only for a set bit.
        for (int Bit = 0; Bit < 8; ++Bit) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1)));
    }
    return ~Crc;
}

void PutBigEndian(std::uint8_t* At, std::uint32_t Value)
{
    // The highest byte goes first: 20000 is 0x4E20 and becomes 00 00 4E 20.
    for (int I = 0; I < 4; ++I) At[I] = static_cast<std::uint8_t>(Value >> (24 - 8 * I));
}

// The header claims a 20000 x 20000 image: reading must refuse before allocating for it.
TEST_F(PngTest, OversizedImageIsRefused)
{
    vcl::PixelBuffer Buffer;
    Buffer.Resize(1, 1);
    vcl::WritePng(Buffer, PathOf("small.png"));
    std::vector<std::uint8_t> Bytes = ReadBytes(PathOf("small.png"));
    constexpr std::size_t HeaderChunk = 8; // after the signature: length, "IHDR", width, height, ...
    constexpr std::size_t HeaderData = 13;
    ASSERT_EQ(std::string(Bytes.begin() + HeaderChunk + 4, Bytes.begin() + HeaderChunk + 8), "IHDR");
    PutBigEndian(&Bytes[HeaderChunk + 8], 20000);
    PutBigEndian(&Bytes[HeaderChunk + 12], 20000);
    // The checksum covers the type and the data, 4 + 13 bytes from byte 12, and is stored at byte
    // 29.
    PutBigEndian(&Bytes[HeaderChunk + 8 + HeaderData], Crc32(&Bytes[HeaderChunk + 4], 4 + HeaderData));
    WriteBytes(PathOf("huge.png"), Bytes);

    try {
        vcl::ReadPng(PathOf("huge.png"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& Error) {
        // The text is checked too, since a refusal for another reason would also be an Exception.
        EXPECT_NE(Error.Message().find("too large"), std::string::npos) << Error.Message();
    }
}

} // namespace
