#pragma once
// Growable byte buffer with a small free area in front, so a frame's length can be put before
// a body that is already written. Integers are big-endian. Not shared between threads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Buffer {
public:
    static constexpr size_t kCheapPrepend = 8;
    static constexpr size_t kInitialSize = 1024;

    explicit Buffer(size_t initialSize = kInitialSize);

    void swap(Buffer& rhs);

    size_t readableBytes() const { return m_writerIndex - m_readerIndex; }
    size_t writableBytes() const { return m_buffer.size() - m_writerIndex; }
    size_t prependableBytes() const { return m_readerIndex; }
    size_t capacity() const { return m_buffer.capacity(); }

    const char* peek() const { return begin() + m_readerIndex; }
    char* beginWrite() { return begin() + m_writerIndex; }
    const char* beginWrite() const { return begin() + m_writerIndex; }
    char* begin() { return reinterpret_cast<char*>(m_buffer.data()); }
    const char* begin() const { return reinterpret_cast<const char*>(m_buffer.data()); }

    // Null when not found; a start pointer must lie within [peek(), beginWrite()].
    const char* findCrLf(const char* start = nullptr) const;
    const char* findNewline(const char* start = nullptr) const;

    void consume(size_t len);
    void consumeUntil(const char* end);
    void consumeInt64() { consume(sizeof(int64_t)); }
    void consumeInt32() { consume(sizeof(int32_t)); }
    void consumeInt16() { consume(sizeof(int16_t)); }
    void consumeInt8() { consume(sizeof(int8_t)); }
    void consumeAll();
    std::string consumeAsString(size_t len);
    std::string consumeAllAsString();

    void append(const char* data, size_t len);
    void append(const void* data, size_t len) { append(static_cast<const char*>(data), len); }
    void appendInt32(int32_t x);
    void appendInt16(int16_t x);
    void appendInt8(int8_t x);

    void commitWrite(size_t len);
    void uncommitWrite(size_t len);

    int32_t peekInt32() const;
    int16_t peekInt16() const;
    int8_t peekInt8() const;
    int32_t readInt32();
    int16_t readInt16();
    int8_t readInt8();

    void prepend(const void* data, size_t len);
    void prependInt32(int32_t x);
    void prependInt16(int16_t x);
    void prependInt8(int8_t x);

    void reserveWritable(size_t len);

    // For tests: the storage's logical size.
    size_t storageSize() const { return m_buffer.size(); }

private:
    void makeRoom(size_t len);

    std::vector<uint8_t> m_buffer;
    size_t m_readerIndex;
    size_t m_writerIndex;
};
