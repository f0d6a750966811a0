// A 10,000-object page made through the object store: loading it from its bytes into records, and
// writing records back to bytes, each next to bare pugixml doing the same work on the same bytes:
// the bare load reads every object's children into the same records, the bare write builds the
// document of the same records and saves it.
#include "BarePage.h"
#include "BenchSupport.h"

#include "objects/Objects.h"
#include "xml/GeneralXMLElements.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QByteArray>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Comments, processing instructions, the declaration, the doctype and whitespace-only text all
// become nodes; pugixml's default parse would drop them.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;
// Raw format writes no indentation or line breaks between elements, and the byte order mark lets a
// later load with encoding_auto recognise UTF-16.
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_write_bom;
const QString kEmptyPage = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage/>");

// Both members describe the same objects: the load benchmarks start from the bytes, the write
// benchmarks from the records.
struct Page
{
    QByteArray bytes;
    std::vector<ObjectRecord> records;
};

// Shapes of every kind, texts and links in a grid, with GUIDs, texts, addresses and some styles.
const Page& page()
{
    // Built on the first call and shared from then on. The benchmarks call page() ahead of their
    // timed loops, so this set-up stays out of their figures.
    static const Page p = [] {
        Objects store;
        store.Init(30000, 18000);
        const int kinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                             ObjectKind::Text, ObjectKind::Link};
        for (int i = 0; i < 10000; ++i) {
            // The cycles of 5 kinds, 3 border styles, 4 for the colour and 7 for bold share no
            // factor, so a combination returns only after 420 objects. One object in five, 2,000
            // in all, is a link.
            const int kind = kinds[i % 5];
            store.setObjectBorderStyle(1 + i % 3);
            store.setObjectTextForeColor(i % 4 == 0 ? 0x0000FF : Colors::WindowText);
            store.setObjectFontBold(i % 7 == 0);
            // A hundred objects to a row: number 1234 lands in column 34, row 12, at 10200, 2160.
            // The steps of 300 and 180 are smaller than an object, so neighbours overlap.
            const int index =
                store.CreateObject(kind, 1, {(i % 100) * 300, (i / 100) * 180, 1425, 630}, true);
            store.SetText(kind, index, QStringLiteral("Object number %1\r\nsecond line").arg(i));
            if (kind == ObjectKind::Link)
                store.SetLink(kind, index, QStringLiteral("..\\documents\\folder %1\\report.wvm").arg(i));
        }
        XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
        doc.loadXml(kEmptyPage);
        store.GenerateXMLObjectsDefaultsAndObjects(doc, {}, false, false);
        Page out;
        out.bytes = doc.toBytes();
        // Reading the records back from the very document that was just saved keeps them in step
        // with the bytes.
        store.ParseXMLObjectsToStructure(doc, doc.documentElement(), out.records);
        // Set once here, before buildPage and writeBare are given these records; the lists that
        // the load benchmarks read are left as the parser fills them.
        for (ObjectRecord& r : out.records)
            r.State = SlotState::Live;
        return out;
    }();
    return p;
}

std::vector<ObjectRecord> loadProject(const Objects& store, const QByteArray& bytes);

void LoadProject(benchmark::State& state)
{
    const Page& p = page();
    Objects store;
    // The store gets no objects. It is only the const receiver of the parsing call, so all
    // iterations meet it in the same state.
    store.Init(0, 0);
    for (auto _ : state) {
        // The list is freed at the end of the iteration, so its destruction is timed as well, here
        // and in LoadPugi.
        const std::vector<ObjectRecord> records = loadProject(store, p.bytes);
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["objects"] = static_cast<double>(p.records.size());
    state.counters["bytes"] = static_cast<double>(p.bytes.size());
}

// The two halves of LoadProject, to see where its time goes.
void LoadWrapperOnly(benchmark::State& state)
{
    const Page& p = page();
    for (auto _ : state) {
        XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
        benchmark::DoNotOptimize(doc.loadBytes(p.bytes));
    }
}

void ReadRecordsOnly(benchmark::State& state)
{
    const Page& p = page();
    Objects store;
    store.Init(0, 0);
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    // Loaded once outside the loop, leaving only the step from elements to records in the measured
    // time.
    doc.loadBytes(p.bytes);
    for (auto _ : state) {
        // A new vector per iteration starts empty, so its growth is part of the cost, as it is in
        // loadProject.
        std::vector<ObjectRecord> records;
        store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
        benchmark::DoNotOptimize(records.data());
    }
}

// Loading as LoadProject does, both halves together.
std::vector<ObjectRecord> loadProject(const Objects& store, const QByteArray& bytes)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    doc.loadBytes(bytes);
    std::vector<ObjectRecord> records;
    store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
    return records;
}

