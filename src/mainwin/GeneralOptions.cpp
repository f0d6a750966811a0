/*
 * Writes the general options to an XML file and reads them back, handing the grid, bars, browser
 * mode and window frame to the host as they are read. A save first collects the grid and window
 * from the host. A read can stop after the first few keys, which is how
 * XMLReadSharedGeneralOptionsIfNeeded picks up a file that has changed since; sOptionsFileDate,
 * set by both saving and reading, tells whether that is needed. A ZlError does not leave the save
 * or the read: the save returns false, the read just ends.
 */
#include "GeneralOptions.h"

#include "FileDates.h"
#include "TrustMark.h"

#include "base/AppPaths.h"
#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "xml/CSimpleXML.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// At 15 twips to the pixel, as the screen size is converted below, this is 40 pixels.
constexpr int kScreenMarginTwips = 600;

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Being noreturn, it lets the converters go straight on to their result after the check. The
// exception ends the whole read, not just the one key.
[[noreturn]] void typeMismatch()
{
    throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
}

// "True" and "False" in any case, or a number (0 is false).
bool toBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || std::isnan(v))
        typeMismatch();
    return v != 0;
}

int toWindowMeasure(const QString& text)
{
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    // toFloat also accepts "inf" and "nan", and neither has a whole number to round to.
    if (!ok || !std::isfinite(v))
        typeMismatch();
    return GeneralFunctions::roundHalfEven(v);
}

// The keys of one document, fetched by name; an empty text counts as absent.
class Keys
{
public:
    // Keeps a reference, so the document must outlive this object. The header element is activated
    // before the first key is fetched.
    explicit Keys(CSimpleXML& xml) : m_xml(xml) {}
    std::optional<QString> text(const char* key)
    {
        const QString t = m_xml.GetFirstHeaderSubElement(QString::fromLatin1(key));
        if (t.isEmpty())
            return std::nullopt;
        return t;
    }
    // The key's element, for its attributes.
    XmlNode element(const char* key) const
    {
        const XmlNode header = m_xml.headerElement(QStringLiteral("Options"));
        return header ? header.firstChildElement(QString::fromLatin1(key)) : XmlNode();
    }
    // Absent and unreadable are kept apart: an absent key gives nullopt, so the caller picks a
    // default, while a text that does not convert throws.
    std::optional<bool> boolean(const char* key)
    {
        const auto t = text(key);
        return t ? std::optional<bool>(toBool(*t)) : std::nullopt;
    }
    std::optional<int> int16(const char* key)
    {
        const auto t = text(key);
        return t ? std::optional<int>(GeneralFunctions::parseDocumentInt(*t, 16)) : std::nullopt;
    }
    std::optional<int> measure(const char* key)
    {
        const auto t = text(key);
        return t ? std::optional<int>(toWindowMeasure(*t)) : std::nullopt;
    }

private:
    CSimpleXML& m_xml;
};

// One axis of a kept frame brought onto the screen: a frame at least the window's minimum, which
// does not start before the screen; past the far edge it starts at 0 and leaves a margin. A frame
// of no size is none, and the window keeps its own.
void pullOnto(int& start, int& length, int screen, int minimum)
{
    // On a screen of 28800 with a minimum of 3000, a frame from 20000 with length 5000 ends at
    // 25000 and stays. One from 27000 with length 5000 would end at 32000, so it becomes start 0,
    // length 28800 - 600 = 28200.
    if (length <= 0)
        return;
    length = std::max(length, minimum);
    start = std::max(start, 0);
    // The sum is made in long long because start and length come from the file and could overflow
    // an int. A screen of unknown size, 0 or less, leaves the far edge unchecked.
    if (screen > 0 && static_cast<long long>(start) + length > screen) {
        start = 0;
        // The minimum wins over the screen: on a very small screen the frame may still reach past
        // the edge.
        length = std::max(screen - kScreenMarginTwips, minimum);
    }
}

} // namespace

QString GeneralOptions::fileName()
{
    return CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(
        QStringLiteral("GeneralOptions"), 1);
}

QString GeneralOptions::GetDefaultHomePagePath()
{
    return AppPaths::dataFolder() + QStringLiteral("/zenLattice Home.wvm");
}

