// zenlattice-toolbar-designer FILE
//
// Edits a stored toolbar: shows it in its own window beside the property pages "General" and
// "Buttons"; OK applies the pages and writes the file back, Cancel leaves the file as it was.
// A FILE that does not exist yet starts as a new toolbar; one that is no regular file (a pipe, a
// device, a folder) or is too large is refused with a message, as pages are.

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "platform/MsgBox.h"
#include "toolbar/ToolbarPropertyBag.h"
#include "toolbar/ToolbarPropertySheet.h"
#include "toolbar/ppgTBButtons.h"
#include "toolbar/ppgTBGeneral.h"
#include "toolbar/qvtToolbar.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <cstdio>

namespace {

constexpr int kTwipsPerPixel = int(GeneralFunctions::kDocumentTwipsPerPixel);

void fail(const QString& text)
{
    MsgBox::ask(text, MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                QStringLiteral("zenLattice Toolbar Designer"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zenLattice Toolbar Designer"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zenlattice-toolbar-designer FILE\n");
        return 2;
    }
    const QString path = args.at(1);

    ToolbarPropertyBag stored;
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        try {
            stored = ToolbarPropertyBag::loadFile(path);
        } catch (const ZlError& e) {
            fail(e.description);
            return 1;
        }
    }

    QWidget window;
    window.setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - zenLattice Toolbar Designer"));
    auto* tb = new qvtToolbar(&window);
    tb->setDesignMode(true);
    const QRect placement = stored.placement.value_or(QRect(0, 0, 300 * kTwipsPerPixel, 32 * kTwipsPerPixel));
    const QSize size(std::max(1, placement.width() / kTwipsPerPixel),
                     std::max(1, placement.height() / kTwipsPerPixel));
    tb->setGeometry(QRect(QPoint(8, 8), size));
    try {
        if (exists)
            tb->ReadProperties(stored);
        else
            tb->InitProperties();
    } catch (const ZlError& e) {
        fail(e.description);
        return 1;
    }
    auto* note = new QLabel(QStringLiteral("OK writes the toolbar to %1.").arg(path), &window);
    note->move(8, size.height() + 16);
    note->adjustSize();
    window.resize(std::max(size.width(), note->width()) + 16, size.height() + note->height() + 24);
    window.show();

    ToolbarPropertySheet sheet(&window);
    sheet.addPage(new ppgTBGeneral);
    sheet.addPage(new ppgTBButtons);
    sheet.setSelectedControls({tb});
    QObject::connect(&sheet, &QDialog::accepted, &app, [&] {
        ToolbarPropertyBag out;
        out.placement =
            QRect(placement.topLeft(), QSize(tb->width() * kTwipsPerPixel, tb->height() * kTwipsPerPixel));
        tb->WriteProperties(out);
        QString error;
        if (!out.saveFile(path, &error))
            fail(QStringLiteral("The toolbar could not be written to ") + path + QStringLiteral(": ") +
                 error);
        app.quit();
    });
    QObject::connect(&sheet, &QDialog::rejected, &app, &QApplication::quit);
    sheet.move(window.geometry().right() + 16, window.y());
    sheet.show();
    return app.exec();
}
