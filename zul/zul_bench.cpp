// Frames decoded per second for a mix of chat messages, against plain protobuf parsing of the
// same bodies, in one run. Run by hand: zul_bench [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "zul/Buffer.h"
#include "zul/ZulCodec.h"
#include "zul/ZulFrame.h"
#include "zul/ZulMessage.h"
#include "zulmsg.pb.h"

namespace {

struct Body {
    uint32_t command;
    std::string bytes;
};

std::vector<Body> makeMix(int count) {
    std::mt19937 rng(7);
    std::vector<Body> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Body b;
        switch (i % 4) {
        case 0: {
            // A remind push that carries a text as long as a forwarded chat message.
            zulmsg::RemindReq r;
            r.set_id(uint32_t(i));
            r.set_user_uuid("7f8e2a10-44c1-4e0f-9a55-0c2b1d3e4f51");
            r.set_recver_uuid("1a2b3c4d-5e6f-4a1b-8c9d-0e1f2a3b4c5d");
            r.set_remind_type(zulmsg::REMIND_SHAKE);
            r.set_device_type(zulmsg::DEV_PC);
            r.set_remind_msg(std::string(size_t(20 + rng() % 400), 'x'));
            b.command = zulmsg::ERemindReq; // decoded as a push
            b.bytes = r.SerializeAsString();
            break;
        }
        case 1: {
            zulmsg::ChatPriResp m;
            m.set_id(uint32_t(i));
            m.set_errorno(0);
            m.set_msg_uuid("srv-" + std::to_string(i));
            m.set_msg_time(1700000000000ULL + uint64_t(i));
            m.set_msg_version(5000000000ULL + uint64_t(i));
            m.set_msg_pre_version(4999999999ULL + uint64_t(i));
            m.set_unread_number(3);
            b.command = zulmsg::EChatPriResp;
            b.bytes = m.SerializeAsString();
            break;
        }
        case 2: {
            zulmsg::ChatNotify m;
            m.set_id(uint32_t(i));
            m.set_msg_uuid("srv-" + std::to_string(i));
            m.set_msg_version(5000000000ULL + uint64_t(i));
            m.set_session_type(i % 8 == 2 ? zulmsg::IM_SESSION_GROUP_NORMAL
                                          : zulmsg::IM_SESSION_PRIVATE_NORMAL);
            b.command = zulmsg::EChatNotify;
            b.bytes = m.SerializeAsString();
            break;
        }
        default: {
            zulmsg::ChatGrpResp m;
            m.set_id(uint32_t(i));
            m.set_errorno(0);
            m.set_msg_uuid("srv-" + std::to_string(i));
            m.set_msg_time(1700000000000ULL);
            m.set_msg_version(5000000000ULL);
            m.set_msg_pre_version(4999999999ULL);
            m.set_member_check_result(0);
            m.set_unread_number(12);
            b.command = zulmsg::EChatGrpResp;
            b.bytes = m.SerializeAsString();
            break;
        }
        }
        out.push_back(std::move(b));
    }
    return out;
}

template <class T> google::protobuf::Message* parseAs(const char* data, size_t size) {
    auto* m = new T;
    m->ParsePartialFromArray(data, int(size));
    return m;
}

