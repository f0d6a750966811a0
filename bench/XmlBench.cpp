// The XML wrapper next to bare pugixml on a large page document (10,000 objects, UTF-16): loading
// the bytes, and saving the loaded document back to bytes. Prints the wrapper/bare ratios.
#include "BenchSupport.h"

#include "xml/XmlDocument.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>

namespace {

// The flags the wrapper's documents stand for: whitespace text and every kind of node kept.
constexpr unsigned kBareParse = pugi::parse_full | pugi::parse_ws_pcdata;
// The page holds its own XML declaration as a node, which the full parse keeps, so pugixml is told
// not to supply one. Raw format adds no indentation; the line breaks in the output are those
// stored in the tree.
constexpr unsigned kBareSave = pugi::format_raw | pugi::format_write_bom | pugi::format_no_declaration;

// A page of 10,000 objects with about fifteen children each, made through the wrapper and saved
// as UTF-16 the way pages are saved. Multi-line texts are stored with CR LF. With a "--" in a text
// the wrapper cannot leave references to the parser and checks the tree itself.
QByteArray makePage(bool dashes)
{
    XmlDocument doc;
    // The root is appended before the declaration because the insertion is made relative to it:
    // the instruction goes in front of the node it is called on.
    XmlNode page = doc.node().appendElement(QStringLiteral("Page"));
    page.insertProcessingInstructionBefore(QStringLiteral("xml"),
                                           QStringLiteral("version=\"1.0\" encoding=\"UTF-16\""));
    XmlNode objects = page.appendElement(QStringLiteral("Objects"));
    for (int i = 0; i < 10000; ++i) {
        // A whitespace-only text before each object gives the whitespace parse flag something to
        // keep; without that flag the bare side would drop these nodes and build a smaller tree.
        objects.appendText(QStringLiteral("\n  "));
        XmlNode o = objects.appendElement(QStringLiteral("Object"));
        const auto add = [&](const char* name, const QString& text) {
            o.appendElement(QString::fromLatin1(name)).setText(text);
        };
        add("ID", QString::number(i + 1));
        add("Type", QString::number(i % 7));
        // The remainders keep the positions within a page-sized range: object 51 gets X 1887, and
        // object 52 gets 1924 % 1900 = 24.
        add("X", QString::number((i * 37) % 1900));
        add("Y", QString::number((i * 53) % 1100));
        add("Width", QStringLiteral("120"));
        add("Height", QStringLiteral("45"));
        // The ampersand has to be escaped on saving and resolved on loading. Only object 0 gets
        // the dashes, so a single text among 10,000 sets the checked page apart from the plain
        // one.
        add("Text", QStringLiteral("Box %1\r\n& co").arg(i) +
                        (dashes && i == 0 ? QStringLiteral(" -- ") : QString()));
        add("Address", QStringLiteral("m%1.wvm").arg(i % 50));
        add("Font", QStringLiteral("Arial"));
        add("Size", QStringLiteral("10"));
        add("Bold", QStringLiteral("false"));
        add("Italic", QStringLiteral("false"));
        add("Shape", QString::number(i % 3));
        add("Tip", QStringLiteral("<%1>").arg(i));
        XmlNode color = o.appendElement(QStringLiteral("BackColor"));
        color.setAttribute(QStringLiteral("R"), QString::number(i % 256));
        color.setAttribute(QStringLiteral("G"), QStringLiteral("128"));
        color.setAttribute(QStringLiteral("B"), QStringLiteral("255"));
    }
    objects.appendText(QStringLiteral("\n"));
    return doc.toBytes();
}

const QByteArray& pageBytes()
{
    // Built on the first call and kept, so both sides read the same bytes and later calls cost
    // next to nothing.
    static const QByteArray bytes = makePage(false);
    return bytes;
}

const QByteArray& checkedPageBytes()
{
    static const QByteArray bytes = makePage(true);
    return bytes;
}

// Shared by both wrapper benchmarks, so they differ only in their bytes. The page is built while
// the argument is evaluated, before the timed loop starts.
void loadThroughWrapper(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        // A fresh document per iteration puts construction and teardown into the time, as in the
        // bare loop.
        XmlDocument doc;
        if (!doc.loadBytes(bytes))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void WrapperLoad(benchmark::State& state)
{
    loadThroughWrapper(state, pageBytes());
}

void WrapperLoadChecked(benchmark::State& state)
{
    loadThroughWrapper(state, checkedPageBytes());
}

void BareLoad(benchmark::State& state)
{
    const QByteArray& bytes = pageBytes();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a private copy, so the shared bytes stay intact for the next
        // iteration. The encoding is detected from the data.
        if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kBareParse))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void WrapperSave(benchmark::State& state)
{
    XmlDocument doc;
    // Loaded once outside the loop, so only the serialising is timed.
    doc.loadBytes(pageBytes());
    for (auto _ : state) {
        const QByteArray out = doc.toBytes();
        benchmark::DoNotOptimize(out.constData());
    }
}

void BareSave(benchmark::State& state)
{
    pugi::xml_document doc;
    doc.load_buffer(pageBytes().constData(), static_cast<size_t>(pageBytes().size()), kBareParse);
    for (auto _ : state) {
        // A new writer each time makes every iteration pay for growing its array from empty, as
        // the wrapper's returned array does.
        BytesWriter w;
        // The encoding is named because pugixml would otherwise write UTF-8, about half the bytes
        // for this mostly ASCII page.
        doc.save(w, "", kBareSave, pugi::encoding_utf16_le);
        benchmark::DoNotOptimize(w.out.data());
    }
}

BENCHMARK(WrapperLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(WrapperLoadChecked)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BareLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(WrapperSave)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BareSave)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The document is destroyed before the return, so a caller timing this call also times the
// teardown; the bare counterpart does the same.
bool wrapperLoad(const QByteArray& bytes)
{
    XmlDocument doc;
    return doc.loadBytes(bytes);
}

bool bareLoad(const QByteArray& bytes)
{
    pugi::xml_document doc;
    return bool(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kBareParse));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Asking for the size here builds the plain page before any benchmark runs.
    std::printf("page document: %lld bytes (UTF-16)\n", static_cast<long long>(pageBytes().size()));
    benchmark::RunSpecifiedBenchmarks();

