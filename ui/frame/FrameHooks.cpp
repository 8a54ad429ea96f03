#include "ui/frame/FrameHooks.h"

FrameHooks& FrameHooks::instance() {
    static FrameHooks hooks;
    return hooks;
}