bool GeneralOptions::XMLSaveGeneralOptions()
{
    try {
        // Asked before anything is written, so the file gets the grid and window as the host has
        // them now and not as they were last read.
        host().CollectGrid(GridX, GridY, UseGrid);
        host().CollectWindow(WindowState, WindowTwips);
        CSimpleXML xml;
        xml.CreateDocAndHeaderElement(QStringLiteral("GeneralOptions"), QStringLiteral("Options"));
        const auto put = [&xml](const char* key, const QString& text) {
            xml.CreateHeaderSubElement(QString::fromLatin1(key), text);
        };
        // A blank stands where a minus sign would.
        const auto grid = [](int v) {
            return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
        };
        put("GridX", grid(GridX));
        put("GridY", grid(GridY));
        put("UseGrid", boolText(UseGrid));
        put("HomePage", HomePage);
        // Must directly follow the HomePage entry, as the mark goes on the last entry made; the
        // read looks for it on the HomePage element.
        TrustMark::markLastEntry(xml, QStringLiteral("Options"), HomePageTrust);
        put("UseInternetExplorer", boolText(UseInternetExplorer));
        put("BrowserPath", BrowserPath);
        put("ToolBox", boolText(ToolBox));
        put("ToolBar", boolText(ToolBar));
        put("StatusBar", boolText(StatusBar));
        put("AutoSaveChanges", boolText(AutoSaveChanges));
        put("AutoExportSVG", boolText(AutoExportSVG));
        put("AlwaysBrowserMode", boolText(AlwaysBrowserMode));
        put("ShowSplashScreen", boolText(ShowSplashScreen));
        put("ShowPrintableArea", boolText(ShowPrintableArea));
        put("SecurityWarningRun", boolText(SecurityWarningRun));
        put("PlaySounds", boolText(PlaySounds));
        put("XmlEncoding", XmlEncoding);
        put("GenerateGuids", boolText(GenerateGuids));
        put("EnableCustomXML", boolText(EnableCustomXML));
        put("WindowState", QString::number(WindowState));
        put("WindowLeft", QString::number(WindowTwips.Left));
        put("WindowTop", QString::number(WindowTwips.Top));
        put("WindowWidth", QString::number(WindowTwips.Width));
        put("WindowHeight", QString::number(WindowTwips.Height));
        const QString file = fileName();
        xml.Save(file);
        // Noted after the save, so that XMLReadSharedGeneralOptionsIfNeeded does not take the
        // program's own save for a change from outside.
        sOptionsFileDate = FileDates::GetFileDateLastModified(file);
        return true;
    } catch (const ZlError&) {
        return false;
    }
}

