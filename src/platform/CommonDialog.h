#pragma once

#include "base/Service.h"
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

// The standard dialogs: files, colour, font, folder, text input, page setup and print.
// Every result is empty when the user cancels.
class CommonDialog
{
public:
    struct FileRequest
    {
        QString title;
        QString filter; // Qt filter text, e.g. "Map pages (*.wvm);;All files (*)"
        QString initialDir;
        QString fileName;
        // Saving: the extension given to a name typed without one, as "wvm".
        QString defaultSuffix;
        QWidget* parent = nullptr;
    };

    // Page setup with parts of the dialog greyed; margins shown in the given unit.
    struct PageSetupRequest
    {
        bool disableMargins = false;
        bool disableOrientation = false;
        bool disablePaper = false;
        bool disablePrinter = false;
        QPageLayout::Unit units = QPageLayout::Inch;
        QWidget* parent = nullptr;
    };
    // The print dialog: the Selection and page-range choices are offered only when asked for.
    struct PrintRequest
    {
        bool allowSelection = false;
        bool allowPageRange = false;
        QWidget* parent = nullptr;
        // The file offered for printing to a PDF file; empty: the dialog's own choice.
        QString pdfFile;
    };

    // The colour dialog with its 16 custom colours (red in the low byte), which it offers and
    // keeps as the user edits them.
    struct ColorRequest
    {
        QColor initial;
        std::array<std::uint32_t, 16>* customColors = nullptr;
        QWidget* parent = nullptr;
    };

    // "Name (*.a)|*.a|All (*.*)|*.*", as the program keeps its filters, in Qt's filter text:
    // "Name (*.a);;All (*.*)".
    static QString filterFromPipes(const QString& filter);

    virtual ~CommonDialog() = default;
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial, QWidget* parent) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& initialDir,
                                                QWidget* parent) = 0;
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText, QWidget* parent) = 0;
    virtual bool pageSetup(QPrinter& printer, QWidget* parent) = 0;
    virtual bool print(QPrinter& printer, QWidget* parent) = 0;
    // The dialogs edit the printer only when the user accepts.
    virtual bool pageSetupDialog(QPrinter& printer, const PageSetupRequest& request)
    {
        return pageSetup(printer, request.parent);
    }
    virtual bool printDialog(QPrinter& printer, const PrintRequest& request)
    {
        return print(printer, request.parent);
    }

    virtual std::optional<QColor> colorDialog(const ColorRequest& request)
    {
        return chooseColor(request.initial, request.parent);
    }

    static CommonDialog& get() { return Service<CommonDialog>::get(); }
    static std::unique_ptr<CommonDialog> createReal();
};
