// Pixels shared with the compositor: wl_shm buffers in memory files, each reused once the
// compositor has released it.
#pragma once

#include "graphics/PixelBuffer.h"

#include <memory>
#include <vector>
#include <wayland-client.h>

namespace vcl {

class WaylandBuffers
{
public:
    explicit WaylandBuffers(wl_shm* Shm) : FShm(Shm) {}
    ~WaylandBuffers();
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    // A buffer the compositor does not hold, filled with Picture; null when no memory could
    // be had for it. It stays ours until the compositor releases it.
    wl_buffer* Fill(const PixelBuffer& Picture);

private:
    struct Buffer
    {
        wl_buffer* Handle = nullptr;
        std::uint32_t* Pixels = nullptr;
        std::size_t Bytes = 0;
        int Width = 0;
        int Height = 0;
        bool Busy = false;
    };
    Buffer* Create(int Width, int Height);
    static void Destroy(Buffer& B);

    wl_shm* FShm;
    std::vector<std::unique_ptr<Buffer>> FBuffers;
};

} // namespace vcl
