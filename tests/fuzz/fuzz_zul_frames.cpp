// Random bytes into the frame reader, in chunks whose sizes come from the input, and every whole
// frame through the decoder and the record conversion: nothing may crash, hang or read outside
// a buffer, whatever the peer sends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "zul/ZulCodec.h"
#include "zul/ZulFrame.h"
#include "zul/ZulMessage.h"

namespace {
// Random bytes almost never carry a right checksum, so half of the inputs get theirs written in:
// then the decoder and the envelopes see arbitrary bodies too.
void fixChecksums(std::vector<char>& bytes) {
    size_t at = 0;
    while (bytes.size() - at >= 4) {
        const uint32_t length = zul::readBigEndian32(bytes.data() + at);
        if (length < zul::kMinFrameLength || length > bytes.size() - at - 4)
            return;
        const uint32_t sum = zul::adler32(bytes.data() + at + 4, length - 4);
        char* out = bytes.data() + at + length;
        out[0] = char(sum >> 24);
        out[1] = char(sum >> 16);
        out[2] = char(sum >> 8);
        out[3] = char(sum);
        at += size_t(length) + 4;
    }
}
} // namespace

// Unknown commands are logged, and without a log folder each line is a notice on standard
// output: millions of them. The fuzzer reports on standard error.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Should it fail, the notices stay where they were: harmless.
    FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the chunk size, so frames get cut at many positions, and whether the
    // checksums are made right.
    const size_t chunk = size_t(data[0] % 64) + 1;
    std::vector<char> bytes(reinterpret_cast<const char*>(data + 1),
                            reinterpret_cast<const char*>(data + size));
    if (data[0] & 0x80)
        fixChecksums(bytes);
    const char* p = bytes.data();
    size_t left = bytes.size();
    zul::ZulFrameReader reader;
    while (left > 0) {
        const size_t n = left < chunk ? left : chunk;
        reader.append(p, n);
        p += n;
        left -= n;
        for (;;) {
            zul::FrameView f;
            const auto st = reader.next(&f);
            if (st == zul::ZulFrameReader::Status::NeedMore ||
                st == zul::ZulFrameReader::Status::ProtocolError)
                break;
            if (st == zul::ZulFrameReader::Status::BadChecksum)
                continue;
            std::unique_ptr<ZulMessage> msg(zul::decodeZulMessage(f.body, f.bodySize, f.command));
            if (msg && (f.bodySize & 1))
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
