#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

class QClipboard;

// Moves one text between the program and the system clipboard under a format of its own name.
// The name becomes the MIME type "application/x-" + name in lower case ("zenLattice" ->
// "application/x-zenlattice"), so other running instances of the program find it. The text
// travels as UTF-8; an XML declaration at its start is made to say so.
class CClipboard
{
public:
    // Works on the application's clipboard; without one (no GUI) every operation reports that the
    // clipboard cannot be opened.
    CClipboard();
    explicit CClipboard(QClipboard* clipboard);

    // The number the format name was given by the last operation; 0 when the name could not be
    // registered. The same name always gives the same number, in every process.
    std::uint16_t MyFormat = 0;

    bool GetCBFormat(const QString& sFormat);
    QString GetCBData(const QString& sFormat);
    // Adds the text under the format; what else is on the clipboard stays.
    void SetCBData(const QString& sData, const QString& sFormat);
    // Replaces the whole clipboard by the text under the format, a plain text and a picture
    // (SVG and PNG; an empty one is left out).
    void SetCBDataWithPicture(const QString& sData, const QString& sFormat, const QString& plainText,
                              const QByteArray& svg, const QImage& picture);

    // Replaces the whole clipboard by the text under the format and an SVG picture that is drawn
    // only when a program asks for it, once.
    void SetCBDataWithLazyPicture(const QString& sData, const QString& sFormat,
                                  std::function<QByteArray()> svg);

    // The MIME type of a format name, or empty when the name cannot be one.
    static QString mimeTypeOf(const QString& sFormat);
    // The text with its XML declaration, if it has one, naming UTF-8.
    static QString withUtf8Declaration(const QString& text);

private:
    QString registerFormat(const QString& sFormat);
    QClipboard* openClipboard();

    QClipboard* m_clipboard;
};