std::vector<ObjectRecord> loadBare(const QByteArray& bytes)
{
    pugi::xml_document doc;
    // load_buffer parses a private copy, which leaves the shared page bytes intact for the next
    // iteration.
    doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseOptions, pugi::encoding_auto);
    BarePage::Stores stores;
    BarePage::read(doc.document_element(), stores, false);
    // A member is not moved implicitly on return; without std::move the whole list would be copied
    // and the bare time inflated.
    return std::move(stores.objects);
}

void LoadPugi(benchmark::State& state)
{
    const Page& p = page();
    for (auto _ : state) {
        const std::vector<ObjectRecord> records = loadBare(p.bytes);
        benchmark::DoNotOptimize(records.data());
    }
}

// The page document of the records, as saving builds it.
XmlDocument buildPage(const Objects& store, const std::vector<ObjectRecord>& records)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    doc.loadXml(kEmptyPage);
    store.GenerateXMLObjectsFromStructure(doc, doc.documentElement(), records);
    return doc;
}

void WriteProject(benchmark::State& state)
{
    const Page& p = page();
    Objects store;
    store.Init(0, 0);
    for (auto _ : state) {
        // The document is a temporary, so building, saving and destroying it all fall within the
        // iteration.
        const QByteArray bytes = buildPage(store, p.records).toBytes();
        benchmark::DoNotOptimize(bytes.constData());
    }
}

// The two halves of WriteProject.
void BuildElementsOnly(benchmark::State& state)
{
    const Page& p = page();
    Objects store;
    store.Init(0, 0);
    for (auto _ : state) {
        const XmlDocument doc = buildPage(store, p.records);
        benchmark::DoNotOptimize(doc.documentElement().lastChild());
    }
}

void SaveWrapperOnly(benchmark::State& state)
{
    const Page& p = page();
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    // The document comes from the bytes rather than from buildPage; the loop then times
    // serialising alone.
    doc.loadBytes(p.bytes);
    for (auto _ : state) {
        const QByteArray bytes = doc.toBytes();
        benchmark::DoNotOptimize(bytes.constData());
    }
}

QByteArray writeBare(const std::vector<ObjectRecord>& records)
{
    pugi::xml_document doc;
    BarePage::build(doc, records, {});
    BytesWriter w;
    // Little-endian UTF-16 agrees with the encoding that kEmptyPage declares.
    doc.save(w, "", kSaveOptions, pugi::encoding_utf16_le);
    // Returning a member copies it, but QByteArray shares its data, so this costs only a reference
    // count.
    return w.out;
}

void WritePugi(benchmark::State& state)
{
    const Page& p = page();
    for (auto _ : state) {
        const QByteArray bytes = writeBare(p.records);
        benchmark::DoNotOptimize(bytes.constData());
    }
}

BENCHMARK(LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPugi)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWrapperOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecordsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteProject)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePugi)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildElementsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWrapperOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Reuses the page the benchmarks ran on, or builds it now if a filter on the command line
    // skipped them all.
    const Page& p = page();
    Objects store;
    store.Init(0, 0);
    // Filled by the timed lambdas, these keep the sizes from the last round, so the printed line
    // shows whether both sides handled the same number of records.
    std::size_t oursRead = 0, bareRead = 0;
    const Comparison load = compare([&] { oursRead = loadProject(store, p.bytes).size(); },
                                    [&] { bareRead = loadBare(p.bytes).size(); }, 15);
    qsizetype oursBytes = 0, bareBytes = 0;
    const Comparison write = compare([&] { oursBytes = buildPage(store, p.records).toBytes().size(); },
                                     [&] { bareBytes = writeBare(p.records).size(); }, 15);

    std::printf(
        "\npage: %zu objects, %lld bytes; loaded %zu records, bare %zu; written %lld bytes, bare %lld\n",
        p.records.size(), static_cast<long long>(p.bytes.size()), oursRead, bareRead,
        static_cast<long long>(oursBytes), static_cast<long long>(bareBytes));
    printComparison("LoadProject / LoadPugi", load, 2);
    printComparison("WriteProject / WritePugi", write, 1.5);
    benchmark::Shutdown();
    return 0;
}
