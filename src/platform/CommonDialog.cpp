/*
 * Puts the program's standard dialogs on top of Qt's. Callers hold a CommonDialog from createReal,
 * and each QtCommonDialog method runs one modal dialog, turning a cancel into an empty optional or
 * false. Where Qt offers no setting, the page setup, print and input dialogs are adjusted through
 * their child widgets, after construction and before exec. A widget that is looked up by name and
 * not found is skipped, so the dialog still opens, without that adjustment.
 */
#include "CommonDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {

// The page setup dialog has no switches for its parts; its child widgets carry stable names.
void disableChildren(QWidget* dialog, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (QWidget* w = dialog->findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(false);
}

QString startPath(const CommonDialog::FileRequest& r)
{
    if (r.fileName.isEmpty())
        return r.initialDir;
    if (r.initialDir.isEmpty())
        return r.fileName;
    // filePath leaves an absolute name alone: "/home/a" with "b.txt" gives "/home/a/b.txt", but
    // with "/tmp/b.txt" it gives "/tmp/b.txt".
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
        if (r.defaultSuffix.isEmpty()) {
            const QString f = QFileDialog::getSaveFileName(r.parent, r.title, startPath(r), r.filter);
            return f.isEmpty() ? std::nullopt : std::optional(f);
        }
        // The static call has no default suffix; the dialog also asks before overwriting the
        // completed name.
        QFileDialog dlg(r.parent, r.title, startPath(r), r.filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(r.defaultSuffix);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        const QString f = dlg.selectedFiles().constFirst();
        return f.isEmpty() ? std::nullopt : std::optional(f);
    }
    std::optional<QColor> chooseColor(const QColor& initial, QWidget* parent) override
    {
        // Qt reports a cancel as an invalid colour.
        const QColor c = QColorDialog::getColor(initial, parent);
        return c.isValid() ? std::optional(c) : std::nullopt;
    }
    std::optional<QColor> colorDialog(const ColorRequest& r) override
    {
        // Qt keeps the custom colours for the whole application, so the caller's 16 are put in
        // before the dialog opens.
        if (r.customColors)
            for (int i = 0; i < 16; ++i) {
                // Red sits in the lowest byte: 0x00FF8000 is red 0, green 128, blue 255. The loop
                // after the dialog packs the bytes in the same order.
                const std::uint32_t c = (*r.customColors)[static_cast<size_t>(i)];
                QColorDialog::setCustomColor(i, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        const QColor c = QColorDialog::getColor(r.initial, r.parent);
        // The custom colours are copied back before the result is looked at, so changes to them
        // reach the caller even when the dialog is cancelled.
        if (r.customColors)
            for (int i = 0; i < 16; ++i) {
                const QColor k = QColorDialog::customColor(i);
                (*r.customColors)[static_cast<size_t>(i)] =
                    static_cast<std::uint32_t>(k.red() | (k.green() << 8) | (k.blue() << 16));
            }
        return c.isValid() ? std::optional(c) : std::nullopt;
    }
    std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) override
    {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        // On a cancel getFont returns the initial font, so only ok tells that apart from choosing
        // the same font again.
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
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        // The prompt is text, never markup.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // An empty text that was confirmed comes back as an empty string, not as the empty
        // optional of a cancel.
        return dialog.textValue();
    }
    bool pageSetup(QPrinter& printer, QWidget* parent) override
    {
        QPageSetupDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }
    bool print(QPrinter& printer, QWidget* parent) override
    {
        QPrintDialog dlg(&printer, parent);
        // Accepting only stores the user's choices in the printer; the printing itself is left to
        // the caller.
        return dlg.exec() == QDialog::Accepted;
    }
    bool pageSetupDialog(QPrinter& printer, const PageSetupRequest& r) override
    {
        QPageSetupDialog dlg(&printer, r.parent);
        if (auto* units = dlg.findChild<QComboBox*>(QStringLiteral("unitCombo"))) {
            const int i = units->findData(QVariant::fromValue(r.units));
            // findData gives -1 for a unit the box does not list; setting that index would leave
            // the box blank, so the dialog's own unit stays.
            if (i >= 0)
                units->setCurrentIndex(i);
        }
        // Disabled fields still show the printer's values, but the user cannot change them.
        if (r.disableMargins)
            disableChildren(&dlg, {"topMargin", "bottomMargin", "leftMargin", "rightMargin"});
        if (r.disableOrientation)
            disableChildren(&dlg, {"portrait", "landscape", "reverseLandscape", "reversePortrait"});
        if (r.disablePaper)
            disableChildren(&dlg, {"pageSizeCombo", "pageWidth", "pageHeight", "paperSource"});
        // The printer is chosen in the print dialog here; the page setup has no printer choice.
        return dlg.exec() == QDialog::Accepted;
    }
    bool printDialog(QPrinter& printer, const PrintRequest& r) override
    {
        QPrintDialog dlg(&printer, r.parent);
        // Both options are set either way, so a false in the request also switches off what the
        // dialog might offer by itself.
        dlg.setOption(QAbstractPrintDialog::PrintSelection, r.allowSelection);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, r.allowPageRange);
        // The dialog would offer "print.pdf" in the working folder; its file box has a stable name.
        if (!r.pdfFile.isEmpty())
            if (auto* file = dlg.findChild<QLineEdit*>(QStringLiteral("filename")))
                file->setText(r.pdfFile);
        return dlg.exec() == QDialog::Accepted;
    }
};

} // namespace

// Turns a list of alternating descriptions and patterns into Qt's filter form by keeping the
// descriptions: "Text (*.txt)|*.txt|All (*)|*" becomes "Text (*.txt);;All (*)". Qt takes the
// patterns from the brackets, so a description has to repeat its pattern there.
QString CommonDialog::filterFromPipes(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList names;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        names << parts[i];
    return names.join(QStringLiteral(";;"));
}

std::unique_ptr<CommonDialog> CommonDialog::createReal()
{
    return std::make_unique<QtCommonDialog>();
}
