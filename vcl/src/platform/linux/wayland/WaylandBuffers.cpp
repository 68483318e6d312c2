/*
 * Copies a window's picture into shared-memory buffers and lends them to the compositor. Changed
 * widens the stale area of every buffer; Fill then takes one that is not busy, copies just its
 * stale area and marks it busy. The compositor's release event makes it free again and, if a Fill
 * had come back empty-handed, calls FReleased so that the owner can try again. Changes must be
 * reported through Changed before Fill or Prepare, or the buffers keep old pixels there.
 */
#include "platform/linux/wayland/WaylandBuffers.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace vcl {
namespace {

constexpr std::uint32_t OpaqueByte = 0xFF000000;

// A picture in one buffer while the compositor shows the one before.
constexpr std::size_t MaxBuffers = 2;

} // namespace

void WaylandBuffers::Clear()
{
    for (auto& B : FBuffers) Destroy(*B);
    FBuffers.clear();
    FWaiting = false;
}

void WaylandBuffers::Release(Buffer& B)
{
    B.Busy = false;
    if (!FWaiting) return;
    // Cleared before the call, since FReleased may lead straight to another Fill, which sets it
    // anew.
    FWaiting = false;
    FReleased();
}

void WaylandBuffers::Destroy(Buffer& B)
{
    wl_buffer_destroy(B.Handle);
    munmap(B.Pixels, B.Bytes);
}

WaylandBuffers::Buffer* WaylandBuffers::Create(int Width, int Height)
{
    // Four bytes a pixel, with no padding between rows: 800 by 600 gives a stride of 3200 and
    // 1,920,000 bytes.
    const std::size_t Stride = static_cast<std::size_t>(Width) * 4;
    const std::size_t Bytes = Stride * static_cast<std::size_t>(Height);
    const int Fd = memfd_create("vcl-window", MFD_CLOEXEC);
    if (Fd < 0) return nullptr;
    if (ftruncate(Fd, static_cast<off_t>(Bytes)) != 0) {
        close(Fd);
        return nullptr;
    }
    void* Memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
    if (Memory == MAP_FAILED) {
        close(Fd);
        return nullptr;
    }
    wl_shm_pool* Pool = wl_shm_create_pool(FShm, Fd, static_cast<std::int32_t>(Bytes));
    auto B = std::make_unique<Buffer>();
    B->Handle = wl_shm_pool_create_buffer(Pool, 0, Width, Height, static_cast<std::int32_t>(Stride),
                                          WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(Pool);
    // The mapping and the compositor's own copy of the descriptor keep the memory alive, and the
    // buffer outlives its pool.
    close(Fd);
    B->Pixels = static_cast<std::uint32_t*>(Memory);
    B->Bytes = Bytes;
    B->Width = Width;
    B->Height = Height;
    // A new buffer shows nothing of the picture yet, so its first update copies all of it.
    B->Stale = {0, 0, Width, Height};
    B->Owner = this;
    static const wl_buffer_listener Listener{.release = [](void* Data, wl_buffer*) {
        auto* Released = static_cast<Buffer*>(Data);
        Released->Owner->Release(*Released);
    }};
    // The listener keeps this raw pointer. It stays valid when FBuffers grows, as the vector holds
    // pointers to the buffers and not the buffers themselves.
    wl_buffer_add_listener(B->Handle, &Listener, B.get());
    FBuffers.push_back(std::move(B));
    return FBuffers.back().get();
}

void WaylandBuffers::Changed(const TRect& Area)
{
    for (auto& B : FBuffers) B->Stale = B->Stale.Union(Area);
}

wl_buffer* WaylandBuffers::Fill(const PixelBuffer& Picture)
{
    Buffer* Target = Free(Picture.Width, Picture.Height);
    FWaiting = !Target;
    if (!Target) return nullptr;
    BringUpToDate(*Target, Picture);
    Target->Busy = true;
    return Target->Handle;
}

void WaylandBuffers::Prepare(const PixelBuffer& Picture)
{
    // The buffer is not marked busy, so the next Fill of that size can take it and copy only what
    // has changed since.
    if (Buffer* Target = Free(Picture.Width, Picture.Height)) BringUpToDate(*Target, Picture);
}

// A buffer of that size the compositor does not hold; free ones of another size are of no
// more use.
WaylandBuffers::Buffer* WaylandBuffers::Free(int Width, int Height)
{
    for (auto& B : FBuffers)
        if (!B->Busy && B->Width == Width && B->Height == Height) return B.get();
    // Reached only when no free buffer fits, so each free one has the wrong size. After a resize
    // with one buffer held and one free, the free one goes and a new one is made; with both held,
    // the result is null.
    std::erase_if(FBuffers, [&](auto& B) {
        if (B->Busy) return false;
        Destroy(*B);
        return true;
    });
    return FBuffers.size() < MaxBuffers ? Create(Width, Height) : nullptr;
}

// The unused byte of XRGB pixels is set: weston 10 reads it as alpha where it copies them.
void WaylandBuffers::BringUpToDate(Buffer& Target, const PixelBuffer& Picture)
{
    // The stale area is cut to the picture, so no row or column outside it is read; an empty area
    // copies nothing.
    const TRect Area = Target.Stale.Intersect({0, 0, Picture.Width, Picture.Height});
    for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
        const std::uint32_t* From = Picture.Row(Y) + Area.Left;
        std::transform(From, From + Area.Width(),
                       Target.Pixels + static_cast<std::size_t>(Y) * Target.Width + Area.Left,
                       [](std::uint32_t Pixel) { return Pixel | OpaqueByte; });
    }
    Target.Stale = {};
}

} // namespace vcl
