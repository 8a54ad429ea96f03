// Frames decoded per second for a mix of chat messages, against plain protobuf parsing of the
// same bodies, in one run. Run by hand: zul_bench [frames]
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

std::vector<Body> makeMix(int count)
{
    std::mt19937 rng(7);
    std::vector<Body> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Body b;
        switch (i % 4) {
        case 0: {
            zulmsg::ChatPriReq m; // as a forwarded message would be sized
            m.set_id(uint32_t(i));
            m.set_session_type(zulmsg::IM_SESSION_PRIVATE_NORMAL);
            m.set_device_type(zulmsg::DEV_PC);
            m.set_user_uuid("7f8e2a10-44c1-4e0f-9a55-0c2b1d3e4f51");
            m.set_chat_obj_uuid("1a2b3c4d-5e6f-4a1b-8c9d-0e1f2a3b4c5d");
            m.set_msg_type(zulmsg::TEXT);
            m.set_msg_content(std::string(size_t(20 + rng() % 400), 'x'));
            m.set_msg_uuid("m-" + std::to_string(i));
            b.command = zulmsg::ERemindReq; // decoded as a push; the body type below matches it
            zulmsg::RemindReq r;
            r.set_id(uint32_t(i));
            r.set_user_uuid(m.user_uuid());
            r.set_recver_uuid(m.chat_obj_uuid());
            r.set_remind_type(zulmsg::REMIND_SHAKE);
            r.set_device_type(zulmsg::DEV_PC);
            r.set_remind_msg(std::string(size_t(rng() % 40), 'x'));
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
            m.set_session_type(i % 8 == 2 ? zulmsg::IM_SESSION_GROUP_NORMAL : zulmsg::IM_SESSION_PRIVATE_NORMAL);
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

google::protobuf::Message* plainNew(uint32_t command)
{
    switch (command) {
    case zulmsg::ERemindReq:
        return new zulmsg::RemindReq;
    case zulmsg::EChatPriResp:
        return new zulmsg::ChatPriResp;
    case zulmsg::EChatNotify:
        return new zulmsg::ChatNotify;
    default:
        return new zulmsg::ChatGrpResp;
    }
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::vector<Body> bodies = makeMix(count);
    std::string stream;
    for (const Body& b : bodies) {
        Buffer buf;
        buf.appendInt32(int32_t(b.command));
        buf.append(b.bytes.data(), b.bytes.size());
        zul::finishFrame(buf);
        stream.append(buf.peek(), buf.readableBytes());
    }

    // "framed" as second argument: only the framed path, many rounds (for a profiler).
    const bool profileFramed = argc > 2 && std::string(argv[2]) == "framed";
    const int rounds = profileFramed ? 30 : 5;
    double bestPlain = 1e9;
    double bestFramed = 1e9;
    long checksum = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        for (const Body& b : bodies) {
            if (profileFramed)
                break;
            std::unique_ptr<google::protobuf::Message> m(plainNew(b.command));
            m->ParsePartialFromArray(b.bytes.data(), int(b.bytes.size()));
            checksum += long(m->ByteSizeLong() & 1);
        }
        auto t1 = std::chrono::steady_clock::now();
        bestPlain = std::min(bestPlain, seconds(t0, t1));

        t0 = std::chrono::steady_clock::now();
        zul::ZulFrameReader reader;
        int frames = 0;
        const size_t chunk = 4096;
        for (size_t off = 0; off < stream.size(); off += chunk) {
            reader.append(stream.data() + off, std::min(chunk, stream.size() - off));
            zul::FrameView f;
            while (reader.next(&f) == zul::ZulFrameReader::Status::Frame) {
                std::unique_ptr<ZulMessage> msg(zul::decodeZulMessage(f.body, f.bodySize, f.command));
                checksum += long(msg->message()->ByteSizeLong() & 1);
                ++frames;
            }
        }
        t1 = std::chrono::steady_clock::now();
        bestFramed = std::min(bestFramed, seconds(t0, t1));
        if (frames != count) {
            std::fprintf(stderr, "decoded %d of %d frames\n", frames, count);
            return 1;
        }
    }
    double bestCut = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        zul::ZulFrameReader reader;
        const size_t chunk = 4096;
        for (size_t off = 0; off < stream.size(); off += chunk) {
            reader.append(stream.data() + off, std::min(chunk, stream.size() - off));
            zul::FrameView f;
            while (reader.next(&f) == zul::ZulFrameReader::Status::Frame)
                checksum += long(f.bodySize & 1);
        }
        bestCut = std::min(bestCut, seconds(t0, std::chrono::steady_clock::now()));
    }
    const double plainRate = count / bestPlain;
    const double framedRate = count / bestFramed;
    std::printf("frames: %d, stream %zu bytes, best of %d rounds\n", count, stream.size(), rounds);
    std::printf("plain protobuf parsing: %.0f messages/s\n", plainRate);
    std::printf("framed decoding:        %.0f frames/s\n", framedRate);
    std::printf("cutting and checking frames alone: %.1f ms per pass\n", bestCut * 1000);
    std::printf("framing cost: %.1f %% on top of parsing (check %ld)\n", (bestFramed / bestPlain - 1.0) * 100.0,
                checksum & 1);
    return 0;
}
