/*
 * Puts a text on the system clipboard under a private MIME type and reads it back, alone or beside
 * a plain text and a picture. Each operation first turns the format name into its MIME type, which
 * also sets MyFormat, then gets the clipboard, and stops if it lacks either one. Text is encoded
 * as UTF-8 on the way out and cut at the first NUL on the way in. Failures to register, open or
 * fetch are shown in a message box.
 */
#include "CClipboard.h"

#include "MsgBox.h"
#include "base/ProgramTexts.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace {

void showMessage(const QString& text)
{
    MsgBox::ask(text, MsgBox::Buttons::Ok, MsgBox::Icon::None, ProgramTexts::kProgram);
}

// Formats registered by name on the desktop get numbers from this range.
constexpr std::uint16_t kFirstRegisteredFormat = 0xC000;

// The remainder keeps the result between 0xC000 and 0xFFFF: a checksum of 0x5234 gives 0x1234 and
// so 0xD234. It can therefore not be 0, which registerFormat uses for a refused name. Two names
// may share a number; data is found by MIME type, not by number.
std::uint16_t formatNumber(const QString& mimeType)
{
    const QByteArray bytes = mimeType.toUtf8();
    const quint16 sum = qChecksum(QByteArrayView(bytes));
    return std::uint16_t(kFirstRegisteredFormat + sum % 0x4000);
}

QByteArray encoded(const QString& text)
{
    return CClipboard::withUtf8Declaration(text).toUtf8();
}

QString decoded(const QByteArray& bytes)
{
    // Text from elsewhere may carry a terminating NUL; the text ends at the first one.
    const qsizetype nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// The caller owns the copy, which is empty for a null source. Reading every format also makes a
// LazyPictureData source draw its picture at once.
QMimeData* copyOf(const QMimeData* source)
{
    auto* copy = new QMimeData;
    if (!source)
        return copy;
    for (const QString& format : source->formats()) {
        // Qt keeps this format as an image object rather than as bytes, so it has to travel
        // through the image calls.
        if (format == QLatin1String("application/x-qt-image"))
            copy->setImageData(source->imageData());
        else
            copy->setData(format, source->data(format));
    }
    return copy;
}

// Data whose picture is made on the first request for it.
class LazyPictureData : public QMimeData
{
public:
    explicit LazyPictureData(std::function<QByteArray()> svg) : m_svg(std::move(svg)) {}

    QStringList formats() const override
    {
        QStringList f = QMimeData::formats();
        // The picture is offered before it exists, so listing the formats does not cause it to be
        // drawn.
        if (m_svg || m_made)
            f << QStringLiteral("image/svg+xml");
        return f;
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != QLatin1String("image/svg+xml"))
            return QMimeData::retrieveData(mimeType, type);
        if (!m_made) {
            // The mark is set before the call, so a request made during the drawing gets an empty
            // picture instead of starting a second one. Clearing the function afterwards releases
            // what it captured.
            m_made = true;
            m_picture = m_svg ? m_svg() : QByteArray();
            m_svg = nullptr;
        }
        return m_picture;
    }

private:
    mutable std::function<QByteArray()> m_svg;
    mutable QByteArray m_picture;
    mutable bool m_made = false;
};

} // namespace

CClipboard::CClipboard() : CClipboard(QGuiApplication::clipboard()) {}

CClipboard::CClipboard(QClipboard* clipboard) : m_clipboard(clipboard) {}

QString CClipboard::mimeTypeOf(const QString& sFormat)
{
    // A MIME subtype is a token: letters, digits and a few marks, nothing else.
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+$"));
    // An empty name fails too, as the pattern needs at least one character.
    if (sFormat.size() > 100 || !token.match(sFormat).hasMatch())
        return {};
    return QStringLiteral("application/x-") + sFormat.toLower();
}

