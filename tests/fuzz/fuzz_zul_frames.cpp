// Random bytes into the frame reader, in chunks whose sizes come from the input, and every whole
// frame through the decoder and the record conversion: nothing may crash, hang or read outside
// a buffer, whatever the peer sends.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "zul/ZulCodec.h"
#include "zul/ZulFrame.h"
#include "zul/ZulMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the chunk size, so frames get cut at many positions.
    const size_t chunk = size_t(data[0] % 64) + 1;
    const char* p = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    zul::ZulFrameReader reader;
    while (left > 0) {
        const size_t n = left < chunk ? left : chunk;
        reader.append(p, n);
        p += n;
        left -= n;
        for (;;) {
            zul::FrameView f;
            const auto st = reader.next(&f);
            if (st == zul::ZulFrameReader::Status::NeedMore || st == zul::ZulFrameReader::Status::ProtocolError)
                break;
            if (st == zul::ZulFrameReader::Status::BadChecksum)
                continue;
            std::unique_ptr<ZulMessage> msg(zul::decodeZulMessage(f.body, f.bodySize, f.command));
            if (msg)
                msg->makePlain();
            // Every body type, not only the ones the client decodes.
            if (const zul::CommandInfo* info = zul::commandInfo(f.command)) {
                if (*info->bodyType)
                    zul::decodeRecord(QString::fromLatin1(info->bodyType), f.body, f.bodySize);
            }
        }
    }
    // Whole input as one body of a message with nested records and lists.
    zul::decodeRecord(QStringLiteral("GroupDetailMemberGetResp"), reinterpret_cast<const char*>(data), size);
    return 0;
}