    // Each comparison interleaved in one run; both saves collect into byte arrays that grow alike.
    const Comparison load = compare([] { wrapperLoad(pageBytes()); }, [] { bareLoad(pageBytes()); }, 15);
    // The bare side loads the checked page too, so the ratio compares equal input.
    const Comparison checked =
        compare([] { wrapperLoad(checkedPageBytes()); }, [] { bareLoad(checkedPageBytes()); }, 15);
    // Both trees are loaded ahead of the comparison and reused in every round, which leaves only
    // the saves inside the timed calls.
    XmlDocument wrapped;
    wrapped.loadBytes(pageBytes());
    pugi::xml_document bare;
    bare.load_buffer(pageBytes().constData(), static_cast<size_t>(pageBytes().size()), kBareParse);
    // Each save overwrites its count, so the last round's sizes are printed; they show whether
    // both sides wrote the same amount.
    qsizetype oursBytes = 0, bareBytes = 0;
    const Comparison save = compare([&] { oursBytes = wrapped.toBytes().size(); },
                                    [&] {
                                        BytesWriter w;
                                        bare.save(w, "", kBareSave, pugi::encoding_utf16_le);
                                        bareBytes = w.out.size();
                                    },
                                    15);
    std::printf("saved: %lld bytes, bare %lld bytes\n", static_cast<long long>(oursBytes),
                static_cast<long long>(bareBytes));
    // The ratios are only reported: the exit code is 0 whatever they come to.
    printComparison("WrapperLoad / BareLoad", load, 1.3);
    printComparison("WrapperLoadChecked / BareLoad", checked, 1.3);
    printComparison("WrapperSave / BareSave", save, 1.2);
    benchmark::Shutdown();
    return 0;
}
