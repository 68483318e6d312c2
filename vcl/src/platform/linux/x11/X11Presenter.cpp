#include "platform/linux/x11/X11Presenter.h"

#include "platform/linux/x11/X11Errors.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace vcl {
namespace {

bool ServerSharesMemory(::Display* Dpy)
{
    int Major = 0, Minor = 0;
    Bool Pixmaps = False;
    return XShmQueryExtension(Dpy) && XShmQueryVersion(Dpy, &Major, &Minor, &Pixmaps);
}

constexpr long long SmallAreaBytes = 16 * 1024;
constexpr std::size_t PreparedBytes = 64 * 1024;

// The smallest rectangle of Area holding every pixel that is not Ground; empty when there is
// none.
template <class Source> TRect ContentBounds(const Source& Pixels, const TRect& Area, std::uint32_t Ground)
{
    auto Plain = [&](int Y) {
        const std::uint32_t* Row = Pixels.Row(Y);
        return std::all_of(Row + Area.Left, Row + Area.Right,
                           [Ground](std::uint32_t P) { return P == Ground; });
    };
    int Top = Area.Top;
    while (Top < Area.Bottom && Plain(Top)) ++Top;
    if (Top == Area.Bottom) return {};
    int Bottom = Area.Bottom;
    while (Plain(Bottom - 1)) --Bottom;
    int Left = Area.Right, Right = Area.Left;
    for (int Y = Top; Y < Bottom; ++Y) {
        const std::uint32_t* Row = Pixels.Row(Y);
        int X = Area.Left;
        while (X < Left && Row[X] == Ground) ++X;
        Left = std::min(Left, X);
        int End = Area.Right;
        while (End > Right && Row[End - 1] == Ground) --End;
        Right = std::max(Right, End);
    }
    return {Left, Top, Right, Bottom};
}

unsigned Extent(int Value)
{
    return static_cast<unsigned>(Value);
}

} // namespace