// The plain side: the body type known from the command, a new message, parsed. Not inlined into
// the loop, as the framed side's decoder is not either, so the two loops have the same shape.
__attribute__((noinline)) google::protobuf::Message* plainParse(uint32_t command, const char* data,
                                                                size_t size) {
    switch (command) {
    case zulmsg::ERemindReq:
        return parseAs<zulmsg::RemindReq>(data, size);
    case zulmsg::EChatPriResp:
        return parseAs<zulmsg::ChatPriResp>(data, size);
    case zulmsg::EChatNotify:
        return parseAs<zulmsg::ChatNotify>(data, size);
    default:
        return parseAs<zulmsg::ChatGrpResp>(data, size);
    }
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::vector<Body> bodies = makeMix(count);
    std::string stream;
    std::vector<size_t> frameStart; // byte offset of each frame in the stream
    for (const Body& b : bodies) {
        frameStart.push_back(stream.size());
        Buffer buf;
        buf.appendInt32(int32_t(b.command));
        buf.append(b.bytes.data(), b.bytes.size());
        zul::finishFrame(buf);
        stream.append(buf.peek(), buf.readableBytes());
    }

    // "framed" or "plain" as second argument: only that side, many rounds (for a profiler).
    const std::string only = argc > 2 ? std::string(argv[2]) : std::string();
    if (!only.empty() && only != "framed" && only != "plain") {
        std::fprintf(stderr, "usage: zul_bench [frames [framed|plain]]\n");
        return 2;
    }
    const bool profileFramed = only == "framed";
    const bool profileOne = !only.empty();
    const int rounds = profileOne ? 30 : 21;
    long checksum = 0;
    // Passes over frames [first, last).
    // Both sides read the same bodies from the same contiguous stream: the plain side at each
    // frame's body (past length and command), the framed side through the reader.
    std::vector<uint32_t> commands;
    std::vector<uint32_t> bodySizes;
    for (const Body& b : bodies) {
        commands.push_back(b.command);
        bodySizes.push_back(uint32_t(b.bytes.size()));
    }
    const auto plainPass = [&](int first, int last) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = first; i < last; ++i) {
            const char* body = stream.data() + frameStart[size_t(i)] + 8;
            std::unique_ptr<google::protobuf::Message> m(
                plainParse(commands[size_t(i)], body, bodySizes[size_t(i)]));
            checksum += long(m->ByteSizeLong() & 1);
        }
        return seconds(t0, std::chrono::steady_clock::now());
    };
    const size_t chunk = 4096;
    const auto streamEnd = [&](int last) { return last < count ? frameStart[size_t(last)] : stream.size(); };
    const auto framedPass = [&](int first, int last, int* frames) {
        const auto t0 = std::chrono::steady_clock::now();
        zul::ZulFrameReader reader;
        const size_t end = streamEnd(last);
        for (size_t off = frameStart[size_t(first)]; off < end; off += chunk) {
            reader.append(stream.data() + off, std::min(chunk, end - off));
            zul::FrameView f;
            while (reader.next(&f) == zul::ZulFrameReader::Status::Frame) {
                std::unique_ptr<ZulMessage> msg(zul::decodeZulMessage(f.body, f.bodySize, f.command));
                checksum += long(msg->message()->ByteSizeLong() & 1);
                ++*frames;
            }
        }
        return seconds(t0, std::chrono::steady_clock::now());
    };
    const auto cutPass = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        zul::ZulFrameReader reader;
        for (size_t off = 0; off < stream.size(); off += chunk) {
            reader.append(stream.data() + off, std::min(chunk, stream.size() - off));
            zul::FrameView f;
            while (reader.next(&f) == zul::ZulFrameReader::Status::Frame)
                checksum += long(f.bodySize & 1);
        }
        return seconds(t0, std::chrono::steady_clock::now());
    };

    // Each round runs both sides batch by batch, back to back in alternating order, and the cost
    // is the median over the batches: a machine that slows down for a while (a shared host) then
    // slows both sides of most batches alike.
    const int batches = 20;
    double bestPlain = 1e9;
    double bestFramed = 1e9;
    double bestCut = 1e9;
    std::vector<double> costs;
    for (int r = 0; r < rounds; ++r) {
        double plain = 0;
        double framed = 0;
        int frames = 0;
        for (int k = 0; k < batches; ++k) {
            const int first = int(int64_t(count) * k / batches);
            const int last = int(int64_t(count) * (k + 1) / batches);
            if (first == last)
                continue;
            double p = 0;
            double f = 0;
            if (profileFramed) {
                f = framedPass(first, last, &frames);
            } else if (profileOne) {
                p = plainPass(first, last);
                frames += last - first;
            } else if ((r + k) % 2) {
                p = plainPass(first, last);
                f = framedPass(first, last, &frames);
            } else {
                f = framedPass(first, last, &frames);
                p = plainPass(first, last);
            }
            plain += p;
            framed += f;
            if (!profileOne)
                costs.push_back(f / p - 1.0);
        }
        if (frames != count) {
            std::fprintf(stderr, "decoded %d of %d frames\n", frames, count);
            return 1;
        }
        if (profileOne)
            continue;
        bestFramed = std::min(bestFramed, framed);
        bestPlain = std::min(bestPlain, plain);
        bestCut = std::min(bestCut, cutPass());
    }
    if (profileOne)
        return int(checksum & 1) * 0;
    std::sort(costs.begin(), costs.end());
    std::printf("frames: %d, stream %zu bytes, %d rounds\n", count, stream.size(), rounds);
    std::printf("plain protobuf parsing: %.0f messages/s (best round)\n", count / bestPlain);
    std::printf("framed decoding:        %.0f frames/s (best round)\n", count / bestFramed);
    std::printf("cutting and checking frames alone: %.1f ms per pass\n", bestCut * 1000);
    std::printf(
        "framing cost: %.1f %% on top of parsing, median of %zu batches (middle half %.1f to %.1f %%; "
        "check %ld)\n",
        costs[costs.size() / 2] * 100.0, costs.size(), costs[costs.size() / 4] * 100.0,
        costs[costs.size() * 3 / 4] * 100.0, checksum & 1);
    return 0;
}
