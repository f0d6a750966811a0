#include "files/ContentDecoder.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using Coding = ContentDecoder::Coding;

// The bytes deflated with zlib's own framing: gzip (MAX_WBITS + 16), zlib (MAX_WBITS) or raw
// (-MAX_WBITS).
QByteArray packed(const QByteArray& data, int windowBits)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}
QByteArray gzipped(const QByteArray& data)
{
    return packed(data, MAX_WBITS + 16);
}
QByteArray zlibbed(const QByteArray& data)
{
    return packed(data, MAX_WBITS);
}
QByteArray rawDeflated(const QByteArray& data)
{
    return packed(data, -MAX_WBITS);
}

// What a decoder makes of a body given in pieces of givePiece bytes and taken in slices of at most
// takeSlice, as a download does: the next piece only once everything given is taken.
struct Decoded
{
    QByteArray body;
    bool failed = false;
    bool complete = false;
};
Decoded decode(Coding coding, const QByteArray& body, qsizetype givePiece, qint64 takeSlice)
{
    ContentDecoder decoder(coding);
    Decoded out;
    qsizetype given = 0;
    while (!decoder.failed()) {
        if (decoder.needsInput()) {
            if (given == body.size())
                break;
            decoder.give(body.mid(given, givePiece));
            given += std::min(givePiece, body.size() - given);
            continue;
        }
        const QByteArray slice = decoder.take(takeSlice);
        EXPECT_LE(slice.size(), takeSlice);
        // Something came out, or more is needed, or it failed: never a take that does nothing.
        EXPECT_TRUE(!slice.isEmpty() || decoder.needsInput() || decoder.failed());
        out.body += slice;
    }
    out.failed = decoder.failed();
    out.complete = decoder.complete();
    return out;
}

TEST(ContentDecoder, ReadsOnlyOneCodingItUndoesItself)
{
    const std::pair<const char*, Coding> cases[] = {
        {"", Coding::Identity},
        {"identity", Coding::Identity},
        {" Identity , ", Coding::Identity},
        {"gzip", Coding::Gzip},
        {"GZip", Coding::Gzip},
        {" x-gzip ", Coding::Gzip},
        {"identity, gzip", Coding::Gzip},
        {",gzip,", Coding::Gzip},
        {"deflate", Coding::Deflate},
        {"DEFLATE, identity", Coding::Deflate},
        {"br", Coding::Unreadable},
        {"zstd", Coding::Unreadable},
        {"compress", Coding::Unreadable},
        {"x-compress", Coding::Unreadable},
        {"x-unknown-coding", Coding::Unreadable},
        {"gzip;q=1", Coding::Unreadable},
        // One coding on top of another is not undone, not even the same one twice.
        {"gzip, gzip", Coding::Unreadable},
        {"deflate, gzip", Coding::Unreadable},
        {"gzip, br", Coding::Unreadable},
        {"br, gzip", Coding::Unreadable},
    };
    for (const auto& [header, coding] : cases)
        EXPECT_EQ(ContentDecoder::codingOf(header), coding) << header;
    EXPECT_STREQ(ContentDecoder::kAcceptEncoding, "gzip, deflate");
}

TEST(ContentDecoder, WholeBodiesComeOutTheSameHoweverTheyArriveAndAreTaken)
{
    const QByteArray page =
        QByteArray("<?xml version=\"1.0\"?><MapPage>") + QByteArray(70000, 'w') + QByteArray("</MapPage>");
    const QByteArray noise = [] {
        QByteArray b;
        quint32 x = 12345;
        for (int i = 0; i < 50000; ++i) {
            x = x * 1103515245u + 12345u;
            b += char(x >> 24);
        }
        return b;
    }();
    struct Case
    {
        const char* name;
        Coding coding;
        QByteArray body;
        QByteArray decoded;
    };
    const QByteArray zeros(4096, '\0');
    const Case cases[] = {
        {"identity", Coding::Identity, page, page},
        {"gzip", Coding::Gzip, gzipped(page), page},
        {"gzip of noise", Coding::Gzip, gzipped(noise), noise},
        // Members one after another, an empty one among them.
        {"gzip members", Coding::Gzip, gzipped(page) + gzipped({}) + gzipped(noise), page + noise},
        {"deflate in zlib", Coding::Deflate, zlibbed(page), page},
        {"deflate raw", Coding::Deflate, rawDeflated(page), page},
        {"raw deflate of noise", Coding::Deflate, rawDeflated(noise), noise},
        // What follows the end of the coding is let go: what some servers add, or anything else.
        {"gzip, then a line break", Coding::Gzip, gzipped(page) + "\r\n", page},
        {"gzip members, then zeros", Coding::Gzip, gzipped(page) + gzipped({}) + zeros, page},
        {"gzip, then text", Coding::Gzip, gzipped(page) + "trailing", page},
        {"gzip, then a lone first byte of a member", Coding::Gzip, gzipped(page) + "\x1f", page},
        {"gzip, then a first byte of a member and zeros", Coding::Gzip, gzipped(page) + "\x1f" + zeros, page},
        {"zlib, then a line break", Coding::Deflate, zlibbed(page) + "\n", page},
        {"zlib, then a member of gzip", Coding::Deflate, zlibbed(page) + gzipped(noise), page},
        {"raw deflate, then zeros", Coding::Deflate, rawDeflated(page) + zeros, page},
        {"empty identity", Coding::Identity, {}, {}},
        {"empty gzip", Coding::Gzip, {}, {}},
        {"empty deflate", Coding::Deflate, {}, {}},
    };
    for (const Case& c : cases) {
        for (const auto& [piece, slice] :
             {std::pair<qsizetype, qint64>{1 << 20, 1 << 20}, {1, 7}, {4096, 1000}, {1 << 20, 1}}) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << ", pieces of " << piece << ", slices of " << slice);
            const Decoded d = decode(c.coding, c.body, piece, slice);
            EXPECT_FALSE(d.failed);
            EXPECT_TRUE(d.complete);
            EXPECT_EQ(d.body, c.decoded);
        }
    }
}