// One segment of shared memory, as large as the largest area presented so far, that every
// window's pixels pass through: copied in packed, row after row, then read by the server.
class X11Presenter::SharedImage
{
public:
    SharedImage(::Display* Dpy, const X11Visual& Format)
        : FDisplay(Dpy), FFormat(Format), FCompletion(XShmGetEventBase(Dpy) + ShmCompletion)
    {
    }
    ~SharedImage() { Release(); }
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    // Sends Area of Pixels to Target at the same place; false when the server cannot take it
    // this way, and nothing was sent.
    bool Put(Drawable Target, GC Gc, const Rows& Pixels, const TRect& Area)
    {
        const std::size_t Bytes = static_cast<std::size_t>(Area.Width()) * Area.Height() * 4;
        WaitUntilRead();
        if (Bytes > FCapacity && !Grow(Bytes)) return false;
        XImage* Image =
            XShmCreateImage(FDisplay, FFormat.Kind, Extent(FFormat.Depth), ZPixmap, FSegment.shmaddr,
                            &FSegment, Extent(Area.Width()), Extent(Area.Height()));
        if (!Image) return false;
        // The server reads the words as they lie in memory, so both must order bytes alike.
        const bool SameOrder =
            (Image->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
        if (!SameOrder || Image->bytes_per_line != Area.Width() * 4) {
            Image->data = nullptr;
            XDestroyImage(Image);
            return false;
        }
        const std::size_t RowBytes = static_cast<std::size_t>(Area.Width()) * 4;
        for (int Y = Area.Top; Y < Area.Bottom; ++Y)
            std::memcpy(FSegment.shmaddr + static_cast<std::size_t>(Y - Area.Top) * RowBytes,
                        Pixels.Row(Y) + Area.Left, RowBytes);
        XShmPutImage(FDisplay, Target, Gc, Image, 0, 0, Area.Left, Area.Top, Extent(Area.Width()),
                     Extent(Area.Height()), True);
        ++FUnread;
        Image->data = nullptr;
        XDestroyImage(Image);
        return true;
    }

    // Whether the server has read what was put before, so that the segment may be written
    // now without waiting for it.
    bool Free()
    {
        XEvent Report;
        while (FUnread > 0 &&
               XCheckIfEvent(FDisplay, &Report, IsCompletionOf, reinterpret_cast<XPointer>(this)))
            --FUnread;
        return FUnread == 0;
    }

    // Room for Bytes without waiting for a segment when the first area that large comes.
    void Reserve(std::size_t Bytes)
    {
        // Touched now, the pages cost no faults when the first area is copied in.
        if (Bytes > FCapacity && Grow(Bytes)) std::memset(FSegment.shmaddr, 0, Bytes);
    }

    bool TakeCompletion(const XEvent& E)
    {
        if (E.type != FCompletion) return false;
        if (FUnread > 0 && reinterpret_cast<const XShmCompletionEvent&>(E).shmseg == FSegment.shmseg)
            --FUnread;
        return true;
    }

private:
    static Bool IsCompletionOf(::Display*, XEvent* E, XPointer Self)
    {
        auto* Image = reinterpret_cast<SharedImage*>(Self);
        return E->type == Image->FCompletion &&
               reinterpret_cast<XShmCompletionEvent*>(E)->shmseg == Image->FSegment.shmseg;
    }

    // The segment is written again only once the server has read what was put before. Its
    // report is usually here already; otherwise one round trip brings every report due, and a
    // put that failed sends none, so nothing is waited for after it.
    void WaitUntilRead()
    {
        if (Free()) return;
        XEvent Report;
        XSync(FDisplay, False);
        while (XCheckIfEvent(FDisplay, &Report, IsCompletionOf, reinterpret_cast<XPointer>(this))) {
        }
        FUnread = 0;
    }

    bool Grow(std::size_t Bytes)
    {
        Release();
        FSegment.shmid = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
        if (FSegment.shmid < 0) return false;
        FSegment.shmaddr = static_cast<char*>(shmat(FSegment.shmid, nullptr, 0));
        if (FSegment.shmaddr == reinterpret_cast<char*>(-1)) {
            shmctl(FSegment.shmid, IPC_RMID, nullptr);
            FSegment.shmaddr = nullptr;
            return false;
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
            FSegment.shmaddr = nullptr;
            return false;
        }
        FCapacity = Bytes;
        return true;
    }

    void Release()
    {
        if (FCapacity == 0) return;
        XShmDetach(FDisplay, &FSegment);
        // The server must let go of the segment before it goes away here.
        XSync(FDisplay, False);
        shmdt(FSegment.shmaddr);
        FSegment = {};
        FCapacity = 0;
        FUnread = 0;
    }

    ::Display* FDisplay;
    X11Visual FFormat;
    int FCompletion;
    XShmSegmentInfo FSegment{};
    std::size_t FCapacity = 0;
    int FUnread = 0;
};

X11Presenter::X11Presenter(::Display* Dpy, const X11Visual& Format) : FDisplay(Dpy), FVisual(Format) {}

// The server is asked about MIT-SHM by the preparation when idle: four round trips (the
// extension, its version, and the generic events Xlib asks for with it) that the first frame,
// whose pixels travel over the connection until then, does not wait for.
X11Presenter::SharedImage* X11Presenter::Shared()
{
    if (!FSharedAsked && ServerSharesMemory(FDisplay))
        FShared = std::make_unique<SharedImage>(FDisplay, FVisual);
    FSharedAsked = true;
    return FShared.get();
}

X11Presenter::~X11Presenter()
{
    for (auto& [W, P] : FPictures) FreePicture(P);
}

// Most of a window is its plain face: that part is filled by the server, and only the
// rectangle around the rest travels as pixels.
void X11Presenter::Present(Window W, const PixelBuffer& Pixels, const TRect& Area)
{
    TRect Clip = Area.Intersect({0, 0, Pixels.Width, Pixels.Height});
    if (Clip.IsEmpty()) return;
    bool Fresh = false;
    const Picture& P = PictureFor(W, Pixels.Width, Pixels.Height, Fresh);
    if (Fresh) Clip = {0, 0, Pixels.Width, Pixels.Height};
    Rows Whole;
    Whole.View.Origin = const_cast<std::uint32_t*>(Pixels.Pixels.data());
    Whole.View.Width = Pixels.Width;
    Whole.View.Height = Pixels.Height;
    Whole.View.Stride = static_cast<std::size_t>(Pixels.Width);
    Draw(W, P, Whole, Clip);
}

void X11Presenter::PresentBand(Window W, TSize Size, const PixelView& Band, int Top, const TRect& Area)
{
    const TRect Clip = Area.Intersect({0, Top, Band.Width, Top + Band.Height});
    if (Clip.IsEmpty()) return;
    bool Fresh = false;
    Draw(W, PictureFor(W, Size.cx, Size.cy, Fresh), {Band, Top}, Clip);
}

void X11Presenter::Draw(Window W, const Picture& Target, const Rows& Pixels, const TRect& Area)
{
    const std::uint32_t Ground = Pixels.Row(Area.Top)[Area.Left];
    const TRect Content = ContentBounds(Pixels, Area, Ground);
    FillAround(Target, Area, Content, Ground);
    if (!Content.IsEmpty()) Upload(Target, Pixels, Content);
    XCopyArea(FDisplay, Target.Kept, W, Target.Gc, Area.Left, Area.Top, Extent(Area.Width()),
              Extent(Area.Height()), Area.Left, Area.Top);
}

void X11Presenter::FillAround(const Picture& Target, const TRect& Area, const TRect& Content,
                              std::uint32_t Ground)
{
    XRectangle Strips[4];
    int Count = 0;
    auto Add = [&](const TRect& R) {
        if (!R.IsEmpty())
            Strips[Count++] = {static_cast<short>(R.Left), static_cast<short>(R.Top),
                               static_cast<unsigned short>(R.Width()),
                               static_cast<unsigned short>(R.Height())};
    };
    if (Content.IsEmpty()) {
        Add(Area);
    } else {
        Add({Area.Left, Area.Top, Area.Right, Content.Top});
        Add({Area.Left, Content.Bottom, Area.Right, Area.Bottom});
        Add({Area.Left, Content.Top, Content.Left, Content.Bottom});
        Add({Content.Right, Content.Top, Area.Right, Content.Bottom});
    }
    if (Count == 0) return;
    XSetForeground(FDisplay, Target.Gc, Ground);
    XFillRectangles(FDisplay, Target.Kept, Target.Gc, Strips, Count);
}

void X11Presenter::Upload(const Picture& Target, const Rows& Pixels, const TRect& Area)
{
    // A small area (a control repainted) goes faster over the connection than through shared
    // memory, and so does any area while the server has still to read the last one put there
    // (the next band of a window painted in bands).
    const bool Small = static_cast<long long>(Area.Width()) * Area.Height() * 4 < SmallAreaBytes;
    if (!Small && FShared && FShared->Free()) {
        if (FShared->Put(Target.Kept, Target.Gc, Pixels, Area)) return;
        FShared.reset();
    }
    // The image borrows the buffer's words, in this machine's order; Xlib swaps them if the
    // server's differs.
    const PixelView& View = Pixels.View;
    XImage* Image = XCreateImage(FDisplay, FVisual.Kind, Extent(FVisual.Depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(View.Origin), Extent(View.Width),
                                 Extent(View.Height), 32, static_cast<int>(View.Stride * 4));
    Image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(FDisplay, Target.Kept, Target.Gc, Image, Area.Left, Area.Top - Pixels.Top, Area.Left, Area.Top,
              Extent(Area.Width()), Extent(Area.Height()));
    Image->data = nullptr;
    XDestroyImage(Image);
}

X11Presenter::Picture& X11Presenter::PictureFor(Window W, int Width, int Height, bool& Fresh)
{
    Picture& P = FPictures[W];
    if (P.Kept != None && P.Width == Width && P.Height == Height) {
        if (!P.Retired) return P;
        P.Retired = false;
        XSetWindowBackgroundPixmap(FDisplay, W, P.Kept);
        Fresh = true;
        return P;
    }
    FreePicture(P);
    P.Kept = XCreatePixmap(FDisplay, W, Extent(Width), Extent(Height), Extent(FVisual.Depth));
    P.Gc = XCreateGC(FDisplay, P.Kept, 0, nullptr);
    XSetGraphicsExposures(FDisplay, P.Gc, False);
    P.Width = Width;
    P.Height = Height;
    XSetWindowBackgroundPixmap(FDisplay, W, P.Kept);
    Fresh = true;
    return P;
}

void X11Presenter::FreePicture(Picture& P)
{
    if (P.Gc) XFreeGC(FDisplay, P.Gc);
    // The window keeps showing the pixmap as its background until it is given another.
    if (P.Kept != None) XFreePixmap(FDisplay, P.Kept);
    P = {};
}

void X11Presenter::Hold(Window W, const PixelBuffer& Pixels, const TRect& Area)
{
    HeldArea& Held = FHeld[W];
    Held.Area = Held.Pixels == &Pixels ? Held.Area.Union(Area) : Area;
    Held.Pixels = &Pixels;
}

void X11Presenter::Send(Window W)
{
    const auto Found = FHeld.find(W);
    if (Found == FHeld.end()) return;
    const HeldArea Held = Found->second;
    FHeld.erase(Found);
    Present(W, *Held.Pixels, Held.Area);
}

void X11Presenter::SendAll()
{
    while (!FHeld.empty()) Send(FHeld.begin()->first);
}

void X11Presenter::Retire(Window W)
{
    FHeld.erase(W);
    auto Found = FPictures.find(W);
    if (Found == FPictures.end()) return;
    Found->second.Retired = true;
    XSetWindowBackgroundPixmap(FDisplay, W, None);
}

bool X11Presenter::Fits(Window W, int Width, int Height) const
{
    auto Found = FPictures.find(W);
    return Found != FPictures.end() && Found->second.Width == Width && Found->second.Height == Height;
}

void X11Presenter::Forget(Window W)
{
    FHeld.erase(W);
    auto Found = FPictures.find(W);
    if (Found == FPictures.end()) return;
    FreePicture(Found->second);
    FPictures.erase(Found);
}

bool X11Presenter::Covers(Window W, int Width, int Height, const TRect& Area) const
{
    if (!Fits(W, Width, Height) || FPictures.at(W).Retired) return false;
    return Area.Intersect({0, 0, Width, Height}) == Area;
}

void X11Presenter::Prepare()
{
    if (Shared()) FShared->Reserve(PreparedBytes);
}

bool X11Presenter::TakeCompletion(const XEvent& E)
{
    return FShared && FShared->TakeCompletion(E);
}

} // namespace vcl
