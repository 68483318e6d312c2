#include "backends/x11/X11Presenter.h"

#include "backends/x11/X11Errors.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace vcl {

// One window's picture: an image in the layer's pixel format, in shared memory or in the
// client's own, and the GC that draws it.
class X11Presenter::Picture
{
public:
    Picture(::Display* Dpy, Window W, const X11Visual& Format, int Width, int Height, bool& SharedMemory)
        : FDisplay(Dpy), FGc(XCreateGC(Dpy, W, 0, nullptr))
    {
        XSetGraphicsExposures(Dpy, FGc, False);
        if (SharedMemory && !CreateShared(Format, Width, Height)) SharedMemory = false;
        if (!FImage) CreatePrivate(Format, Width, Height);
    }

    ~Picture()
    {
        if (FShared) {
            XShmDetach(FDisplay, &FSegment);
            // The server must let go of the segment before it goes away here.
            XSync(FDisplay, False);
            shmdt(FSegment.shmaddr);
        }
        FImage->data = nullptr;
        XDestroyImage(FImage);
        XFreeGC(FDisplay, FGc);
    }

    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return FImage->width; }
    int Height() const { return FImage->height; }

    void Draw(Window W, const PixelBuffer& Pixels, const TRect& Area)
    {
        // The server may still be reading the previous picture out of shared memory.
        if (FInFlight) XSync(FDisplay, False);
        Copy(Pixels, Area);
        const auto X = Area.Left, Y = Area.Top;
        const auto Width = static_cast<unsigned>(Area.Width()), Height = static_cast<unsigned>(Area.Height());
        if (FShared) {
            XShmPutImage(FDisplay, W, FGc, FImage, X, Y, X, Y, Width, Height, False);
            FInFlight = true;
        } else {
            XPutImage(FDisplay, W, FGc, FImage, X, Y, X, Y, Width, Height);
        }
    }

private:
    bool CreateShared(const X11Visual& Format, int Width, int Height)
    {
        FImage = XShmCreateImage(FDisplay, Format.Kind, static_cast<unsigned>(Format.Depth), ZPixmap, nullptr,
                                 &FSegment, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
        if (!FImage) return false;
        // The server reads the words as they lie in memory, so both must order bytes alike.
        const bool SameOrder =
            (FImage->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
        const std::size_t Bytes =
            static_cast<std::size_t>(FImage->bytes_per_line) * static_cast<std::size_t>(Height);
        FSegment.shmid =
            SameOrder ? shmget(IPC_PRIVATE, std::max<std::size_t>(Bytes, 1), IPC_CREAT | 0600) : -1;
        if (FSegment.shmid < 0) return DiscardShared();
        FSegment.shmaddr = FImage->data = static_cast<char*>(shmat(FSegment.shmid, nullptr, 0));
        if (FSegment.shmaddr == reinterpret_cast<char*>(-1)) {
            shmctl(FSegment.shmid, IPC_RMID, nullptr);
            return DiscardShared();
        }
        FSegment.readOnly = False;
        // A server on another machine, or one that may not attach our memory, refuses here.
        X11ErrorTrap Trap(FDisplay);
        XShmAttach(FDisplay, &FSegment);
        const bool Attached = !Trap.Failed();
        // Marked for removal now, the segment goes away with the last process detaching.
        shmctl(FSegment.shmid, IPC_RMID, nullptr);
        if (!Attached) {
            shmdt(FSegment.shmaddr);
            return DiscardShared();
        }
        FShared = true;
        return true;
    }

    bool DiscardShared()
    {
        FImage->data = nullptr;
        XDestroyImage(FImage);
        FImage = nullptr;
        return false;
    }

    void CreatePrivate(const X11Visual& Format, int Width, int Height)
    {
        FPrivate.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0);
        FImage = XCreateImage(FDisplay, Format.Kind, static_cast<unsigned>(Format.Depth), ZPixmap, 0,
                              reinterpret_cast<char*>(FPrivate.data()), static_cast<unsigned>(Width),
                              static_cast<unsigned>(Height), 32, Width * 4);
        // The words are in this machine's order; Xlib swaps them if the server's differs.
        FImage->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    }

    void Copy(const PixelBuffer& Pixels, const TRect& Area)
    {
        const std::size_t RowBytes = static_cast<std::size_t>(Area.Width()) * sizeof(std::uint32_t);
        for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
            char* Line = FImage->data + static_cast<std::ptrdiff_t>(Y) * FImage->bytes_per_line;
            std::memcpy(Line + static_cast<std::ptrdiff_t>(Area.Left) * 4, Pixels.Row(Y) + Area.Left,
                        RowBytes);
        }
    }

    ::Display* FDisplay;
    GC FGc;
    XImage* FImage = nullptr;
    XShmSegmentInfo FSegment{};
    bool FShared = false;
    bool FInFlight = false;
    std::vector<std::uint32_t> FPrivate;
};

namespace {

bool ServerSharesMemory(::Display* Dpy)
{
    int Major = 0, Minor = 0;
    Bool Pixmaps = False;
    return XShmQueryExtension(Dpy) && XShmQueryVersion(Dpy, &Major, &Minor, &Pixmaps);
}

} // namespace

X11Presenter::X11Presenter(::Display* Dpy, const X11Visual& Format)
    : FDisplay(Dpy), FVisual(Format), FSharedMemory(ServerSharesMemory(Dpy))
{
}

X11Presenter::~X11Presenter() = default;

void X11Presenter::Present(Window W, const PixelBuffer& Pixels, const TRect& Area)
{
    const TRect Clip = Area.Intersect({0, 0, Pixels.Width, Pixels.Height});
    if (Clip.IsEmpty()) return;
    PictureFor(W, Pixels.Width, Pixels.Height).Draw(W, Pixels, Clip);
}

void X11Presenter::Forget(Window W)
{
    FPictures.erase(W);
}

X11Presenter::Picture& X11Presenter::PictureFor(Window W, int Width, int Height)
{
    std::unique_ptr<Picture>& Found = FPictures[W];
    if (!Found || Found->Width() != Width || Found->Height() != Height) {
        Found.reset();
        Found = std::make_unique<Picture>(FDisplay, W, FVisual, Width, Height, FSharedMemory);
    }
    return *Found;
}

} // namespace vcl
