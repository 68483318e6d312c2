/*
 * Moves whole files through bare descriptors, looping because one call may move fewer bytes than
 * asked, and trying again when a signal interrupts it.
 */
#include "platform/linux/FileContents.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vcl {

std::string FileContents(const char* Path)
{
    const int Descriptor = open(Path, O_RDONLY | O_CLOEXEC);
    if (Descriptor < 0) return {};
    std::string Text;
    char Block[16384];
    for (;;) {
        const ssize_t Count = read(Descriptor, Block, sizeof Block);
        if (Count < 0 && errno == EINTR) continue;
        // A failed read drops the blocks already gathered, so a partial file is never returned.
        if (Count < 0) Text.clear();
        if (Count <= 0) break;
        Text.append(Block, static_cast<std::size_t>(Count));
    }
    close(Descriptor);
    return Text;
}

bool WriteFileContents(const char* Path, std::string_view Text)
{
    const int Descriptor = open(Path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Descriptor < 0) return false;
    while (!Text.empty()) {
        const ssize_t Count = write(Descriptor, Text.data(), Text.size());
        if (Count < 0 && errno == EINTR) continue;
        if (Count <= 0) break;
        Text.remove_prefix(static_cast<std::size_t>(Count));
    }
    // close stands first so that it runs even when bytes remain; its own failure counts too.
    return close(Descriptor) == 0 && Text.empty();
}

} // namespace vcl
