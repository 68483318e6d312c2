/*
 * Follows a compositor's output by keeping one screen copy request open at a time and collecting
 * the damage rectangles that come with it. A frame runs through Buffer, BufferDone, Damage and
 * then Ready or Failed, and either ending asks for the next frame. Damage gathers in FPending and
 * moves to FChanges once Ready supplies its time. The handlers run only while events are
 * dispatched, so the caller has to keep alternating PrepareToWait, a poll of Fd and Take.
 */
#include "ScreenCopy.h"

#include "wlr-screencopy-unstable-v1-client.h"

#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <wayland-client.h>

namespace outside {

struct ScreenCopyListeners
{
    static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface,
                       uint32_t Version)
    {
        auto* Self = static_cast<ScreenCopy*>(Data);
        const std::string Is = Interface;
        if (Is == wl_shm_interface.name)
            Self->FShm = static_cast<wl_shm*>(wl_registry_bind(Registry, Name, &wl_shm_interface, 1));
        else if (Is == wl_output_interface.name && !Self->FOutput)
            Self->FOutput =
                static_cast<wl_output*>(wl_registry_bind(Registry, Name, &wl_output_interface, 1));
        else if (Is == zwlr_screencopy_manager_v1_interface.name && Version >= 3)
            Self->FManager = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(Registry, Name, &zwlr_screencopy_manager_v1_interface, 3));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    static void Buffer(void* Data, zwlr_screencopy_frame_v1*, uint32_t Format, uint32_t Width,
                       uint32_t Height, uint32_t Stride)
    {
        auto* Self = static_cast<ScreenCopy*>(Data);
        // A buffer whose size no longer fits the output is dropped here, and BufferDone, finding
        // none, makes another from the new figures.
        if (Self->FBuffer && (Width != Self->FWidth || Height != Self->FHeight || Stride != Self->FStride)) {
            wl_buffer_destroy(Self->FBuffer);
            Self->FBuffer = nullptr;
        }
        Self->FFormat = Format;
        Self->FWidth = Width;
        Self->FHeight = Height;
        Self->FStride = Stride;
    }
    static void Flags(void*, zwlr_screencopy_frame_v1*, uint32_t) {}
    // The time arrives after the rectangles, so it is filled in for all that are pending before
    // they are handed on. The seconds come in two halves: high 1 and low 5 make 4294967301.
    static void Ready(void* Data, zwlr_screencopy_frame_v1* Frame, uint32_t SecondsHigh, uint32_t SecondsLow,
                      uint32_t Nanoseconds)
    {
        auto* Self = static_cast<ScreenCopy*>(Data);
        const auto Seconds = static_cast<std::int64_t>((std::uint64_t{SecondsHigh} << 32) | SecondsLow);
        const TimePoint Shown{std::chrono::seconds(Seconds) + std::chrono::nanoseconds(Nanoseconds)};
        for (ScreenChange& Change : Self->FPending) Change.Shown = Shown;
        Self->FChanges.insert(Self->FChanges.end(), Self->FPending.begin(), Self->FPending.end());
        Self->FPending.clear();
        Next(Self, Frame);
    }
    // Rectangles of a copy that failed never reach FChanges, and the chain goes on with a new
    // request.
    static void Failed(void* Data, zwlr_screencopy_frame_v1* Frame)
    {
        auto* Self = static_cast<ScreenCopy*>(Data);
        Self->FPending.clear();
        Next(Self, Frame);
    }
    static void Damage(void* Data, zwlr_screencopy_frame_v1*, uint32_t X, uint32_t Y, uint32_t Width,
                       uint32_t Height)
    {
        auto* Self = static_cast<ScreenCopy*>(Data);
        Self->FPending.push_back({static_cast<int>(X),
                                  static_cast<int>(Y),
                                  static_cast<int>(Width),
                                  static_cast<int>(Height),
                                  {}});
    }
    static void LinuxDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
    // By now the buffer's format and size are known. The copy with damage is answered only once
    // the output has changed, which is what paces the whole loop.
    static void BufferDone(void* Data, zwlr_screencopy_frame_v1* Frame)
    {
        auto* Self = static_cast<ScreenCopy*>(Data);
        if (!Self->FBuffer) Self->MakeBuffer();
        zwlr_screencopy_frame_v1_copy_with_damage(Frame, Self->FBuffer);
    }

    // Capture overwrites FFrame, so the finished frame is destroyed first; FFrame then again names
    // the one live frame, which the destructor relies on.
    static void Next(ScreenCopy* Self, zwlr_screencopy_frame_v1* Frame)
    {
        zwlr_screencopy_frame_v1_destroy(Frame);
        Self->Capture();
    }
};

