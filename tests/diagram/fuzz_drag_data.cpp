// Arbitrary bytes as the model's drag data, with and without this model's own header in
// front, while nodes come and go: every index handed back must name a node of this model.
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "diagram/DragDropModel.h"
#include "diagram/QuorKeys.h"
#include "diagram/TreeItem.h"
#include "tests/diagram/FuzzQtApp.h"

// libFuzzer calls this once before the first input, so all inputs share one application.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The model is built anew for each input, so rows removed or moved by one input can't affect
    // the next.
    DragDropModel model;
    model.loadJsonQuor(R"({"title":"H","children":[{"title":"A","children":[{"title":"A1"},{"title":"A2"}]},
                          {"title":"B"},{"title":"C","children":[{"title":"C1"}]}]})");
    model.loadJsonQuor(R"({"title":"S","children":[{"title":"X"}]})");
    const QModelIndex head = model.index(0, 0);
    // Mixes depths, columns and diagrams: a head, its descendants A, A1 and B, column 3 of C, and
    // X from the second diagram.
    const QModelIndexList all{head,
                              model.index(0, 0, head),
                              model.index(0, 0, model.index(0, 0, head)),
                              model.index(1, 0, head),
                              model.index(2, 3, head),
                              model.index(0, 0, model.index(1, 0))};
    std::unique_ptr<QMimeData> own(model.mimeData(all));
    const QByteArray real = own->data(QLatin1String(QuorKeys::kMimeIndexList));

    QByteArray bytes;
    // The first byte selects the mode and is left out of the payload; empty input falls into mode
    // 0 with nothing to decode.
    const uint8_t mode = size ? data[0] % 4 : 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + (size ? 1 : 0), int(size ? size - 1 : 0));
    if (mode == 0) {
        bytes = rest;
    } else if (mode == 1) {
        // The real token, then anything.
        bytes = real.left(8) + rest;
    } else {
        // The real header with a count that fits, then anything; or the real data mutated.
        bytes = mode == 2 ? real.left(8) : real;
        if (mode == 2) {
            // Each entry takes 16 bytes. With 40 bytes left the count is 2, written as 00 00 00 02
            // with the high byte first; 32 bytes follow and the last 8 are dropped.
            const quint32 count = quint32(rest.size() / 16);
            bytes += char(count >> 24);
            bytes += char(count >> 16);
            bytes += char(count >> 8);
            bytes += char(count);
            bytes += rest.left(int(count) * 16);
        } else {
            for (int i = 0; i < rest.size() && i < bytes.size(); ++i) {
                // Spreads the changes over the data: a first byte of 3 hits offset 21, a second
                // byte of 3 offset 22, each modulo the size. The loop condition keeps the size
                // from being zero here.
                const int at = (uint8_t(rest[i]) * 7 + i) % bytes.size();
                bytes[at] = char(bytes.at(at) ^ rest.at(i));
            }
        }
    }
    // The rows change after the drag data was taken, so its entries may name nodes that have since
    // gone or moved. These bits come from data[1], which is also the first payload byte.
    if (size > 1 && (data[1] & 1))
        model.removeRows(0, 1, head);
    if (size > 1 && (data[1] & 2))
        model.moveRows(head, 0, 1, QModelIndex(), 0);
    QMimeData mime;
    mime.setData(QLatin1String(QuorKeys::kMimeIndexList), bytes);
    for (const QModelIndex& i : model.indexList(&mime)) {
        if (!i.isValid() || i.model() != &model || !model.getTreeItem(i))
            __builtin_trap();
        // Row, column and parent together must lead back to the very same index, or a view would
        // end up at another node.
        if (model.index(i.row(), i.column(), model.parent(i)) != i)
            __builtin_trap();
        model.data(i);
    }
    return 0;
}
