#pragma once

#include "platform/MsgBox.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

// Every address the desktop is asked to open behind the program's back, as a label opens its own
// links: caught here, never handed to a real browser or file manager.
class DesktopOpens : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
    DesktopOpens()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~DesktopOpens() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    DesktopOpens(const DesktopOpens&) = delete;
    DesktopOpens& operator=(const DesktopOpens&) = delete;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }

private:
    static constexpr const char* kSchemes[] = {"file", "http", "https", "mailto", "ftp"};
};

// The program's real message box for a request, shown without a modal loop and closed at the end
// of the scope whatever happened.
class ShownRealBox
{
public:
    explicit ShownRealBox(const MsgBox::Request& request) : m_box(MsgBox::createRealBox(request))
    {
        m_box->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_box.get()));
    }
    ~ShownRealBox() { m_box->close(); }
    ShownRealBox(const ShownRealBox&) = delete;
    ShownRealBox& operator=(const ShownRealBox&) = delete;

    QMessageBox& box() { return *m_box; }
    QLabel* label() { return m_box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }
    // The read-only box a long text sits in; null while the label holds it.
    QPlainTextEdit* whole() { return m_box->findChild<QPlainTextEdit*>(QStringLiteral("msgBoxWholeText")); }
    // The text as the box shows it, in its label, or in the read-only box as a user copies it from
    // there (all of it selected and copied), the box's own line breaks read as they show.
    QString shownText()
    {
        QPlainTextEdit* w = whole();
        if (!w)
            return label() ? label()->text() : QString();
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        const QString copied = clipboard->text();
        clipboard->clear();
        return copied;
    }
    // A click all over the shown text, as a user clicks what looks like a link.
    void clickText()
    {
        QWidget* shown = whole() ? static_cast<QWidget*>(whole()->viewport()) : label();
        if (!shown || !shown->isVisible())
            return;
        for (int y = 2; y < shown->height(); y += 6)
            for (int x = 2; x < shown->width(); x += 40)
                QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(x, y));
    }

private:
    std::unique_ptr<QMessageBox> m_box;
};
