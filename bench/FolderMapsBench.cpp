// Folder maps of a folder with 10,000 entries: the map made (listed, 10,000 link objects laid out,
// saved, drawn) next to bare pugixml building and saving the same links from the same listing, and
// the map opened again (read, compared with the folder, links checked, drawn) next to the same page
// opened under a name of its own, and read alone.
// Then the cost per entry of a map made of 100,000 entries next to that of 10,000, with the bare
// side's cost per entry at both sizes beside it: the map's work must grow no faster than the folder.
// The rounds interleave both sides; the medians of the per-round ratios are printed.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/NewObjects.h"
#include "mainwin/PageLoader.h"
#include "mainwin/PaintSuspender.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "mainwin/frmMainWin.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>

namespace {

constexpr int kEntries = 10000;
constexpr int kLargeEntries = 100000;

void fillFolder(const QTemporaryDir& folder, int entries)
{
    for (int i = 0; i < entries; ++i) {
        QFile f(folder.filePath(QStringLiteral("document %1.txt").arg(i, 6, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
    }
}

// The same links written by bare pugixml from a bare listing.
void bareMake(const std::string& folder, const std::string& out)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("MapPage");
    root.append_child("General").append_child("Version").text().set("2.0");
    DIR* dir = ::opendir(folder.c_str());
    int i = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name == "zenLattice.wvm")
            continue;
        pugi::xml_node link = root.append_child("Link");
        link.append_child("ID").text().set(i);
        link.append_child("X").text().set(52 + (i % 20) * 97);
        link.append_child("Y").text().set(20 + (i / 20) * 81);
        link.append_child("Width").text().set(81);
        link.append_child("Height").text().set(69);
        link.append_child("Address").text().set(name.c_str());
        link.append_child("LinkType").text().set(2);
        link.append_child("Text").text().set(name.c_str());
        ++i;
    }
    ::closedir(dir);
    doc.save_file(out.c_str(), "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf16_le);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZENLATTICE_HOME", home.path().toUtf8());
    BenchApplication app(argc, argv);

    QTemporaryDir folder;
    fillFolder(folder, kEntries);
    const QString map = folder.filePath(FolderMaps::kFolderMapName);
    const std::string bareOut = (home.path() + QStringLiteral("/bare.wvm")).toStdString();

    auto window = makeBenchWindow();
    PageLoader& loader = window->loader();

    const QString plain = folder.filePath(QStringLiteral("copy.wvm"));
    std::vector<double> make, bare, makeRatio, reopen, read, plainOpen, reopenRatio;
    for (int round = 0; round < 7; ++round) {
        QFile::remove(map);
        make.push_back(timedMs(
            [&] { loader.LoadAddress(folder.path(), PageTrust::Trusted, FolderMaps::NotApplicable); }));
        const int made = window->ObjectStorage().GetNumberOfObjects();

        bare.push_back(timedMs([&] { bareMake(folder.path().toStdString(), bareOut); }));

        reopen.push_back(timedMs(
            [&] { loader.LoadAddress(folder.path(), PageTrust::Trusted, FolderMaps::NotApplicable); }));

        {
            // Read alone, without the drawing a load holds back until the page is whole.
            PaintSuspender noPaint(window->state());
            read.push_back(timedMs([&] { window->page().ReadMapPageXml(map, QString(), false); }));
        }
        // The same page under a name of its own: opened as any page is (read, links checked, drawn).
        QFile::remove(plain);
        QFile::copy(map, plain);
        plainOpen.push_back(
            timedMs([&] { loader.LoadAddress(plain, PageTrust::Trusted, FolderMaps::NotApplicable); }));

        QFile::remove(plain);
        if (made != kEntries || window->ObjectStorage().GetNumberOfObjects() != kEntries) {
            std::printf("round %d: %d links made, %d read\n", round, made,
                        window->ObjectStorage().GetNumberOfObjects());
            return 1;
        }
        makeRatio.push_back(make.back() / bare.back());
        reopenRatio.push_back(reopen.back() / plainOpen.back());
    }
    std::printf("Folder of %d entries: map made in %.0f ms (goal <= 2000 ms); bare listing and pugixml "
                "links %.0f ms; median ratio %.2f\n",
                kEntries, median(make), median(bare), median(makeRatio));
    std::printf("Map opened again in %.0f ms; the same page opened under another name %.0f ms, read alone "
                "%.0f ms; median ratio to the page opened %.2f (goal <= 3)\n",
                median(reopen), median(plainOpen), median(read), median(reopenRatio));
    std::fflush(stdout);

    // Made afresh at both sizes in turn; the smaller folder is the one above. Each map is made from
    // an empty page, so that neither size pays for putting the other's links away. The file icons are
    // remembered from the warm-up: the rounds time the program's own work, not the system's icons.
    QTemporaryDir large;
    fillFolder(large, kLargeEntries);
    const QString largeMap = large.filePath(FolderMaps::kFolderMapName);
    const QString empty = home.filePath(QStringLiteral("empty.wvm"));
    QFile::copy(NewObjects::templatePath(), empty);
    const auto makeMap = [&](const QTemporaryDir& dir, const QString& mapFile, int entries) {
        QFile::remove(mapFile);
        loader.LoadAddress(empty, PageTrust::Trusted, FolderMaps::NotApplicable);
        const double ms =
            timedMs([&] { loader.LoadAddress(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable); });
        if (window->ObjectStorage().GetNumberOfObjects() != entries) {
            std::printf("%d links made of %d entries\n", window->ObjectStorage().GetNumberOfObjects(),
                        entries);
            std::exit(1);
        }
        return ms / entries;
    };
    const auto bareMap = [&](const QTemporaryDir& dir, int entries) {
        return timedMs([&] { bareMake(dir.path().toStdString(), bareOut); }) / entries;
    };
    // The first map of each folder also looks up every file's icon: one sample each, shown as is.
    const double firstSmall = make.front() / kEntries;
    const double firstBig = makeMap(large, largeMap, kLargeEntries);
    bareMap(large, kLargeEntries);
    std::vector<double> small, big, bareSmall, bareBig, perEntry, barePerEntry;
    for (int round = 0; round < 5; ++round) {
        if (round % 2 == 0) {
            small.push_back(makeMap(folder, map, kEntries));
            bareSmall.push_back(bareMap(folder, kEntries));
            big.push_back(makeMap(large, largeMap, kLargeEntries));
            bareBig.push_back(bareMap(large, kLargeEntries));
        } else {
            bareBig.push_back(bareMap(large, kLargeEntries));
            big.push_back(makeMap(large, largeMap, kLargeEntries));
            bareSmall.push_back(bareMap(folder, kEntries));
            small.push_back(makeMap(folder, map, kEntries));
        }
        perEntry.push_back(big.back() / small.back());
        barePerEntry.push_back(bareBig.back() / bareSmall.back());
    }
    std::printf("Map made per entry: %.1f us at %d entries, %.1f us at %d; median ratio %.2f (goal <= 1.5); "
                "bare listing and pugixml links per entry %.2f us and %.2f us, median ratio %.2f\n",
                1000 * median(big), kLargeEntries, 1000 * median(small), kEntries, median(perEntry),
                1000 * median(bareBig), 1000 * median(bareSmall), median(barePerEntry));
    std::printf("First map of each folder, file icons looked up: %.1f us per entry at %d, %.1f us at %d; "
                "ratio %.2f\n",
                1000 * firstBig, kLargeEntries, 1000 * firstSmall, kEntries, firstBig / firstSmall);
    std::fflush(stdout);
    window->state().bStartupFailed = true;
    window.reset();
    benchmark::Shutdown();
    return 0;
}
