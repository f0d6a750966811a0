#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>
#include <ostream>
#include <vector>

// The pens a PDF's pages stroke with, read from the page content: each line width ("w") with
// the dash array set beside it, in the page's device units.
namespace PdfPens {

struct Pen
{
    double width = 0;
    QList<double> dashes; // empty for a solid pen
    bool operator==(const Pen&) const = default;
};

inline void PrintTo(const Pen& pen, std::ostream* os)
{
    *os << pen.width << " [";
    for (const double d : pen.dashes)
        *os << ' ' << d;
    *os << " ]";
}

// The streams of the file, inflated where they are compressed.
inline QList<QByteArray> streams(const QByteArray& pdf)
{
    QList<QByteArray> out;
    for (qsizetype at = 0; (at = pdf.indexOf("stream\n", at)) >= 0;) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        const QByteArray data = pdf.mid(at, end - at);
        // qUncompress wants the size first; it grows its buffer when the guess is short.
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(data.size() * 8 + 1024), sized.data());
        const QByteArray inflated = qUncompress(sized + data);
        out << (inflated.isEmpty() ? data : inflated);
        at = end;
    }
    return out;
}

inline std::vector<Pen> pensOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression penRe(QStringLiteral("([0-9.]+) w[^\\n\\[]*\\[([^\\]]*)\\]"));
    std::vector<Pen> pens;
    for (const QByteArray& s : streams(f.readAll())) {
        const QString text = QString::fromLatin1(s);
        for (auto it = penRe.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            Pen pen{m.captured(1).toDouble(), {}};
            for (const QString& d : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                pen.dashes << d.toDouble();
            pens.push_back(pen);
        }
    }
    return pens;
}

} // namespace PdfPens
