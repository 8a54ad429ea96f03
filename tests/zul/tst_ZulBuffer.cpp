/*
 * These tests pin down the byte layout of Buffer: eight bytes of room in front, then the readable
 * bytes, then the writable rest. They follow the three sizes as data is appended, consumed,
 * prepended and swapped, because each call moves a boundary that the next one relies on.
 */
#include <QtTest>

#include "zul/Buffer.h"

class tst_ZulBuffer : public QObject {
    Q_OBJECT
private slots:
    void newBufferHasCheapPrependAndInitialRoom() {
        Buffer b;
        QCOMPARE(b.writableBytes(), size_t(1024));
        QCOMPARE(b.readableBytes(), size_t(0));
        QCOMPARE(b.prependableBytes(), size_t(8));
        // The storage is the front room plus the initial size: 8 + 1024 = 1032.
        QCOMPARE(b.storageSize(), size_t(1032));
    }

    void consumingAllResetsIndexes() {
        Buffer b;
        b.append("abcdef", 6);
        b.consume(2);
        QCOMPARE(b.prependableBytes(), size_t(10));
        QCOMPARE(b.readableBytes(), size_t(4));
        // Consuming the last 4 bytes moves both indexes back to 8, so the 6 bytes used so far
        // become writable again.
        b.consume(4);
        QCOMPARE(b.prependableBytes(), size_t(8));
        QCOMPARE(b.readableBytes(), size_t(0));
        QCOMPARE(b.writableBytes(), size_t(1024));
    }

    void integersAreBigEndian() {
        Buffer b;
        // 258 is 0x0102, so the high bytes come first on the wire. Peeking leaves all four bytes
        // readable.
        b.appendInt32(258);
        QCOMPARE(QByteArray(b.peek(), int(b.readableBytes())), QByteArray::fromHex("00000102"));
        QCOMPARE(b.peekInt32(), 258);
        QCOMPARE(b.readableBytes(), size_t(4));
        b.consumeAll();
        b.append("\x80\x00", 2);
        QCOMPARE(b.readInt16(), int16_t(-32768));
        QCOMPARE(b.readableBytes(), size_t(0));
        b.appendInt8(-2);
        b.appendInt16(0x1234);
        QCOMPARE(b.readInt8(), int8_t(-2));
        QCOMPARE(b.readInt16(), int16_t(0x1234));
    }

    void prependUsesTheFreeAreaOnly() {
        Buffer b;
        b.append("x", 1);
        b.prependInt32(1);
        // The second prepend lands before the first, and 8 - 4 - 4 leaves no front room.
        b.prependInt32(2);
        QCOMPARE(b.prependableBytes(), size_t(0));
        QCOMPARE(QByteArray(b.peek(), int(b.readableBytes())), QByteArray::fromHex("000000020000000178"));
    }

    void growthIsExactAndCompactsFirst() {
        Buffer b;
        const QByteArray big(2000, 'a');
        b.append(big.constData(), size_t(big.size()));
        QCOMPARE(b.storageSize(), size_t(2008));

        Buffer c(16);
        c.append("0123456789", 10);
        c.consume(6);
        // The 4 unread bytes move to offset 8, and 8 + 4 + 10 = 22 fits in 24.
        c.append("ABCDEFGHIJ", 10); // 6 writable: compaction gives room without growing
        QCOMPARE(c.prependableBytes(), size_t(8));
        QCOMPARE(c.storageSize(), size_t(24));
        QCOMPARE(QByteArray(c.peek(), int(c.readableBytes())), QByteArray("6789ABCDEFGHIJ"));
    }

    void searchesFindOnlyReadableBytes() {
        Buffer b;
        QVERIFY(!b.findCrLf());
        QVERIFY(!b.findNewline());
        b.append("abc", 3);
        QVERIFY(!b.findCrLf());
        QVERIFY(!b.findNewline());
        b.append("\r\nx\n", 4);
        QCOMPARE(b.findCrLf() - b.peek(), 3);
        QCOMPARE(b.findNewline() - b.peek(), 4);
        // The search starts at offset 5, past the newline at 4, and finds the one at 6.
        QCOMPARE(b.findNewline(b.peek() + 5) - b.peek(), 6);
        QCOMPARE(QByteArray::fromStdString(b.consumeAsString(3)), QByteArray("abc"));
        b.consumeUntil(b.findNewline() + 1);
        QCOMPARE(QByteArray::fromStdString(b.consumeAllAsString()), QByteArray("x\n"));
    }

    void uncommitMovesTheWriterBack() {
        Buffer b;
        b.append("abcd", 4);
        b.uncommitWrite(2);
        QCOMPARE(QByteArray(b.peek(), int(b.readableBytes())), QByteArray("ab"));
    }

    void swapExchangesContent() {
        Buffer a;
        Buffer b(4);
        a.append("aa", 2);
        b.append("bbb", 3);
        a.swap(b);
        QCOMPARE(QByteArray(a.peek(), int(a.readableBytes())), QByteArray("bbb"));
        QCOMPARE(QByteArray(b.peek(), int(b.readableBytes())), QByteArray("aa"));
    }
};

// No application object is made, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(tst_ZulBuffer)
#include "tst_ZulBuffer.moc"
