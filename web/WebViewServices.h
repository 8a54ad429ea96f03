#pragma once
// What the web views ask of the subsystems built on them, one small interface per need: the
// attachment opener and saves, the windows the pages open, the source-image opener, the picture
// jobs, and the web engine's memory release. The program's root makes the one implementation and
// the views' makers pass it down (WebViewDeps); a view given none skips the step. A user that
// needs one of them takes that interface alone.

#include "transfer/AttachmentOpener.h"
#include "web/AttachmentSaves.h"
#include "web/ResourceOpener.h"
#include "web/WebPictureJobs.h"
#include "web/WebWindowOpener.h"

class CacheRelease;

class WebViewServices : public AttachmentOpener,
                        public AttachmentSaves,
                        public WebWindowOpener,
                        public ResourceOpener,
                        public WebPictureJobs {
public:
    // The web engine's release of its unused memory, asked for before the heap trims the views
    // request; null for none. It outlives the views.
    virtual CacheRelease* memoryRelease() = 0;
};