void GeneralOptions::XMLReadGeneralOptions(bool bRestoreWindow, bool bSharedOnly)
{
    try {
        const QString file = fileName();
        CSimpleXML xml;
        xml.ReadDoc(file);
        // Noted before the keys are converted: a file with a bad key is then not read again at
        // each check, but once its date changes.
        sOptionsFileDate = FileDates::GetFileDateLastModified(file);
        xml.ActivateHeaderElement(QStringLiteral("Options"));
        Keys keys(xml);

        if (const auto v = keys.text("HomePage")) {
            HomePage = *v;
            // Address and trust are replaced together, so a mark never stays behind for another
            // address. Without a HomePage key both keep their values.
            HomePageTrust = TrustMark::of(keys.element("HomePage"));
        }
        if (const auto v = keys.boolean("UseInternetExplorer")) {
            UseInternetExplorer = *v;
        } else {
            // This has to come after HomePage is read, because a file without this key also gets
            // the default home page in place of the one just taken.
            UseInternetExplorer = true;
            HomePage = GetDefaultHomePagePath();
            HomePageTrust = PageTrust::Trusted;
        }
        BrowserPath = keys.text("BrowserPath").value_or(QString());
        SecurityWarningRun = keys.boolean("SecurityWarningRun").value_or(true);
        PlaySounds = keys.boolean("PlaySounds").value_or(true);
        // The shared keys end here. What follows is applied to the host, and a shared read must
        // not disturb the window in use.
        if (bSharedOnly)
            return;

        // A grid of 0 would divide by zero when snapping; it stays between 1 and 25 pixels.
        const auto clampGrid = [](int v) { return std::clamp(v, kGridMinTwips, kGridMaxTwips); };
        // A missing grid key leaves the current value and does not call the host. The keys are
        // applied one by one, so a GridX already read takes effect even if GridY then fails to
        // convert.
        if (const auto v = keys.int16("GridX")) {
            GridX = clampGrid(*v);
            host().ApplyGrid(GridX, GridY, UseGrid);
        }
        if (const auto v = keys.int16("GridY")) {
            GridY = clampGrid(*v);
            host().ApplyGrid(GridX, GridY, UseGrid);
        }
        if (const auto v = keys.boolean("UseGrid")) {
            UseGrid = *v;
            host().ApplyGrid(GridX, GridY, UseGrid);
        }
        ToolBox = keys.boolean("ToolBox").value_or(true);
        host().ApplyToolbox(ToolBox);
        host().Resize();
        ToolBar = keys.boolean("ToolBar").value_or(true);
        host().ApplyToolbar(ToolBar);
        StatusBar = keys.boolean("StatusBar").value_or(false);
        host().ApplyStatusBar(StatusBar);
        AutoSaveChanges = keys.boolean("AutoSaveChanges").value_or(false);
        (void)keys.text("AutoExport");
        AutoExportSVG = keys.boolean("AutoExportSVG").value_or(false);
        (void)keys.text("AutoExportHtmlFlashSvg");
        AlwaysBrowserMode = keys.boolean("AlwaysBrowserMode").value_or(false);
        host().SetBrowserMode(AlwaysBrowserMode);
        ShowSplashScreen = keys.boolean("ShowSplashScreen").value_or(true);
        ShowPrintableArea = keys.boolean("ShowPrintableArea").value_or(false);
        // The printer limits just what is shown. ShowPrintableArea keeps the value from the file,
        // so a save without a printer does not lose the user's choice.
        host().ApplyPrintableArea(bPrinterInstalled && ShowPrintableArea);
        XmlEncoding = keys.text("XmlEncoding").value_or(QStringLiteral("encoding=\"UTF-16\""));
        GenerateGuids = keys.boolean("GenerateGuids").value_or(false);
        EnableCustomXML = keys.boolean("EnableCustomXML").value_or(true);

        if (!bRestoreWindow)
            return;
        const auto state = keys.int16("WindowState");
        // With no state kept, the frame members are passed on as they stand, without being fitted
        // to the screen.
        if (!state) {
            WindowState = 2;
            host().ApplyWindow(WindowState, WindowTwips);
            return;
        }
        // Thrown before WindowState changes, so the window is left alone while the options read
        // above stay in force.
        if (*state < 0 || *state > 2)
            typeMismatch(); // not a state a window takes
        // A kept 1 is taken as 0, but the test below looks at the file's own value: for 1 the
        // frame keys are not read, and the window gets state 0 with the frame the members already
        // held.
        WindowState = *state == 1 ? 0 : *state;
        if (*state == 0) {
            if (const auto v = keys.measure("WindowLeft"))
                WindowTwips.Left = *v;
            if (const auto v = keys.measure("WindowTop"))
                WindowTwips.Top = *v;
            if (const auto v = keys.measure("WindowWidth"))
                WindowTwips.Width = *v;
            if (const auto v = keys.measure("WindowHeight"))
                WindowTwips.Height = *v;
        }
        QSize screen = host().ScreenTwips();
        if (screen.isEmpty())
            if (const QScreen* s = QGuiApplication::primaryScreen())
                screen = s->size() * 15;
        // The frame is fitted for state 2 as well, since it is handed to the host with the state.
        const QSize minimum = host().MinimumWindowTwips();
        pullOnto(WindowTwips.Left, WindowTwips.Width, screen.width(), minimum.width());
        pullOnto(WindowTwips.Top, WindowTwips.Height, screen.height(), minimum.height());
        host().ApplyWindow(WindowState, WindowTwips);
    } catch (const ZlError&) {
        // The reading ends at the key that did not convert; what was read before it stays.
    }
}

void GeneralOptions::XMLReadSharedGeneralOptionsIfNeeded()
{
    QString file;
    try {
        file = fileName();
    } catch (const ZlError&) {
        // With no file name there is nothing to compare, and the options in use stay.
        return;
    }
    // Tests for a different date, not a later one, so an older file put back in place is read too.
    // The read notes the new date, which ends the difference.
    if (FileDates::GetFileDateLastModified(file) != sOptionsFileDate)
        XMLReadGeneralOptions(false, true);
}
