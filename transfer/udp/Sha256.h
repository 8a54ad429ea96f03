#pragma once
// An incremental SHA-256, the digest that proves a received file whole.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

struct evp_md_ctx_st;

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void reset();
    void add(const uint8_t* data, size_t length);
    // The 32-byte digest; the object starts over afterwards.
    QByteArray finish();

    static QByteArray ofFile(const QString& path, bool* ok = nullptr);

private:
    evp_md_ctx_st* m_ctx;
};
