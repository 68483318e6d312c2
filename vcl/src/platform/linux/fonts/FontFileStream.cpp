#include "platform/linux/fonts/FontFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcl {

namespace {

// A count of 0 asks whether Offset lies in the file; anything but 0 is an error then.
unsigned long ReadPart(FT_Stream Stream, unsigned long Offset, unsigned char* Buffer, unsigned long Count)
{
    if (Count == 0) return Offset > Stream->size ? 1 : 0;
    const ssize_t Read =
        pread(static_cast<int>(Stream->descriptor.value), Buffer, Count, static_cast<off_t>(Offset));
    return Read > 0 ? static_cast<unsigned long>(Read) : 0;
}

// FreeType closes a stream given to it when its face is done, or when opening fails.
void ClosePart(FT_Stream Stream)
{
    close(static_cast<int>(Stream->descriptor.value));
    delete Stream;
}

} // namespace

FT_Error OpenFaceByParts(FT_Library Library, const std::string& Path, int Index, FT_Face* Face)
{
    const int Descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Descriptor < 0) return FT_Err_Cannot_Open_Resource;
    struct stat Status
    {
    };
    if (fstat(Descriptor, &Status) != 0) {
        close(Descriptor);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* Stream = new FT_StreamRec{};
    Stream->size = static_cast<unsigned long>(Status.st_size);
    Stream->descriptor.value = Descriptor;
    Stream->read = ReadPart;
    Stream->close = ClosePart;
    FT_Open_Args Arguments{};
    Arguments.flags = FT_OPEN_STREAM;
    Arguments.stream = Stream;
    return FT_Open_Face(Library, &Arguments, Index, Face);
}

} // namespace vcl
