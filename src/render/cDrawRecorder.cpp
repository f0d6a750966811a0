#include "cDraw.h"

#include <QTemporaryFile>

// The lines of the script (4) and applet parameter (5) targets.

QStringList cDraw::colorArgs(ColorValue c, bool leadingBlank)
{
    const QString pad = leadingBlank ? QStringLiteral(" ") : QString();
    return {pad + QString::number(GetRedByte(c)), pad + QString::number(GetGreenByte(c)),
            pad + QString::number(GetBlueByte(c))};
}

void cDraw::addScriptLine(const QString& call, const QStringList& args)
{
    m_scriptText += QStringLiteral("  d.") + call + QLatin1Char('(') + args.join(QLatin1Char(',')) +
                    QStringLiteral(");\r\n");
}

void cDraw::addParamLine(const QString& code, const QStringList& args)
{
    QString value = code;
    for (const QString& a : args)
        value += QLatin1Char('|') + a;
    // The value sits in an HTML attribute; markup characters of texts must not end it.
    value = value.toHtmlEscaped();
    const QString line =
        QStringLiteral("<param name=\"%1\" value=\"%2\" />\r\n").arg(m_paramCounter).arg(value);
    if (m_paramFile)
        m_paramFile->write(line.toUtf8());
    ++m_paramCounter;
}
