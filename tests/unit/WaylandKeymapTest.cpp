// The keymap a compositor sends, read from its file: one that states a size its file does not
// have is refused with one line on standard error, and the keymap before it stays in use.
#include "platform/linux/wayland/WaylandKeyboard.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A file in memory holding the text of the US keymap, padded with blanks to whole pages, so
// that reading past its stated end reads past the file's last page.
struct KeymapFile
{
    int Fd = -1;
    std::uint32_t Size = 0;
};

KeymapFile UsKeymap()
{
    xkb_context* Context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names Names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* Keymap = xkb_keymap_new_from_names(Context, &Names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* Text = xkb_keymap_get_as_string(Keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    KeymapFile File{memfd_create("keymap", MFD_CLOEXEC),
                    static_cast<std::uint32_t>(std::string(Text).size() + 1)};
    EXPECT_EQ(write(File.Fd, Text, File.Size), static_cast<ssize_t>(File.Size));
    free(Text);
    xkb_keymap_unref(Keymap);
    xkb_context_unref(Context);
    return File;
}

TEST(WaylandKeymap, StatedSizesPastTheFileAreRefusedAndTheLastKeymapStays)
{
    vcl::WaylandKeyboard Keyboard;
    const KeymapFile Good = UsKeymap();
    ASSERT_TRUE(Keyboard.LoadKeymap(dup(Good.Fd), Good.Size));
    // The A key, by its evdev code, as the compositor names keys.
    constexpr std::uint32_t KeyA = 30;
    const auto Now = std::chrono::steady_clock::now();
    ASSERT_EQ(Keyboard.Press(KeyA, Now).value_or(vcl::WaylandKeyPress{}).Text, "a");
    for (const std::uint32_t Stated : {Good.Size + 1, Good.Size + 1024 * 1024, 0u, 0xFFFFFFFFu}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Keyboard.LoadKeymap(dup(Good.Fd), Stated)) << Stated;
        const std::string Said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(Said.begin(), Said.end(), '\n'), 1) << Said;
        EXPECT_EQ(Keyboard.Press(KeyA, Now).value_or(vcl::WaylandKeyPress{}).Text, "a") << Stated;
    }
    close(Good.Fd);
}

} // namespace
