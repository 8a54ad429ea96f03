#include "zul/Buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The checks guard against programming errors and stay on in the shipped program: the frame
// reader checks lengths itself, so received data never reaches them.
#define BUF_CHECK(expr)                                                                                      \
    do {                                                                                                     \
        if (!(expr)) {                                                                                       \
            std::fprintf(stderr, "check failed: %s (zul/Buffer)\n", #expr);                                  \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace {
const char kCrLf[] = "\r\n";
}

Buffer::Buffer(size_t initialSize)
    : m_buffer(kCheapPrepend + initialSize, 0), m_readerIndex(kCheapPrepend), m_writerIndex(kCheapPrepend) {
    BUF_CHECK(writableBytes() == initialSize);
    BUF_CHECK(prependableBytes() == kCheapPrepend);
}

void Buffer::swap(Buffer& rhs) {
    m_buffer.swap(rhs.m_buffer);
    std::swap(m_readerIndex, rhs.m_readerIndex);
    std::swap(m_writerIndex, rhs.m_writerIndex);
}

const char* Buffer::findCrLf(const char* start) const {
    if (!start)
        start = peek();
    BUF_CHECK(peek() <= start);
    BUF_CHECK(start <= beginWrite());
    const char* end = beginWrite();
    for (const char* p = start; p + 1 < end; ++p) {
        if (p[0] == kCrLf[0] && p[1] == kCrLf[1])
            return p;
    }
    return nullptr;
}

const char* Buffer::findNewline(const char* start) const {
    if (!start)
        start = peek();
    BUF_CHECK(peek() <= start);
    BUF_CHECK(start <= beginWrite());
    const void* p = std::memchr(start, '\n', size_t(beginWrite() - start));
    return static_cast<const char*>(p);
}

void Buffer::consume(size_t len) {
    BUF_CHECK(len <= readableBytes());
    if (len < readableBytes())
        m_readerIndex += len;
    else
        consumeAll();
}

void Buffer::consumeUntil(const char* end) {
    BUF_CHECK(peek() <= end);
    BUF_CHECK(end <= beginWrite());
    consume(size_t(end - peek()));
}

void Buffer::consumeAll() {
    m_readerIndex = kCheapPrepend;
    m_writerIndex = kCheapPrepend;
}

std::string Buffer::consumeAsString(size_t len) {
    BUF_CHECK(len <= readableBytes());
    std::string result(peek(), len);
    consume(len);
    return result;
}

std::string Buffer::consumeAllAsString() { return consumeAsString(readableBytes()); }

void Buffer::append(const char* data, size_t len) {
    reserveWritable(len);
    if (len)
        std::memcpy(beginWrite(), data, len);
    commitWrite(len);
}

void Buffer::appendInt32(int32_t x) {
    const uint32_t v = uint32_t(x);
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    append(b, sizeof b);
}

void Buffer::appendInt16(int16_t x) {
    const uint16_t v = uint16_t(x);
    const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    append(b, sizeof b);
}

void Buffer::appendInt8(int8_t x) { append(&x, 1); }

void Buffer::commitWrite(size_t len) {
    BUF_CHECK(len <= writableBytes());
    m_writerIndex += len;
}

void Buffer::uncommitWrite(size_t len) {
    BUF_CHECK(len <= readableBytes());
    m_writerIndex -= len;
}

int32_t Buffer::peekInt32() const {
    BUF_CHECK(readableBytes() >= sizeof(int32_t));
    const auto* p = reinterpret_cast<const uint8_t*>(peek());
    return int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}

int16_t Buffer::peekInt16() const {
    BUF_CHECK(readableBytes() >= sizeof(int16_t));
    const auto* p = reinterpret_cast<const uint8_t*>(peek());
    return int16_t(uint16_t((p[0] << 8) | p[1]));
}

int8_t Buffer::peekInt8() const {
    BUF_CHECK(readableBytes() >= sizeof(int8_t));
    return int8_t(*peek());
}

int32_t Buffer::readInt32() {
    const int32_t r = peekInt32();
    consumeInt32();
    return r;
}

int16_t Buffer::readInt16() {
    const int16_t r = peekInt16();
    consumeInt16();
    return r;
}

int8_t Buffer::readInt8() {
    const int8_t r = peekInt8();
    consumeInt8();
    return r;
}

void Buffer::prepend(const void* data, size_t len) {
    BUF_CHECK(len <= prependableBytes());
    m_readerIndex -= len;
    std::memcpy(begin() + m_readerIndex, data, len);
}

void Buffer::prependInt32(int32_t x) {
    const uint32_t v = uint32_t(x);
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    prepend(b, sizeof b);
}

void Buffer::prependInt16(int16_t x) {
    const uint16_t v = uint16_t(x);
    const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    prepend(b, sizeof b);
}

void Buffer::prependInt8(int8_t x) { prepend(&x, 1); }

void Buffer::reserveWritable(size_t len) {
    if (writableBytes() < len)
        makeRoom(len);
    BUF_CHECK(writableBytes() >= len);
}

void Buffer::makeRoom(size_t len) {
    BUF_CHECK(kCheapPrepend <= m_readerIndex);
    const size_t readable = readableBytes();
    if (readable)
        std::memmove(begin() + kCheapPrepend, peek(), readable);
    m_readerIndex = kCheapPrepend;
    m_writerIndex = kCheapPrepend + readable;
    if (m_buffer.size() - readable >= len + kCheapPrepend)
        return;
    m_buffer.resize(kCheapPrepend + readable + len, 0);
}
