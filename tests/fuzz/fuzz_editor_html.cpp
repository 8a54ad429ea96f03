// Random rich text through the editor allow-list, as colleagues' descriptions and comments go to
// the task pages. Fails on a crash, on one input taking over 100 ms, when the output still holds
// a script, a frame, an event handler or a link or picture the list refuses, or when cutting the
// output again changes it.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "FuzzHtmlCut.h"
#include "FuzzMarkupFragments.h"

namespace {
constexpr auto kEditorFragments = fuzzMarkupFragments();

// What must never be left: tags of script and frames, handlers, and link or picture addresses
// outside the list (the output quotes every attribute with '"').
QString unsafePart(const QString& html) {
    const QString why = fuzzUnsafeTagOrHandler(html);
    return why.isEmpty() ? fuzzRefusedAddress(html, isAllowedImageSource) : why;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzHtmlCut(fuzzHtmlFrom(data, size, kEditorFragments.at), cutToEditorHtml, unsafePart);
}
