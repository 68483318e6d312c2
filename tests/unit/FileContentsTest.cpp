// Whole files read and written with the system's calls: every byte, whatever the file's size
// against the read block, and a failure reported rather than a part taken for the whole.
#include "platform/linux/FileContents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every byte value, NUL included, repeated to Size bytes.
std::string Bytes(std::size_t Size)
{
    std::string Text(Size, '\0');
    // 7 and 256 share no factor, so 256 neighbouring positions yield each byte value once:
    // position 36 gives 252 and 37 gives 3.
    for (std::size_t At = 0; At < Size; ++At) Text[At] = static_cast<char>(At * 7 % 256);
    return Text;
}

// Uses the standard stream, so that a write is not checked by the code under test.
std::string ReadBack(const fs::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

class FileContentsTest : public ::testing::Test
{
protected:
    // The process id and the test name keep folders apart when tests run at the same time.
    FileContentsTest()
        : Folder(fs::temp_directory_path() /
                 ("file-contents-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::create_directories(Folder);
    }
    ~FileContentsTest() override { fs::remove_all(Folder); }

    fs::path Folder;
};

TEST_F(FileContentsTest, ReadsEveryByteOfFilesOfAnySize)
{
    // One below, at and one above 16384 try the edge of a block; 100000 is six times that and 1696
    // bytes more.
    for (const std::size_t Size : {0, 1, 16383, 16384, 16385, 100000}) {
        const fs::path File = Folder / ("bytes-" + std::to_string(Size));
        // The unnamed stream closes at the end of the statement, so the bytes are written out
        // before the read.
        std::ofstream(File, std::ios::binary) << Bytes(Size);
        EXPECT_EQ(vcl::FileContents(File.c_str()), Bytes(Size)) << Size << " bytes";
    }
}

TEST_F(FileContentsTest, WhatCannotBeReadIsEmpty)
{
    // The last case needs this to be a plain file, since its path treats it as a folder.
    std::ofstream(Folder / "plain") << "text";
    const struct
    {
        const char* Name;
        fs::path Path;
    } Cases[] = {
        {"a missing file", Folder / "missing"},
        {"a folder", Folder},
        {"a file below a file", Folder / "plain" / "below"},
    };
    for (const auto& Case : Cases) EXPECT_EQ(vcl::FileContents(Case.Path.c_str()), "") << Case.Name;
}

TEST_F(FileContentsTest, WritesTheWholeFileAndOnlyIt)
{
    const fs::path File = Folder / "written";
    std::ofstream(File, std::ios::binary) << Bytes(50000);
    // Each size goes over the one before: 20 bytes must drop the other 99980, and 0 must leave an
    // empty file.
    for (const std::size_t Size : {100000, 20, 0}) {
        ASSERT_TRUE(vcl::WriteFileContents(File.c_str(), Bytes(Size))) << Size << " bytes";
        EXPECT_EQ(ReadBack(File), Bytes(Size)) << Size << " bytes over the file before";
    }
}

TEST_F(FileContentsTest, AWriteThatFailsSaysSo)
{
    const struct
    {
        const char* Name;
        fs::path Path;
    } Cases[] = {
        {"a missing folder", Folder / "missing" / "file"},
        {"a folder", Folder},
        {"a full device", "/dev/full"},
    };
    // The device /dev/full can be opened but refuses writes for want of space, so a successful
    // open alone must not count as success.
    for (const auto& Case : Cases)
        EXPECT_FALSE(vcl::WriteFileContents(Case.Path.c_str(), Bytes(5000))) << Case.Name;
}

} // namespace