TEST(ContentDecoder, BodiesNotInTheirCodingFailOrStayIncomplete)
{
    const QByteArray page = QByteArray("<MapPage>") + QByteArray(5000, 'p') + QByteArray("</MapPage>");
    const QByteArray gz = gzipped(page);
    const QByteArray zl = zlibbed(page);
    // What a server sent as brotli: no stream of any kind.
    const QByteArray garbage(16 * 1024, '\x9A');
    // A gzip member whose first block is of no known type.
    const QByteArray badBlock("\x1f\x8b\x08\0\0\0\0\0\0\x03\x07garbage", 18);
    struct Case
    {
        const char* name;
        Coding coding;
        QByteArray body;
        bool failed; // else it ends short of its coding's end
    };
    const Case cases[] = {
        {"garbage as gzip", Coding::Gzip, garbage, true},
        // Read raw, these bytes are blocks of fixed codes that never reach a last one.
        {"garbage as deflate", Coding::Deflate, garbage, false},
        {"bad block", Coding::Gzip, badBlock, true},
        {"bad block after a sound member", Coding::Gzip, gz + badBlock, true},
        {"gzip with a wrong checksum", Coding::Gzip, gz.left(gz.size() - 8) + "\0\0\0\0" + gz.right(4), true},
        {"zlib as gzip", Coding::Gzip, zl, true},
        {"gzip cut short", Coding::Gzip, gz.left(gz.size() - 1), false},
        {"a second member cut short", Coding::Gzip, gz + gz.left(10), false},
        {"gzip header only", Coding::Gzip, gz.left(10), false},
        {"a lone magic byte", Coding::Gzip, "\x1f", false},
        {"deflate cut short", Coding::Deflate, zl.left(zl.size() / 2), false},
        {"deflate of one byte", Coding::Deflate, zl.left(1), false},
    };
    for (const Case& c : cases) {
        for (const qsizetype piece : {qsizetype(1) << 20, qsizetype(3)}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", pieces of " << piece);
            const Decoded d = decode(c.coding, c.body, piece, 4096);
            EXPECT_EQ(d.failed, c.failed);
            EXPECT_FALSE(d.complete);
        }
    }
    // A coding not read here takes nothing.
    ContentDecoder unreadable(Coding::Unreadable);
    EXPECT_TRUE(unreadable.complete());
    unreadable.give(garbage);
    EXPECT_TRUE(unreadable.failed());
    EXPECT_TRUE(unreadable.take(1024).isEmpty());
    EXPECT_FALSE(unreadable.complete());
}

TEST(ContentDecoder, ATakeHoldsWhatItMadeAndTheDecoderLittleMore)
{
    // A page of about a megabyte that packs to about a tenth, given in pieces of 128 bytes and taken
    // as a download takes it: each take holds what it made, and the decoder its working room.
    QByteArray page;
    quint32 x = 7;
    while (page.size() < 1024 * 1024) {
        x = x * 1103515245u + 12345u;
        page += QByteArray::number((x >> 16) % 16, 16) + ' ';
    }
    constexpr qint64 kSlice = 512 * 1024;
    for (const auto& [coding, body] :
         {std::pair{Coding::Gzip, gzipped(page)}, {Coding::Deflate, rawDeflated(page)}}) {
        ContentDecoder decoder(coding);
        qint64 held = 0;
        qint64 mostHeld = 0;
        qsizetype given = 0;
        QByteArray decoded;
        while (!decoder.failed() && (!decoder.needsInput() || given < body.size())) {
            if (decoder.needsInput()) {
                decoder.give(body.mid(given, 128));
                given += 128;
            }
            const QByteArray slice = decoder.take(kSlice);
            held += slice.capacity();
            decoded += slice;
            mostHeld = std::max(mostHeld, decoder.bytesHeld());
        }
        EXPECT_TRUE(decoder.complete());
        EXPECT_EQ(decoded, page);
        EXPECT_LE(held, page.size() + page.size() / 8);
        EXPECT_LE(mostHeld, kSlice + 1024);
    }
}

TEST(ContentDecoder, ABombInflatesOnlyAsFarAsItIsTaken)
{
    // 16 MB of blanks in about 16 KB, gzip and deflate alike.
    const QByteArray blanks(16 * 1024 * 1024, ' ');
    for (const auto& [coding, body] :
         {std::pair{Coding::Gzip, gzipped(blanks)}, {Coding::Deflate, zlibbed(blanks)}}) {
        ASSERT_LT(body.size(), 32 * 1024);
        ContentDecoder decoder(coding);
        decoder.give(body);
        const QByteArray first = decoder.take(1000);
        EXPECT_EQ(first, QByteArray(1000, ' '));
        EXPECT_FALSE(decoder.needsInput());
        EXPECT_FALSE(decoder.complete());
        qint64 total = first.size();
        while (!decoder.needsInput() && !decoder.failed())
            total += decoder.take(512 * 1024).size();
        EXPECT_FALSE(decoder.failed());
        EXPECT_TRUE(decoder.complete());
        EXPECT_EQ(total, blanks.size());
    }
}

} // namespace
