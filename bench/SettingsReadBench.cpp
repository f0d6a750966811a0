// A recent-files document of 1,000,000 addresses, as a hand edit or a fault could leave it: read
// into the menu at start-up next to bare pugixml loading the same file. The menu keeps ten entries,
// so reading it should cost about what loading the file costs. The rounds interleave both sides;
// the median of the per-round ratios is printed.

#include "BenchApplication.h"
#include "BenchSupport.h"

#include "mainwin/MainMenus.h"
#include "mainwin/RecentFiles.h"

#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kEntries = 1000000;

constexpr unsigned kBareParse = pugi::parse_full | pugi::parse_ws_pcdata;

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZENLATTICE_HOME", home.path().toUtf8());
    BenchApplication app(argc, argv);

    const QString file = RecentFiles::fileName();
    {
        QByteArray body = "<?xml version=\"1.0\"?>\n<MostRecentlyUsed><AddressList>";
        for (int i = 0; i < kEntries; ++i)
            body += "<Address>/home/anna/maps/page" + QByteArray::number(i) + ".wvm</Address>";
        body += "</AddressList></MostRecentlyUsed>";
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(body) != body.size())
            return 1;
    }
    const std::string bareFile = file.toStdString();

    const auto ours = [&] {
        MainMenus menus;
        QMenuBar bar;
        menus.build(&bar);
        RecentFiles recent(menus);
        return timedMs([&] { recent.LoadRecentFiles(); });
    };
    const auto bare = [&] {
        return timedMs([&] {
            pugi::xml_document doc;
            doc.load_file(bareFile.c_str(), kBareParse);
        });
    };
    const Comparison c = compareSamples(ours, bare, 9);
    std::printf("recent files of %d addresses: %lld bytes\n", kEntries,
                static_cast<long long>(QFile(file).size()));
    printComparison("recent files read into the menu", c, 3.0, "menu", "bare load");
    return 0;
}