// Looks only at a declaration at the very start, after an optional byte order mark. An encoding of
// "UTF-16" becomes "UTF-8" in the same kind of quotes; with only version="1.0" the encoding is
// inserted right after it. Other text comes back unchanged.
QString CClipboard::withUtf8Declaration(const QString& text)
{
    static const QRegularExpression decl(QStringLiteral("^\\x{FEFF}?<\\?xml\\s[^>]*?\\?>"));
    const QRegularExpressionMatch m = decl.match(text);
    if (!m.hasMatch())
        return text;
    QString head = m.captured(0);
    static const QRegularExpression enc(QStringLiteral("(\\sencoding\\s*=\\s*)([\"'])[^\"']*\\2"));
    static const QRegularExpression version(QStringLiteral("<\\?xml\\s+version\\s*=\\s*([\"'])[^\"']*\\1"));
    if (head.contains(enc)) {
        head.replace(enc, QStringLiteral("\\1\\2UTF-8\\2"));
    } else {
        // The encoding follows the version; a declaration without a version is left alone.
        const QRegularExpressionMatch v = version.match(head);
        if (!v.hasMatch())
            return text;
        head.insert(v.capturedEnd(0), QStringLiteral(" encoding=\"UTF-8\""));
    }
    return head + text.mid(m.capturedLength(0));
}

QString CClipboard::registerFormat(const QString& sFormat)
{
    const QString mime = mimeTypeOf(sFormat);
    MyFormat = mime.isEmpty() ? 0 : formatNumber(mime);
    if (MyFormat == 0)
        showMessage(QStringLiteral("Could not register clipboard format."));
    return mime;
}

QClipboard* CClipboard::openClipboard()
{
    // The clipboard needs no opening here; without one there is nothing to wait for either.
    if (!m_clipboard)
        showMessage(QStringLiteral("Cannot open Clipboard. Another application may have it open"));
    return m_clipboard;
}

bool CClipboard::GetCBFormat(const QString& sFormat)
{
    const QString mime = registerFormat(sFormat);
    QClipboard* cb = openClipboard();
    if (!cb || mime.isEmpty())
        return false;
    // A missing format is an ordinary answer here and shows no message, unlike in GetCBData.
    const QMimeData* data = cb->mimeData();
    return data && data->hasFormat(mime);
}

QString CClipboard::GetCBData(const QString& sFormat)
{
    const QString mime = registerFormat(sFormat);
    QClipboard* cb = openClipboard();
    if (!cb)
        return {};
    const QMimeData* data = cb->mimeData();
    if (mime.isEmpty() || !data || !data->hasFormat(mime)) {
        showMessage(QStringLiteral("Could not get clipboard data"));
        return {};
    }
    // Read whole: a page fragment may be many megabytes.
    return decoded(data->data(mime));
}

void CClipboard::SetCBData(const QString& sData, const QString& sFormat)
{
    const QString mime = registerFormat(sFormat);
    QClipboard* cb = openClipboard();
    if (!cb || mime.isEmpty())
        return;
    // Setting the clipboard replaces all it holds, so what was there travels along.
    QMimeData* data = copyOf(cb->mimeData());
    data->setData(mime, encoded(sData));
    // The clipboard takes ownership of the data, so it must not be used or deleted afterwards.
    cb->setMimeData(data);
}

void CClipboard::SetCBDataWithPicture(const QString& sData, const QString& sFormat, const QString& plainText,
                                      const QByteArray& svg, const QImage& picture)
{
    const QString mime = registerFormat(sFormat);
    QClipboard* cb = openClipboard();
    if (!cb || mime.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setData(mime, encoded(sData));
    data->setText(plainText);
    if (!svg.isEmpty())
        data->setData(QStringLiteral("image/svg+xml"), svg);
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // If the picture cannot be written as PNG, that format is left out and the rest is still
        // set.
        if (picture.save(&buffer, "PNG"))
            data->setData(QStringLiteral("image/png"), png);
    }
    cb->setMimeData(data);
}

void CClipboard::SetCBDataWithLazyPicture(const QString& sData, const QString& sFormat,
                                          std::function<QByteArray()> svg)
{
    const QString mime = registerFormat(sFormat);
    QClipboard* cb = openClipboard();
    if (!cb || mime.isEmpty())
        return;
    // The function may run long after this call returns, on the first request for the picture, so
    // whatever it captures must stay valid until then.
    auto* data = new LazyPictureData(std::move(svg));
    data->setData(mime, encoded(sData));
    cb->setMimeData(data);
}
