// A page of 10,000 objects and 5,000 lines made through the stores: read from its file into the
// filled stores, and written back to a file, each next to bare pugixml doing the same work on the
// same bytes in the same run: reading fills plain stores of the same records (lines placed between
// their objects, their texts measured); writing builds the document of the same records and saves
// it through QSaveFile, synced and renamed as a page is.
#include "BarePage.h"
#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "lines/Flow.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/MapPageReader.h"
#include "objects/Objects.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Whitespace-only text between tags is kept as nodes, which pugixml drops by default; comments,
// declarations and the doctype are kept as well, so the bare parse builds the full tree.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

using Page = PageStores;

// Owns the temporary folder, which goes with its QTemporaryDir: the page file, and the output
// files the write runs place beside it, exist only while this object lives.
struct Fixture
{
    QTemporaryDir dir;
    QString file;
    QByteArray bytes;
};

// Built on the first call and kept until the program ends. It is not a plain global because making
// a page needs the application object, which main creates first. The readers fetch it before their
// timed loops, so building the page is not counted.
const Fixture& fixture()
{
    static const std::unique_ptr<Fixture> f = [] {
        auto out = std::make_unique<Fixture>();
        Page p;
        const int kinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                             ObjectKind::Text, ObjectKind::Link};
        std::vector<ObjectRef> made;
        for (int i = 0; i < 10000; ++i) {
            const int kind = kinds[i % 5];
            // Set before CreateObject, which takes no style of its own. Styles run 1, 2, 3 while
            // kinds repeat every five, so a pairing of the two returns only after 15 objects.
            p.objects.setObjectBorderStyle(1 + i % 3);
            // A grid of 100 columns by 100 rows: object 250 falls in column 50, row 2, at 15000,
            // 360.
            const int index =
                p.objects.CreateObject(kind, 1, {(i % 100) * 300, (i / 100) * 180, 1425, 630}, true);
            // The number makes each text different, and the line break inside gives every object a
            // text of two lines.
            p.objects.SetText(kind, index, QStringLiteral("Object number %1\r\nsecond line").arg(i));
            // Every fifth object is a link, 2,000 in all; the first is object 4, with "folder 4"
            // in its path.
            if (kind == ObjectKind::Link)
                p.objects.SetLink(kind, index, QStringLiteral("..\\documents\\folder %1\\report.wvm").arg(i));
            // Fetched once the text and link are set. One reference is added per object in order,
            // so made[i] belongs to object i, which the line loop below relies on.
            ObjectRef r;
            p.objects.GetObjectData(index, r);
            made.push_back(r);
        }
        for (int i = 0; i < 5000; ++i) {
            // Line i joins objects 2i and 2i + 1, the last one 9998 and 9999, so each of the
            // 10,000 objects is the end of exactly one line.
            const int id = p.flow.DrawLine(0, made[static_cast<size_t>(2 * i)],
                                           made[static_cast<size_t>(2 * i + 1)], false, true);
            // A quarter of the lines, 1,250, carry a text.
            if (i % 4 == 0)
                p.flow.SetLineText(id, QStringLiteral("line %1").arg(i));
        }
        p.docs.PageGeneralData.Description = QStringLiteral("A large page");
        out->file = out->dir.filePath(QStringLiteral("large.wvm"));
        // The page is saved by the program's own writer, so both sides read a file in the format
        // it really produces.
        p.docs.WriteMapPageXml(out->file, false, false, nullptr, true);
        QFile in(out->file);
        in.open(QIODevice::ReadOnly);
        out->bytes = in.readAll();
        return out;
    }();
    return *f;
}

void ReadPage(benchmark::State& state)
{
    const Fixture& f = fixture();
    // One page serves all rounds: from the second on, each read also has to replace the page read
    // before. The counters after the loop show the last state, so objects left over from earlier
    // rounds would show up as a higher count.
    Page p;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.docs.ReadMapPageXml(f.file, QString(), false));
    }
    state.counters["objects"] = p.objects.GetNumberOfObjects();
    state.counters["lines"] = p.flow.GetNumberOfLines();
    state.counters["bytes"] = static_cast<double>(f.bytes.size());
}

// The page read into plain stores with bare pugixml; the stores read before are let go first, as
// the documents let the page before go.
void readBare(const Fixture& f, BarePage::Stores& stores)
{
    stores = {};
    pugi::xml_document doc;
    doc.load_file(f.file.toLocal8Bit().constData(), kParseOptions, pugi::encoding_auto);
    BarePage::read(doc.document_element(), stores, true);
}

void ReadPugi(benchmark::State& state)
{
    const Fixture& f = fixture();
    // Kept outside the loop so that letting go of the previous records is timed, as it is in
    // ReadPage.
    BarePage::Stores stores;
    for (auto _ : state) {
        readBare(f, stores);
        benchmark::DoNotOptimize(stores.lines.data());
    }
}

// The parts of ReadPage, to see where its time goes.
void LoadWrapperOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        // Made anew each round, so freeing the tree is timed along with parsing it.
        XmlDocument doc;
        benchmark::DoNotOptimize(doc.loadFile(f.file));
    }
}

void StageOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    Page p;
    XmlDocument doc;
    doc.loadFile(f.file);
    for (auto _ : state) {
        StagedMapPage staged = MapPageReader::stage(doc, p.objects, p.flow);
        benchmark::DoNotOptimize(staged.objects.data());
    }
}

// What StageOnly does besides the element readers: the root's children searched for the general
// section.
void SectionsOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    XmlDocument doc;
    doc.loadFile(f.file);
    for (auto _ : state)
        benchmark::DoNotOptimize(MapPageReader::FindMapPageSections(doc));
}

// The two halves of StageOnly that the stores' element readers do.
void ObjectElementsOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    Page p;
    XmlDocument doc;
    doc.loadFile(f.file);
    for (auto _ : state) {
        // A fresh vector each round: records don't pile up, and its growth from empty is part of
        // the time.
        std::vector<ObjectRecord> records;
        p.objects.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
        benchmark::DoNotOptimize(records.data());
    }
}

void LineElementsOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    Page p;
    XmlDocument doc;
    doc.loadFile(f.file);
    for (auto _ : state) {
        std::vector<FlowLine> records;
        p.flow.ParseXMLLinesToStructure(doc, doc.documentElement(), records);
        benchmark::DoNotOptimize(records.data());
    }
}

void FillObjectsOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    Page p;
    XmlDocument doc;
    doc.loadFile(f.file);
    // Staged once, outside the loop; only emptying the store and pasting the records into it are
    // timed.
    const StagedMapPage staged = MapPageReader::stage(doc, p.objects, p.flow);
    for (auto _ : state) {
        // Without this each round would add another 10,000 objects to those already there.
        p.objects.Reset();
        std::vector<ObjectRef> made;
        p.objects.PasteData(staged.objects, made, 0, 0);
        benchmark::DoNotOptimize(made.data());
    }
}

void FillLinesOnly(benchmark::State& state)
{
    const Fixture& f = fixture();
    Page p;
    p.docs.ReadMapPageXml(f.file, QString(), false);
    std::vector<FlowLine> lines;
    // Copied out before the loop because Reset empties the store they come from; the last slot is
    // left out. The page was read whole, so the objects stay in their store while the lines are
    // dropped and pasted.
    for (int i = 0; i < p.flow.SlotCount() - 1; ++i)
        lines.push_back(p.flow.Line(i));
    for (auto _ : state) {
        p.flow.Reset();
        p.flow.PasteData(lines, {}, {});
    }
}

void WritePage(benchmark::State& state)
{
    const Fixture& f = fixture();
    Page p;
    p.docs.ReadMapPageXml(f.file, QString(), false);
    // A name of its own beside the fixture's file, so the input the other runs read stays
    // unchanged.
    const QString out = f.file + QStringLiteral(".out.wvm");
    for (auto _ : state)
        benchmark::DoNotOptimize(p.docs.WriteMapPageXml(out, false, false, nullptr, true));
}

const BarePage::Stores& bareStores()
{
    // Read once from the fixture's file and then shared, so later writes start from records
    // already in memory.
    static const BarePage::Stores s = [] {
        BarePage::Stores out;
        readBare(fixture(), out);
        return out;
    }();
    return s;
}

bool writeBare(const QString& path)
{
    // The tree is built from the records on every call, so its making is timed together with the
    // save.
    pugi::xml_document doc;
    BarePage::build(doc, bareStores().objects, bareStores().lines);
    return BarePage::save(doc, path);
}

void WritePugi(benchmark::State& state)
{
    const QString out = fixture().file + QStringLiteral(".pugi.wvm");
    for (auto _ : state)
        benchmark::DoNotOptimize(writeBare(out));
}

BENCHMARK(ReadPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPugi)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWrapperOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(StageOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SectionsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectElementsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LineElementsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(FillObjectsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(FillLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePage)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePugi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv); // the lines control is a widget
    benchmark::RunSpecifiedBenchmarks();

    const Fixture& f = fixture();
    Page read;
    BarePage::Stores stores;
    const Comparison readRatio = compare([&] { read.docs.ReadMapPageXml(f.file, QString(), false); },
                                         [&] { readBare(f, stores); }, 15);
    // A page separate from the one read above, filled before the timing starts, so the comparison
    // covers writing alone.
    Page written;
    written.docs.ReadMapPageXml(f.file, QString(), false);
    const QString ours = f.file + QStringLiteral(".out.wvm");
    const QString bare = f.file + QStringLiteral(".pugi.wvm");
    const Comparison writeRatio =
        compare([&] { written.docs.WriteMapPageXml(ours, false, false, nullptr, true); },
                [&] { writeBare(bare); }, 15);

    // The counts from both sides stand next to each other to show that they held the same page.
    std::printf("\npage: %d objects, %d lines, %lld bytes; read back bare: %zu objects, %zu lines\n",
                read.objects.GetNumberOfObjects(), read.flow.GetNumberOfLines(),
                static_cast<long long>(f.bytes.size()), stores.objects.size(), stores.lines.size());
    std::printf("written: %lld bytes, bare %lld bytes\n", static_cast<long long>(QFileInfo(ours).size()),
                static_cast<long long>(QFileInfo(bare).size()));
    printComparison("ReadPage / ReadPugi", readRatio, 2.5);
    printComparison("WritePage / WritePugi", writeRatio, 5);
    benchmark::Shutdown();
    return 0;
}
