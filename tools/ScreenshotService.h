#pragma once
// The one screenshot tool of the program, for the global hot key and the chat windows'
// screenshot buttons alike: a start while a capture runs answers false, so the two never
// overlap. The tool is made for each capture and deleted after it ends.

#include <functional>

class ScreenshotWidget;

namespace ScreenshotService {
// Starts a capture and calls `done(isok)` once when it ends (isok: the region is on the
// clipboard), after the window that was active at the start is active again (or half a second
// has passed). False, and `done` never called, while another capture runs.
bool start(std::function<void(bool isok)> done);
// The tool of the capture under way, or null.
ScreenshotWidget* current();
} // namespace ScreenshotService
