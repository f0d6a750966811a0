#pragma once

#include <QByteArray>

#include <memory>

// The body of a web answer undone from the content coding its server names, for the codings this
// program reads itself: gzip (one member or several, one after another) and deflate (zlib-wrapped,
// or raw where the zlib header is not there, as browsers take it). The bytes are given as they come
// and taken out a bounded amount at a time, so a body that inflates without end is only ever
// inflated as far as it is taken.
//
// What follows the end of the coding is let go unread, as browsers do with the line break or the
// padding some servers add: after a whole gzip member, bytes that do not begin as a member does,
// and anything after the end of a deflate stream.
//
// What it holds stays small whatever the size of the pieces: the bytes given and not yet decoded,
// and one buffer of the largest take asked for that every take decodes into.
class ContentDecoder
{
public:
    enum class Coding {
        Identity, // nothing to undo
        Gzip,
        Deflate,
        Unreadable, // a coding not read here, or more than one on top of each other
    };
    // What servers are asked for: the codings read here, nothing else.
    static constexpr const char* kAcceptEncoding = "gzip, deflate";
    // The coding a Content-Encoding header names ("identity" and empty entries name nothing).
    static Coding codingOf(const QByteArray& contentEncoding);

    // Coding::Unreadable is not decoded: every body given fails.
    explicit ContentDecoder(Coding coding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // The next bytes of the body as they came, kept until they are taken.
    void give(const QByteArray& bytes);
    // At most maxBytes of the decoded body from what was given. After each call the decoder has
    // given out something, or it needs more bytes, or it failed.
    QByteArray take(qint64 maxBytes);
    // Everything given has been decoded and taken.
    bool needsInput() const;
    // The bytes are not in the coding: nothing more comes out.
    bool failed() const { return m_failed; }
    // What was given is a whole body: ended where its coding ends, with nothing left over but what
    // is let go after that end.
    bool complete() const;
    // The room of the buffers it keeps, in bytes.
    qint64 bytesHeld() const { return m_input.capacity() + m_scratch.capacity(); }

private:
    struct Inflater;
    QByteArray takeInflated(qint64 maxBytes);
    bool startInflating();
    // After a whole gzip member: the coding ends here unless what follows begins a member.
    void lookPastMember();
    // The coding has ended: what is left and what comes is let go.
    void endCoding();
    void fail();
    qsizetype pending() const { return m_input.size() - m_offset; }

    Coding m_coding;
    // What was given and is not yet decoded: the bytes from m_offset on.
    QByteArray m_input;
    qsizetype m_offset = 0;
    std::unique_ptr<Inflater> m_inflater;
    // Some of the body has been given at all.
    bool m_given = false;
    // Where every take decodes to before what it made is copied out: kept from take to take.
    QByteArray m_scratch;
    // Inside a gzip member or a deflate stream.
    bool m_inStream = false;
    // A whole gzip member or deflate stream has come.
    bool m_wholeOne = false;
    // The coding has ended: nothing more is decoded.
    bool m_ended = false;
    // The inflater may hold decoded bytes that did not fit into the last take.
    bool m_moreOut = false;
    bool m_failed = false;
};
