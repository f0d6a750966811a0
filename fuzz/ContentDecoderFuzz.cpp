// A web answer's body as the program takes it: the input is the Content-Encoding header, a line
// break, then the body. A coding the program does not read is never decoded; any other body is
// decoded twice, in large pieces and in small ones, and both must agree: the same bytes, the same
// fault, the same end. No take gives more than was asked, and each gets on. What follows the end of
// a coding is let go: a whole gzip or deflate body with a line break and padding after it decodes
// as it did alone.
#include "files/ContentDecoder.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Well past what a few kilobytes inflate to, and short of what makes a run slow.
constexpr qint64 kMostDecoded = 4 * 1024 * 1024;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct Run
{
    QByteArray out;
    bool failed = false;
    bool complete = false;
    bool cut = false; // stopped at kMostDecoded
};

Run decode(ContentDecoder::Coding coding, const QByteArray& body, qsizetype piece, qint64 slice)
{
    ContentDecoder decoder(coding);
    Run run;
    qsizetype given = 0;
    while (!decoder.failed()) {
        if (run.out.size() >= kMostDecoded) {
            run.cut = true;
            break;
        }
        if (decoder.needsInput()) {
            if (given == body.size())
                break;
            const QByteArray next = body.mid(given, piece);
            given += next.size();
            decoder.give(next);
            continue;
        }
        const QByteArray taken = decoder.take(slice);
        if (taken.size() > slice)
            fail("a take gave more than was asked");
        if (taken.isEmpty() && !decoder.needsInput() && !decoder.failed())
            fail("a take did nothing");
        run.out += taken;
    }
    run.failed = decoder.failed();
    run.complete = decoder.complete();
    if (run.complete && (run.failed || !decoder.needsInput()))
        fail("complete with a fault or with bytes left");
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = input.indexOf('\n');
    const QByteArray header = cut < 0 ? input : input.left(cut);
    const QByteArray body = cut < 0 ? QByteArray() : input.mid(cut + 1);
    const ContentDecoder::Coding coding = ContentDecoder::codingOf(header);
    if (coding == ContentDecoder::Coding::Unreadable) {
        // Refused unread: whatever the body is, nothing decodes it.
        ContentDecoder refused(coding);
        refused.give(body);
        if (!body.isEmpty() && (!refused.failed() || !refused.take(1024).isEmpty()))
            fail("a coding not read here decoded a body");
        return 0;
    }
    const Run whole = decode(coding, body, 64 * 1024, 512 * 1024);
    const Run small = decode(coding, body, 251, 997);
    const qsizetype common = std::min(whole.out.size(), small.out.size());
    if (whole.out.left(common) != small.out.left(common))
        fail("the pieces changed what was decoded");
    if (whole.cut || small.cut)
        return 0;
    if (whole.failed != small.failed || whole.complete != small.complete)
        fail("the pieces changed how the body ended");
    // A take that fails gives nothing of what it inflated, so only sound runs end with the same bytes.
    if (!whole.failed && whole.out != small.out)
        fail("the pieces changed what was decoded");
    if (coding != ContentDecoder::Coding::Identity && !body.isEmpty() && whole.complete) {
        const Run padded = decode(coding, body + QByteArray("\r\n\0\0\0\0", 6), 251, 997);
        if (!padded.cut && (!padded.complete || padded.out != whole.out))
            fail("what followed the end of the coding changed the body");
    }
    return 0;
}
