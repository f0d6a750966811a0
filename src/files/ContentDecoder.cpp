#include "ContentDecoder.h"

#include <QByteArrayList>

#include <zlib.h>

#include <algorithm>

namespace {

// zlib counts in unsigned int: no call is given more than this at once.
constexpr qint64 kMostPerCall = qint64(1) << 30;

// The first two bytes of a zlib stream: deflate with a window zlib can take, a check that adds up,
// no preset dictionary (a server cannot have agreed one with us).
bool isZlibHeader(unsigned char cmf, unsigned char flg)
{
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((unsigned(cmf) << 8) | flg) % 31 == 0 && !(flg & 0x20);
}

} // namespace

struct ContentDecoder::Inflater
{
    z_stream stream{};
    explicit Inflater(int windowBits) : ok(inflateInit2(&stream, windowBits) == Z_OK) {}
    ~Inflater()
    {
        if (ok)
            inflateEnd(&stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    const bool ok;
};

ContentDecoder::Coding ContentDecoder::codingOf(const QByteArray& contentEncoding)
{
    Coding coding = Coding::Identity;
    for (const QByteArray& entry : contentEncoding.split(',')) {
        const QByteArray name = entry.trimmed().toLower();
        if (name.isEmpty() || name == "identity")
            continue;
        // A second coding on top of one: a stack the program does not undo.
        if (coding != Coding::Identity)
            return Coding::Unreadable;
        if (name == "gzip" || name == "x-gzip")
            coding = Coding::Gzip;
        else if (name == "deflate")
            coding = Coding::Deflate;
        else
            return Coding::Unreadable;
    }
    return coding;
}

ContentDecoder::ContentDecoder(Coding coding) : m_coding(coding) {}

ContentDecoder::~ContentDecoder() = default;

void ContentDecoder::give(const QByteArray& bytes)
{
    if (bytes.isEmpty() || m_failed)
        return;
    m_given = true;
    if (m_coding == Coding::Unreadable) {
        fail();
        return;
    }
    // After the end of the coding, bytes are let go as they come.
    if (m_ended)
        return;
    if (pending() == 0) {
        // Nothing is left over: the bytes are kept as they were given, uncopied.
        m_input = bytes;
    } else {
        m_input.remove(0, m_offset);
        m_input += bytes;
    }
    m_offset = 0;
    if (m_coding == Coding::Gzip && !m_inStream && m_wholeOne)
        lookPastMember();
}

bool ContentDecoder::needsInput() const
{
    if (m_failed)
        return false;
    if (m_ended || (pending() == 0 && !m_moreOut))
        return true;
    if (m_inStream || pending() >= 2)
        return false;
    // Deflate is read as zlib or raw from its first two bytes, and a gzip member that follows
    // another is known by its first two.
    return (m_coding == Coding::Deflate && !m_inflater) || (m_coding == Coding::Gzip && m_wholeOne);
}

bool ContentDecoder::complete() const
{
    if (m_failed)
        return false;
    if (m_ended)
        return true;
    switch (m_coding) {
    case Coding::Identity:
        return pending() == 0;
    case Coding::Gzip:
        // One byte after a whole member begins nothing that could be whole.
        return !m_inStream && (pending() == 0 || (m_wholeOne && pending() == 1));
    case Coding::Deflate:
    case Coding::Unreadable:
        return !m_given;
    }
    return false;
}

QByteArray ContentDecoder::take(qint64 maxBytes)
{
    if (m_failed || maxBytes <= 0 || needsInput())
        return {};
    QByteArray out;
    if (m_coding == Coding::Identity) {
        out = m_input.mid(m_offset, qsizetype(std::min(maxBytes, kMostPerCall)));
        m_offset += out.size();
    } else {
        out = takeInflated(maxBytes);
    }
    // What has been decoded is not held on to.
    if (pending() == 0) {
        m_input = QByteArray();
        m_offset = 0;
    }
    return out;
}

bool ContentDecoder::startInflating()
{
    if (m_coding == Coding::Gzip) {
        // Each member of a gzip body is a stream of its own.
        if (!m_inflater)
            m_inflater = std::make_unique<Inflater>(MAX_WBITS + 16);
        else if (inflateReset(&m_inflater->stream) != Z_OK)
            return false;
    } else {
        const auto* p = reinterpret_cast<const unsigned char*>(m_input.constData()) + m_offset;
        m_inflater = std::make_unique<Inflater>(isZlibHeader(p[0], p[1]) ? MAX_WBITS : -MAX_WBITS);
    }
    m_inStream = true;
    return m_inflater->ok;
}

QByteArray ContentDecoder::takeInflated(qint64 maxBytes)
{
    maxBytes = std::min(maxBytes, kMostPerCall);
    // Every take decodes into the one buffer and gives out a copy of what it made, so a take that
    // makes little holds little, however much was asked for.
    if (m_scratch.size() < maxBytes)
        m_scratch = QByteArray(qsizetype(maxBytes), Qt::Uninitialized);
    qint64 produced = 0;
    while (produced < maxBytes && !m_ended) {
        const bool haveInput = pending() > 0;
        if (!haveInput && !m_moreOut)
            break;
        if (!m_inStream) {
            // A member that follows another is known by its first two bytes.
            if (m_coding == Coding::Gzip && m_wholeOne && pending() < 2)
                break;
            if (!startInflating()) {
                fail();
                break;
            }
        }
        z_stream& z = m_inflater->stream;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_input.constData())) + m_offset;
        z.avail_in = uInt(std::min(qint64(pending()), kMostPerCall));
        z.next_out = reinterpret_cast<Bytef*>(m_scratch.data()) + produced;
        z.avail_out = uInt(maxBytes - produced);
        const uInt inBefore = z.avail_in;
        const uInt outBefore = z.avail_out;
        const int result = inflate(&z, Z_NO_FLUSH);
        const uInt consumed = inBefore - z.avail_in;
        const uInt made = outBefore - z.avail_out;
        m_offset += consumed;
        produced += made;
        // Where the output was full, zlib may hold more from bytes it has already read.
        m_moreOut = z.avail_out == 0;
        if (result == Z_STREAM_END) {
            m_inStream = false;
            m_moreOut = false;
            m_wholeOne = true;
            // A deflate body is one stream; a gzip body may hold another member.
            if (m_coding == Coding::Deflate)
                endCoding();
            else
                lookPastMember();
            continue;
        }
        // Asked for what it held, it had no more.
        if (result == Z_BUF_ERROR && !haveInput) {
            m_moreOut = false;
            break;
        }
        // With bytes to read and room to write, zlib always gets on; anything else is a fault.
        if (result != Z_OK || (consumed == 0 && made == 0)) {
            fail();
            break;
        }
    }
    if (m_failed)
        return {};
    QByteArray out(m_scratch.constData(), qsizetype(produced));
    if (m_ended)
        m_scratch = QByteArray();
    return out;
}

void ContentDecoder::lookPastMember()
{
    const auto* p = reinterpret_cast<const unsigned char*>(m_input.constData()) + m_offset;
    const qsizetype n = pending();
    // Every gzip member begins with these two bytes (as zlib's own gzip reader takes it).
    if ((n >= 1 && p[0] != 0x1f) || (n >= 2 && p[1] != 0x8b))
        endCoding();
}

void ContentDecoder::endCoding()
{
    m_ended = true;
    m_inStream = false;
    m_moreOut = false;
    m_inflater.reset();
    m_input = QByteArray();
    m_offset = 0;
}

void ContentDecoder::fail()
{
    m_failed = true;
    m_moreOut = false;
    m_inflater.reset();
    m_input = QByteArray();
    m_offset = 0;
    m_scratch = QByteArray();
}
