/*
 * Gives tests a MapPageDocuments wired to real object, line and option stores, with a host that
 * writes down each call instead of acting on it. The static builders assemble page XML as strings.
 * openPage reads such a page and then sets the fields that make it look opened earlier and edited
 * since. A test takes a snapshot before and after a read and compares the two to see whether a
 * failed read left anything changed.
 */
#pragma once

#include "mainwin/GeneralOptions.h"
#include "mainwin/MapPageDocuments.h"

#include "base/ZlError.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Records what the documents ask of the window, one line per call.
class RecordingDocumentsHost : public MapPageDocumentsEvents
{
public:
    QStringList calls;
    // When set, ExportSVG throws after it has noted the call, so the failed attempt still shows in
    // calls.
    bool failExport = false;

    // A bool is written as a digit, so ClearDocument(true) is recorded as "ClearDocument 1".
    void ClearDocument(bool b) override { calls << QStringLiteral("ClearDocument %1").arg(b); }
    void UpdateCaption() override { calls << QStringLiteral("UpdateCaption"); }
    void PageRead(const QString& name, int n) override
    {
        calls << QStringLiteral("PageRead %1 %2").arg(name).arg(n);
    }
    void ShowAddress(const QString& a) override { calls << QStringLiteral("ShowAddress %1").arg(a); }
    void SetBrowserMode(bool b) override { calls << QStringLiteral("SetBrowserMode %1").arg(b); }
    void ExportSVG(const QString& f) override
    {
        calls << QStringLiteral("ExportSVG %1").arg(f);
        if (failExport)
            throw ZlError(75, QStringLiteral("Path/File access error"));
    }
    void EnableWebViewSVG() override { calls << QStringLiteral("EnableWebViewSVG"); }
    void PageRenamed(const QString& p, const QString& n) override
    {
        calls << QStringLiteral("PageRenamed %1 %2").arg(p, n);
    }
    void SaveAsHistory(const QString& p, const QString& c) override
    {
        calls << QStringLiteral("SaveAsHistory %1 %2").arg(p, c);
    }
};

// What a read must leave alone when it fails.
struct PageSnapshot
{
    std::vector<ObjectRecord> objects;
    std::vector<FlowLine> lines;
    MapPageGeneralData page, staging;
    bool objectsModified = false, linesModified = false;
    QString address, fileDate;
    // The defaulted comparison takes in every member, so a field added here is compared at once,
    // but says nothing until snapshot() fills it.
    bool operator==(const PageSnapshot&) const = default;
};

class DocumentsTest : public ::testing::Test
{
protected:
    Objects objects;
    Flow flow;
    GeneralOptions options;
    RecordingDocumentsHost host;
    // Members are built in the order they are declared. The stores and the host must stay above
    // docs, which is handed them in its initialiser.
    MapPageDocuments docs{objects, flow, options, &host};
    QTemporaryDir dir;

    void SetUp() override
    {
        objects.Init(30000, 18000);
        flow.Init(30000, 18000);
    }

    static QString decl() { return QStringLiteral("<?xml version='1.0' encoding=\"UTF-16\"?>"); }
    // A version 2.0 page with the given general children and root content.
    static QString page(const QString& general, const QString& body = {})
    {
        // Both arguments go in as raw XML. The version is not added here: a caller that wants one
        // puts the element in general, as openPage does.
        return decl() + QStringLiteral("<MapPage xmlns=\"urn:x\"><General>") + general +
               QStringLiteral("</General>") + body + QStringLiteral("</MapPage>");
    }
    static QString object(int id, int x, const QString& text = {})
    {
        // The text is put in last, so a "%1" inside it is not taken for a placeholder. It is not
        // escaped, so markup characters in it become part of the XML.
        return QStringLiteral("<Object><ID>%1</ID><Type>0</Type><X>%2</X><Y>10</Y><Width>95</Width>"
                              "<Height>42</Height><Text>%3</Text></Object>")
            .arg(id)
            .arg(x)
            .arg(text);
    }
    static QString line(int src, int dst)
    {
        return QStringLiteral("<Line><srcID>%1</srcID><dstID>%2</dstID></Line>").arg(src).arg(dst);
    }

    // An open page with two objects joined by a line, general data of its own and unsaved edits.
    void openPage()
    {
        docs.ReadMapPageXml(QStringLiteral("/old/page.wvm"),
                            page(QStringLiteral("<Version>2.0</Version><Description>Old page</Description>"
                                                "<GUID>{OLD}</GUID>"),
                                 object(0, 1) + object(1, 200) + line(0, 1)),
                            false);
        // These are set after the read, so they hold whatever the read itself did to them. The
        // message box and the call list are cleared last, which leaves a test with just the calls
        // it causes itself.
        docs.sCurrentDocument = QStringLiteral("/old/page.wvm");
        docs.sDocumentFileDate = QStringLiteral("2020-01-01T00:00:00.000");
        objects.modified = true;
        testDoubles().msgBox.reset();
        host.calls.clear();
    }

    PageSnapshot snapshot() const
    {
        PageSnapshot s;
        // Walks every slot whatever its state, so a change to a deleted record counts as a
        // difference too.
        for (int i = 0; i < objects.SlotCount(); ++i)
            s.objects.push_back(objects.Slot(i));
        for (int i = 0; i < flow.SlotCount(); ++i)
            s.lines.push_back(flow.Line(i));
        s.page = docs.PageGeneralData;
        s.staging = docs.StagingGeneralData;
        s.objectsModified = objects.modified;
        s.linesModified = flow.modified;
        s.address = docs.sCurrentDocument;
        s.fileDate = docs.sDocumentFileDate;
        return s;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    static QByteArray readAll(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened gives the same empty result as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeAll(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        // A failed assertion leaves this helper alone; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};
