// A window's pixels shared with the compositor: wl_shm buffers in memory files, at most two:
// one while the compositor releases each before the next picture, a second while it holds the
// first. Each is brought up to date with what changed since it was filled last.
#pragma once

#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <functional>
#include <memory>
#include <vector>
#include <wayland-client.h>

namespace vcl {

class WaylandBuffers
{
public:
    // Released is called when a buffer the compositor held comes back after a Fill found none.
    WaylandBuffers(wl_shm* Shm, std::function<void()> Released) : FShm(Shm), FReleased(std::move(Released)) {}
    ~WaylandBuffers() { Clear(); }
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    // Area of the window's picture changed: what each buffer no longer shows.
    void Changed(const TRect& Area);
    // A buffer the compositor does not hold, showing Picture; null when the compositor holds
    // both or no memory could be had. It stays the compositor's until it releases it.
    wl_buffer* Fill(const PixelBuffer& Picture);
    // Brings a buffer the compositor does not hold up to date with Picture ahead of the next
    // Fill, making it if there is room: its pages are touched while the compositor works.
    void Prepare(const PixelBuffer& Picture);
    // Frees every buffer: the window shows none of them any more.
    void Clear();

private:
    struct Buffer
    {
        WaylandBuffers* Owner = nullptr;
        wl_buffer* Handle = nullptr;
        std::uint32_t* Pixels = nullptr;
        std::size_t Bytes = 0;
        int Width = 0;
        int Height = 0;
        bool Busy = false;
        TRect Stale; // what it does not show yet
    };
    Buffer* Free(int Width, int Height);
    Buffer* Create(int Width, int Height);
    static void BringUpToDate(Buffer& Target, const PixelBuffer& Picture);
    static void Destroy(Buffer& B);
    void Release(Buffer& B);

    wl_shm* FShm;
    std::function<void()> FReleased;
    bool FWaiting = false; // a Fill found every buffer held
    std::vector<std::unique_ptr<Buffer>> FBuffers;
};

} // namespace vcl
