// Writes the stored settings of the main window's six toolbars, with their pictures, into a folder:
//   zenlattice-toolbar-art OUTDIR
// The results are kept in resources/toolbar/, the pictures also as PNG files in its pictures/ folder.

#include "MainToolbarArt.h"
#include "toolbar/ToolbarPropertyBag.h"
#include "toolbar/qvtToolbar.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

constexpr ColorValue kRed = 0xFFu;
constexpr ColorValue kMagenta = 0xFF00FFu;

// A ColorValue keeps red in its low byte and blue in its third, the reverse of QRgb: 0xFF becomes
// qRgb(255, 0, 0). The result is opaque, which the exact mask comparisons in the drawing code rely
// on.
QRgb rgbOf(ColorValue c)
{
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Holds borrowed pointers, so the key and tip texts must outlive the layout.
struct ButtonLayout
{
    const char* key;
    const char* tip;
    bool enabled;
    ColorValue mask;
};

// The name serves as the settings file's name, as the prefix of the picture files and as the
// switch for special colours in write().
struct ToolbarLayout
{
    const char* name;
    QRect placement;
    bool navigation;
    std::vector<ButtonLayout> buttons;
};

// Builds the toolbar in memory without showing it, fills it from the layout and stores its
// properties. The result tells whether the settings file was written.
bool write(const ToolbarLayout& layout, const QDir& out)
{
    qvtToolbar tb;
    // Defaults come first, so that the settings below are not overwritten by them.
    tb.InitProperties();
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    arial.setWeight(QFont::Normal);
    tb.setBorderStyle(tbbsNone);
    tb.setBackColor(0xF8F8F8u);
    tb.setAppearance(ifcaFlat);
    tb.setFont(arial);
    tb.setToolTipFont(arial);
    const QString name = QLatin1String(layout.name);
    if (name != QLatin1String("tbDirections2")) {
        tb.setHighlightColor(0xFFFFFFu);
        tb.setShadowColor(0x808080u);
    }
    if (name == QLatin1String("tbDirections0")) {
        // With blue in the third byte, 0x800000 is a dark blue of 128.
        tb.setTextDisabledColor(0x800000u);
        tb.setHighlightDarkColor(0x80000014u);
        tb.setShadowDarkColor(0x400000u);
    }
    for (const ButtonLayout& b : layout.buttons) {
        const QString key = QLatin1String(b.key);
        // One mask in two forms: the picture is drawn on the QRgb, the button gets the ColorValue.
        // They must be the same colour, or the background would not match the button's mask.
        const QRgb mask = rgbOf(b.mask);
        const QImage normal = layout.navigation ? MainToolbarArt::navigation(key, false, mask)
                                                : MainToolbarArt::direction(key, mask);
        const int i = tb.AddButtonEx(key, tbbsButton, TbPicture::fromBitmap(normal), QLatin1String(b.tip),
                                     b.mask, true, QString(), false, b.enabled);
        // Gives names such as pictures/Toolbar1_Back.png. QImage::save creates no folders, so main
        // makes this one beforehand.
        normal.save(out.filePath(QStringLiteral("pictures/") + name + u'_' + key + QStringLiteral(".png")));
        // Only navigation buttons have a second, coloured picture; arrows look the same under the
        // pointer.
        if (layout.navigation) {
            const QImage hover = MainToolbarArt::navigation(key, true, mask);
            tb.setButtonPictureOver(i, TbPicture::fromBitmap(hover));
            hover.save(
                out.filePath(QStringLiteral("pictures/") + name + u'_' + key + QStringLiteral("_over.png")));
        }
    }
    ToolbarPropertyBag bag;
    bag.placement = layout.placement;
    tb.WriteProperties(bag);
    QString error;
    if (!bag.saveFile(out.filePath(name + QStringLiteral(".xml")), &error)) {
        std::fprintf(stderr, "%s: %s\n", layout.name, qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before write() creates widgets. It also removes the options Qt knows from argc
    // and argv, so the count below sees only what is left.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zenlattice-toolbar-art OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates OUTDIR as well if it is missing.
    out.mkpath(QStringLiteral("pictures"));
    const char* line = "Line and object Ctrl+";
    // Static storage keeps the c_str() pointers in the layouts valid. The digits follow the
    // numeric keypad: 7 is NW, 6 is E, 2 is S.
    static const std::string t[] = {std::string(line) + "7", std::string(line) + "8", std::string(line) + "9",
                                    std::string(line) + "4", std::string(line) + "6", std::string(line) + "1",
                                    std::string(line) + "2", std::string(line) + "3"};
    // The arrows form three rows, 360 twips apart. The middle row is two toolbars, W ending at 495
    // and E starting at 660, which leaves the centre free.
    const std::vector<ToolbarLayout> layouts = {
        {"Toolbar1",
         {0, 0, 3540, 495},
         true,
         {{"Back", "Back", false, kRed},
          {"Forward", "Forward", false, kRed},
          {"Up", "Up", true, kRed},
          {"Stop", "Stop", true, kMagenta},
          {"Refresh", "Refresh", true, kMagenta},
          {"Home", "Home", true, kMagenta},
          {"Open", "Open", true, kMagenta},
          {"Save", "Save", true, kRed}}},
        {"Toolbar2", {10800, 0, 495, 495}, true, {{"Go", "Go", true, kMagenta}}},
        {"tbDirections0",
         {0, 0, 1095, 390},
         false,
         {{"NW", t[0].c_str(), false, kRed},
          {"N", t[1].c_str(), false, kRed},
          {"NE", t[2].c_str(), false, kRed}}},
        {"tbDirections1", {0, 360, 495, 390}, false, {{"W", t[3].c_str(), false, kRed}}},
        {"tbDirections2", {660, 360, 495, 390}, false, {{"E", t[4].c_str(), false, kRed}}},
        {"tbDirections3",
         {0, 720, 1095, 390},
         false,
         {{"SW", t[5].c_str(), false, kRed},
          {"S", t[6].c_str(), false, kRed},
          {"SE", t[7].c_str(), false, kRed}}},
    };
    bool ok = true;
    // write() stands before ok, so one failure does not keep the remaining toolbars from being
    // written.
    for (const ToolbarLayout& s : layouts)
        ok = write(s, out) && ok;
    return ok ? 0 : 1;
}
