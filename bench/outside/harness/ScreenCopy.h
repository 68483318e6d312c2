// What the compositor puts on its output, seen as grim sees it: wlroots' screen copy protocol,
// frame after frame with damage, so that each copy comes once the output has changed and
// names the rectangles that did, stamped with the moment the compositor showed that frame
// (its presentation time, on the monotonic clock the harness reads too).
#pragma once

#include "Clock.h"

#include <deque>
#include <string>

struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_output;
struct wl_buffer;
struct zwlr_screencopy_manager_v1;
struct zwlr_screencopy_frame_v1;

namespace outside {

struct ScreenChange
{
    int X = 0, Y = 0, Width = 0, Height = 0;
    TimePoint Shown;
};

class ScreenCopy
{
public:
    // Connects to the compositor of that socket in that runtime folder and asks for the first frame.
    ScreenCopy(const std::string& Runtime, const std::string& Socket);
    ~ScreenCopy();
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;

    int Fd() const;
    // Before polling Fd: sends what is queued.
    void PrepareToWait();
    // After polling: reads what has come (if Readable) and returns the changes of every frame
    // copied since.
    std::deque<ScreenChange> Take(bool Readable);

private:
    void Capture();
    void MakeBuffer();

    friend struct ScreenCopyListeners;
    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_shm* FShm = nullptr;
    wl_output* FOutput = nullptr;
    zwlr_screencopy_manager_v1* FManager = nullptr;
    zwlr_screencopy_frame_v1* FFrame = nullptr;
    wl_buffer* FBuffer = nullptr;
    unsigned FFormat = 0, FWidth = 0, FHeight = 0, FStride = 0;
    bool FReading = false;
    std::deque<ScreenChange> FPending, FChanges;
};

} // namespace outside
