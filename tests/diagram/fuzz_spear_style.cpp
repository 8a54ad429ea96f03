// Arbitrary style objects merged into a style; what it then writes must read back to the same
// written form.
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

#include "diagram/SpearStyle.h"
#include "tests/diagram/FuzzQtApp.h"

namespace {
// A key listed twice is drawn twice as often: "spearStates" has 2 chances in 17, which takes more
// inputs into the per-state objects.
const char* const kKeys[] = {"inheritanceParent",
                             "textCount",
                             "spearStates",
                             "spearStates",
                             "state",
                             "font",
                             "textColor",
                             "textBkColor",
                             "broderPen",
                             "r",
                             "g",
                             "b",
                             "a",
                             "width",
                             "style",
                             "capStyle",
                             "joinStyle"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpearStyle style;
    // Bytes that don't parse give a null document, whose object() is empty, so this read then gets
    // no keys at all.
    style.read(QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), int(size))).object());
    FuzzJsonGen gen(data, size, kKeys, int(sizeof(kKeys) / sizeof(kKeys[0])));
    // Read into the same style, so the generated object is merged over whatever the raw bytes have
    // already set.
    style.read(gen.object(4));
    QJsonObject first;
    style.write(first);
    // Starts from a fresh style, so the second form can only come from what the first one wrote.
    // The input itself is not compared, as a style need not keep everything it is given.
    SpearStyle copy;
    copy.read(first);
    QJsonObject second;
    copy.write(second);
    if (first != second)
        __builtin_trap();
    return 0;
}
