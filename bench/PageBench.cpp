// A 10,000-object page made through the object store: loading it from its bytes into records, and
// writing records back to bytes, each next to bare pugixml doing the same work on the same bytes.
#include "BenchSupport.h"

#include "objects/Objects.h"
#include "platform/GeneralXMLElements.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QByteArray>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration | pugi::format_write_bom;
const QString kEmptyPage = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage/>");

struct Page
{
    QByteArray bytes;
    std::vector<ObjectRecord> records;
};

// Shapes of every kind, texts and links in a grid, with GUIDs, texts, addresses and some styles.
const Page& page()
{
    static const Page p = [] {
        Objects store;
        store.Init(30000, 18000);
        const int kinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                             ObjectKind::Text, ObjectKind::Link};
        for (int i = 0; i < 10000; ++i) {
            const int kind = kinds[i % 5];
            store.setObjectBorderStyle(1 + i % 3);
            store.setObjectTextForeColor(i % 4 == 0 ? 0x0000FF : Colors::WindowText);
            store.setObjectFontBold(i % 7 == 0);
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
        store.ParseXMLObjectsToStructure(doc, doc.documentElement(), out.records);
        for (ObjectRecord& r : out.records)
            r.State = SlotState::Live;
        return out;
    }();
    return p;
}

void LoadProject(benchmark::State& state)
{
    const Page& p = page();
    Objects store;
    store.Init(0, 0);
    for (auto _ : state) {
        XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
        doc.loadBytes(p.bytes);
        std::vector<ObjectRecord> records;
        store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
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
    doc.loadBytes(p.bytes);
    for (auto _ : state) {
        std::vector<ObjectRecord> records;
        store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
        benchmark::DoNotOptimize(records.data());
    }
}

void LoadPugi(benchmark::State& state)
{
    const Page& p = page();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(p.bytes.constData(), static_cast<size_t>(p.bytes.size()),
                                                 kParseOptions, pugi::encoding_auto));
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
    doc.loadBytes(p.bytes);
    for (auto _ : state) {
        const QByteArray bytes = doc.toBytes();
        benchmark::DoNotOptimize(bytes.constData());
    }
}

void WritePugi(benchmark::State& state)
{
    const Page& p = page();
    pugi::xml_document doc;
    doc.load_buffer(p.bytes.constData(), static_cast<size_t>(p.bytes.size()), kParseOptions,
                    pugi::encoding_auto);
    for (auto _ : state) {
        BytesWriter w;
        doc.save(w, "", kSaveOptions, pugi::encoding_utf16_le);
        benchmark::DoNotOptimize(w.out.data());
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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("page: %zu objects, %lld bytes\n", page().records.size(),
                static_cast<long long>(page().bytes.size()));
    reporter.printRatio("LoadProject", "LoadPugi", 2);
    reporter.printRatio("WriteProject", "WritePugi", 5);
    reporter.printRatio("LoadWrapperOnly", "LoadPugi");
    reporter.printRatio("ReadRecordsOnly", "LoadPugi");
    reporter.printRatio("BuildElementsOnly", "WritePugi");
    reporter.printRatio("SaveWrapperOnly", "WritePugi");
    benchmark::Shutdown();
    return 0;
}
