/*
 * Turns a pipe-separated filter into Qt's form, fills a CommonDialog request with it and reduces a
 * cancelled dialog to an empty text.
 */
#include "basFileDialogs.h"

#include "platform/CommonDialog.h"

#include <QDir>
#include <QStringList>

QString basFileDialogs::qtFilter(const QString& Filter)
{
    const QStringList parts = Filter.split(u'|');
    QStringList out;
    // Description and patterns come in pairs, so a last part without a partner is dropped.
    // "Pictures (*.bmp)|*.bmp;*.gif" becomes "Pictures (*.bmp *.gif)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description names its patterns itself; Qt takes them from the one parenthesis.
        const qsizetype open = description.lastIndexOf(u'(');
        // A description that starts with the parenthesis is kept whole, as cutting it at 0 would
        // leave no text.
        if (open > 0)
            description = description.left(open).trimmed();
        QStringList patterns;
        // As a Qt pattern "*.*" asks for a dot in the name; "*" also matches names without one.
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        out << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QString basFileDialogs::ShowFileDialog(QWidget* Owner, const QString& Title, const QString& Filter, int,
                                       const QString& FileName, const QString& InitDir, const QString&,
                                       int Mode)
{
    CommonDialog::FileRequest request;
    request.title = Title;
    request.filter = qtFilter(Filter);
    request.fileName = FileName;
    request.initialDir = InitDir.isEmpty() ? QDir::currentPath() : InitDir;
    request.parent = Owner;
    const auto chosen = (Mode == 2 || Mode == 3) ? CommonDialog::get().saveFile(request)
                                                 : CommonDialog::get().openFile(request);
    return chosen ? chosen->trimmed() : QString();
}
