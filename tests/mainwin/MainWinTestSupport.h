#pragma once

#include "mainwin/BrowserModeView.h"
#include "mainwin/DocumentsHook.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/frmMainWin.h"
#include "objects/Objects.h"
#include "support/TestDoubles.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A settings folder of the test's own for its scope: what one window writes there, the next reads.
class ScopedHome
{
public:
    ScopedHome() : m_previous(qgetenv("ZENLATTICE_HOME"))
    {
        qputenv("ZENLATTICE_HOME", m_dir.path().toUtf8());
    }
    ~ScopedHome() { qputenv("ZENLATTICE_HOME", m_previous); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// A home folder of the test's own for its scope: "~/" and the documents folder are found there.
class ScopedHomeFolder
{
public:
    explicit ScopedHomeFolder(const QString& home)
        : m_previous(qgetenv("HOME")), m_had(qEnvironmentVariableIsSet("HOME"))
    {
        qputenv("HOME", home.toUtf8());
    }
    ~ScopedHomeFolder()
    {
        if (m_had)
            qputenv("HOME", m_previous);
        else
            qunsetenv("HOME");
    }
    ScopedHomeFolder(const ScopedHomeFolder&) = delete;
    ScopedHomeFolder& operator=(const ScopedHomeFolder&) = delete;

private:
    QByteArray m_previous;
    bool m_had;
};

// An options document of a later run: no home page, not the first run, a normal window.
inline void writeLaterRunOptions()
{
    GeneralOptions o;
    o.ShowSplashScreen = false;
    o.WindowState = 0;
    o.WindowTwips = {0, 0, 700 * 15, 500 * 15};
    o.XMLSaveGeneralOptions();
}

// The hook of a window that keeps its settings, in the test's settings folder.
class RecordingHost : public DocumentsHook
{
};

// The printable area every test window sees: 8 x 10 inches.
inline std::optional<QSize> testPrintableArea()
{
    return QSize(8 * 1440, 10 * 1440);
}

inline std::unique_ptr<frmMainWin> makeWindow(DocumentsHook* host = nullptr, const QString& commandLine = {},
                                              ComponentProbes probes = {6, true, true})
{
    frmMainWin::Setup setup;
    setup.commandLine = commandLine;
    setup.probes = probes;
    setup.documents = host;
    setup.printableArea = [] { return testPrintableArea(); };
    return std::make_unique<frmMainWin>(setup);
}

// Makes an object straight in the window's store, with the attributes new objects of its kind get.
inline int addObject(frmMainWin& w, int type, ObjectPos pos, const QString& text = {})
{
    Objects& store = w.ObjectStorage();
    const int attributes = type == ObjectKind::Link ? store.LinkAttribute() : ObjectAttributeFlags::Shape;
    const int index = store.CreateObject(type, attributes, pos, false);
    if (!text.isEmpty())
        store.SetText(type, index, text);
    return index;
}

// The number of pages in a PDF file the window printed.
inline int pdfPages(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(f.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// A window that has started and is shown at 1024 x 700 pixels.
inline std::unique_ptr<frmMainWin> startedWindow(DocumentsHook* host = nullptr)
{
    auto w = makeWindow(host);
    w->Load();
    w->setWindowState(Qt::WindowNoState);
    w->resize(1024, 700);
    w->show();
    w->Layout();
    return w;
}