namespace {

const wl_registry_listener RegistryListener{ScreenCopyListeners::Global, ScreenCopyListeners::GlobalRemove};
// Handlers go by position, in the protocol's order of events. Ready and LinuxDmabuf have the same
// signature, as do Buffer and Damage, so a swap would still compile.
const zwlr_screencopy_frame_v1_listener FrameListener{
    ScreenCopyListeners::Buffer,    ScreenCopyListeners::Flags,  ScreenCopyListeners::Ready,
    ScreenCopyListeners::Failed,    ScreenCopyListeners::Damage, ScreenCopyListeners::LinuxDmabuf,
    ScreenCopyListeners::BufferDone};

} // namespace

ScreenCopy::ScreenCopy(const std::string& Runtime, const std::string& Socket)
{
    FDisplay = wl_display_connect((Runtime + "/" + Socket).c_str());
    if (!FDisplay) throw std::runtime_error("cannot connect to the compositor at " + Socket);
    FRegistry = wl_display_get_registry(FDisplay);
    wl_registry_add_listener(FRegistry, &RegistryListener, this);
    // The globals are announced during this round trip; before it the three pointers checked next
    // are still null.
    wl_display_roundtrip(FDisplay);
    if (!FShm || !FOutput || !FManager)
        throw std::runtime_error("the compositor offers no screen copy (version 3) of an output");
    Capture();
    // Sends the first request now, as nothing has been dispatched or polled yet.
    wl_display_flush(FDisplay);
}

ScreenCopy::~ScreenCopy()
{
    // An announced read has to be withdrawn before the display is closed, and the display goes
    // last because the other objects belong to it.
    if (FReading) wl_display_cancel_read(FDisplay);
    if (FFrame) zwlr_screencopy_frame_v1_destroy(FFrame);
    if (FBuffer) wl_buffer_destroy(FBuffer);
    zwlr_screencopy_manager_v1_destroy(FManager);
    wl_output_destroy(FOutput);
    wl_shm_destroy(FShm);
    wl_registry_destroy(FRegistry);
    wl_display_disconnect(FDisplay);
}

void ScreenCopy::Capture()
{
    // The 0 leaves the cursor out of the copy.
    FFrame = zwlr_screencopy_manager_v1_capture_output(FManager, 0, FOutput);
    zwlr_screencopy_frame_v1_add_listener(FFrame, &FrameListener, this);
}

// One buffer serves every frame: the harness reads the changes, never the pixels.
void ScreenCopy::MakeBuffer()
{
    // Widened before multiplying, so that the product is not cut to 32 bits. A stride of 4096 and
    // a height of 768 give 3145728 bytes.
    const size_t Size = size_t{FStride} * FHeight;
    int Fd = memfd_create("screen-copy", MFD_CLOEXEC);
    if (Fd < 0 || ftruncate(Fd, static_cast<off_t>(Size)) != 0) throw std::runtime_error("memfd");
    wl_shm_pool* Pool = wl_shm_create_pool(FShm, Fd, static_cast<int32_t>(Size));
    FBuffer = wl_shm_pool_create_buffer(Pool, 0, static_cast<int32_t>(FWidth), static_cast<int32_t>(FHeight),
                                        static_cast<int32_t>(FStride), FFormat);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
    // request was queued, so both can go at once.
    wl_shm_pool_destroy(Pool);
    close(Fd);
}

int ScreenCopy::Fd() const
{
    return wl_display_get_fd(FDisplay);
}

void ScreenCopy::PrepareToWait()
{
    // A second call without a Take between would announce a second read that nothing ends.
    if (FReading) return;
    while (wl_display_prepare_read(FDisplay) != 0) wl_display_dispatch_pending(FDisplay);
    wl_display_flush(FDisplay);
    FReading = true;
}

std::deque<ScreenChange> ScreenCopy::Take(bool Readable)
{
    // Ends the read announced by PrepareToWait, either way: libwayland needs one read or cancel
    // for each successful prepare.
    if (FReading) {
        if (Readable)
            wl_display_read_events(FDisplay);
        else
            wl_display_cancel_read(FDisplay);
        FReading = false;
    }
    if (wl_display_dispatch_pending(FDisplay) < 0) throw std::runtime_error("the compositor went away");
    // Dispatching may have queued requests for the next frame; they leave now.
    wl_display_flush(FDisplay);
    return std::exchange(FChanges, {});
}

} // namespace outside
