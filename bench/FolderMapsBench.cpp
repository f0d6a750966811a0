// Folder maps of a folder with 10,000 entries: the map made (listed, 10,000 link objects laid out,
// saved, drawn) next to bare pugixml building and saving the same links from the same listing, and
// the map opened again (read, compared with the folder, links checked, drawn) next to the same page
// opened under a name of its own, and read alone.
// The rounds interleave both sides; the medians of the per-round ratios are printed.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "mainwin/FolderMaps.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageLoading.h"
#include "mainwin/frmMainWin.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <dirent.h>
#include <memory>

namespace {

constexpr int kEntries = 10000;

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
    for (int i = 0; i < kEntries; ++i) {
        QFile f(folder.filePath(QStringLiteral("document %1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
    }
    const QString map = folder.filePath(FolderMaps::kFolderMapName);
    const std::string bareOut = (home.path() + QStringLiteral("/bare.wvm")).toStdString();

    auto window = makeBenchWindow();
    PageLoader& loader = window->loading().loader();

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

        // Read alone, without the drawing a load holds back until the page is whole.
        window->state().bRepaintEnabled = false;
        read.push_back(timedMs([&] { window->page().ReadMapPageXml(map, QString(), false); }));
        window->state().bRepaintEnabled = true;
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
    window->state().bStartupFailed = true;
    window.reset();
    benchmark::Shutdown();
    return 0;
}
