#include "CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {

QString startPath(const CommonDialog::FileRequest& r)
{
    if (r.fileName.isEmpty())
        return r.initialDir;
    if (r.initialDir.isEmpty())
        return r.fileName;
    return QDir(r.initialDir).filePath(r.fileName);
}

class QtCommonDialog : public CommonDialog
{
public:
    std::optional<QString> openFile(const FileRequest& r) override
    {
        const QString f = QFileDialog::getOpenFileName(r.parent, r.title, startPath(r), r.filter);
        return f.isEmpty() ? std::nullopt : std::optional(f);
    }
    std::optional<QString> saveFile(const FileRequest& r) override
    {
        const QString f = QFileDialog::getSaveFileName(r.parent, r.title, startPath(r), r.filter);
        return f.isEmpty() ? std::nullopt : std::optional(f);
    }
    std::optional<QColor> chooseColor(const QColor& initial, QWidget* parent) override
    {
        const QColor c = QColorDialog::getColor(initial, parent);
        return c.isValid() ? std::optional(c) : std::nullopt;
    }
    std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) override
    {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        return ok ? std::optional(f) : std::nullopt;
    }
    std::optional<QString> chooseFolder(const QString& title, const QString& initialDir,
                                        QWidget* parent) override
    {
        const QString d = QFileDialog::getExistingDirectory(parent, title, initialDir);
        return d.isEmpty() ? std::nullopt : std::optional(d);
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                    QWidget* parent) override
    {
        bool ok = false;
        const QString t = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? std::optional(t) : std::nullopt;
    }
    bool pageSetup(QPrinter& printer, QWidget* parent) override
    {
        QPageSetupDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }
    bool print(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }
};

} // namespace

std::unique_ptr<CommonDialog> CommonDialog::createReal()
{
    return std::make_unique<QtCommonDialog>();
}
