// The block that the side panel probe and its hook inside the program share
// (a named mapping of the page file): the request, then its answer.
#pragma once

#include <cstddef>

const char kProbeHookMapping[] = "BrevantProbeHook.Block";
const char kProbeHookMessage[] = "BrevantProbeHook";
const size_t kProbeMaxPixels = 2048 * 1024;

enum ProbeRequest { kProbePrint = 1, kProbeScrollInfo = 2 };

struct ProbeHookBlock {
    int request;            // ProbeRequest
    unsigned window;        // HWND the request is about
    volatile long done;     // set by the hook once it has answered
    // kProbeScrollInfo: the window's vertical scroll bar (ok 0: none).
    int ok, min, max, page, pos;
    // kProbePrint: the picture's size (0 when nothing was printed) and its
    // 32-bit BGRX pixels, rows top first.
    int width, height;
    unsigned pixels[kProbeMaxPixels];
};
