// The object store's style window: fills the object or link dialog from the records or the
// default styles, places and shows it, and applies what the user confirmed.
#include "Objects.h"
#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "frmLink.h"
#include "frmObjectStyle.h"
#include "platform/BusyPointer.h"
#include "platform/CPath.h"
#include "platform/ColorSwatch.h"
#include "platform/CommonValue.h"
#include "platform/CustomXmlPanel.h"
#include "platform/ModalRunner.h"
#include "platform/StyleWindowPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <limits>
#include <optional>

namespace {

using GeneralFunctions::kDocumentTwipsPerPixel;
// Stored in a swatch's Tag to say that it shows no single colour. readBack tests only whether Tag
// is empty, so the wording carries no meaning there.
const QString kNoColor = QStringLiteral("No Color");
const QString kBrowserMode = QStringLiteral(" [Browser Mode]");

// Placement is worked out in twips while Qt moves and measures windows in pixels, so geometry
// passes through this pair of helpers at both ends.
int toPixels(double twips)
{
    return GeneralFunctions::roundHalfEven(twips / kDocumentTwipsPerPixel);
}

int toTwips(int pixels)
{
    return GeneralFunctions::roundHalfEven(pixels * kDocumentTwipsPerPixel);
}

// A size that does not fit a signed 16-bit number becomes 0 and is not clamped: 11.4 gives 11,
// 40000 gives 0.
int fontSize16(double size)
{
    const int s = GeneralFunctions::roundHalfEven(size);
    if (s < std::numeric_limits<qint16>::min() || s > std::numeric_limits<qint16>::max())
        return 0;
    return s;
}

// Records keep the font switches as numbers, -1 for on and 0 for off. They are read back with "!=
// 0", so a non-zero value of either sign counts as on.
float flag(bool on)
{
    return on ? -1.0f : 0.0f;
}

// The text of the type-to-edit key: Backspace takes the last character, Enter is given by the
// caller, anything else is appended.
QString typedText(const QString& text, const QString& sAddStr, const QString& enter)
{
    // No typed key opened the window, so the text is shown as it is stored.
    if (sAddStr.isEmpty())
        return text;
    const char16_t key = sAddStr.at(0).unicode();
    // "abc" becomes "ab"; a text of one character, or none, becomes empty.
    if (key == 8)
        return text.size() < 2 ? QString() : text.left(text.size() - 1);
    if (key == 13)
        return text + enter;
    // The first character only decides the case. Here the whole of sAddStr is appended, so a key
    // that delivered two characters adds both.
    return text + sAddStr;
}

using CommonValue::common;

// Without a colour the swatch is hidden and tagged. readBack writes colours only from swatches
// with an empty Tag, so objects of differing colours each keep their own when the user confirms.
void fillSwatch(ColorSwatch* swatch, std::optional<ColorValue> color)
{
    if (color) {
        swatch->setColor(*color);
        return;
    }
    swatch->hide();
    swatch->Tag = kNoColor;
}

// Drops these characters wherever they stand, so "<main>" is stored as "main".
QString removeFrameChars(QString s)
{
    for (QChar c : {QChar(u'"'), QChar(u'<'), QChar(u'>'), QChar(u'|')})
        s.remove(c);
    return s;
}

} // namespace

// One use of the style window, living for a single ShowObjectStyleWindow call. Index selects what
// is edited: 0 and up is the object in that slot, -1 and -4 the object defaults, -2 the objects
// listed in Obj, -3 the link defaults. It holds references to the store and to the caller's list,
// so both must outlive it.
class ObjectStyleWindow
{
public:
    ObjectStyleWindow(Objects& store, int index, const std::vector<ObjectRef>& obj, bool browserMode,
                      double mainLeft, double mainTop, const QString& addStr, const QString& previousAddress,
                      bool customXml, QWidget* mainwin)
        : s(store), Index(index), Obj(obj), bBrowserMode(browserMode), mainwin_left(mainLeft),
          mainwin_top(mainTop), sAddStr(addStr), bEnableCustomXML(customXml), m_mainwin(mainwin)
    {
        const QString folder = CPath::PageFolder(previousAddress);
        // A result of fewer than three characters counts as no folder: "C:" is dropped, "C:\" is
        // kept. The link window then offers absolute addresses only.
        m_folder = folder.size() < 3 ? QString() : folder;
        // The screen the main window is on comes first, then the primary one. With neither, 800 x
        // 600 pixels keeps the placement computable.
        const QScreen* screen =
            mainwin && mainwin->screen() ? mainwin->screen() : QGuiApplication::primaryScreen();
        const QSize px = screen ? screen->size() : QSize(800, 600);
        m_screen = QSize(toTwips(px.width()), toTwips(px.height()));
        if (mainwin) {
            const QRect f = mainwin->frameGeometry();
            m_main = QRect(toTwips(f.x()), toTwips(f.y()), toTwips(f.width()), toTwips(f.height()));
        } else {
            // With no main window, the whole screen stands in for its frame.
            m_main = QRect(QPoint(0, 0), m_screen);
        }
    }

    // Returns true only when a confirmed result was applied to an object or to the object
    // defaults. The link defaults give false even after OK, although they have been stored by
    // then.
    bool run()
    {
        if (Index == -3)
            return linkDefaults();
        if (Index >= 0) {
            ObjectRef checked;
            s.GetObjectData(Index, checked); // 522 unless the slot holds an object
            // A link is edited in its own window straight away; objects of other kinds go on to
            // objectDialog, which can open the same link window as an extra.
            if (s.slotAt(Index).Obj.Bs.ObjectType == ObjectKind::Link) {
                frmLink& link = *linkWindow();
                // Opened by a typed key: the keys after it go on into the description.
                if (!sAddStr.isEmpty())
                    link.typeOnInDescription();
                ModalRunner::run(link);
                // OK is disabled in browser mode, and this return also keeps the result from being
                // applied, however the window was closed.
                if (bBrowserMode)
                    return false;
                return s.ApplyLinkWindowResult(link, Index, bEnableCustomXML);
            }
        }
        return objectDialog();
    }

private:
    // Both values edit the same defaults; -4 differs only in that objectDialog opens on the shapes
    // tab.
    bool isDefault() const { return Index == -1 || Index == -4; }
    bool isSeveral() const { return Index == -2; }

    // The dialog's own size goes into the calculation, so it must have its final size before this
    // is called. Everything is in twips until the last step.
    void place(QWidget& dialog, const QPointF& anchor)
    {
        const QSize size(toTwips(dialog.width()), toTwips(dialog.height()));
        const QPoint at = StyleWindowPlacement::place(anchor.x(), anchor.y(), size, m_screen, m_main);
        dialog.move(toPixels(at.x()), toPixels(at.y()));
    }

    // Reads the position of the slot, so it may be called only when Index is 0 or more.
    QPointF objectAnchor(const QWidget& dialog) const
    {
        const ObjectPos& p = s.Slot(Index).Obj.Pos;
        return StyleWindowPlacement::objectAnchor(mainwin_left, mainwin_top, p.Left, p.Top, p.Width, p.Height,
                                                  QSize(toTwips(dialog.width()), toTwips(dialog.height())));
    }

    // Appends to the title already set, so callers must set their own title first: "Object Default
    // Style" becomes "Object Default Style [Browser Mode]".
    void setBrowserMode(QDialog& dialog, QPushButton* ok)
    {
        if (bBrowserMode)
            dialog.setWindowTitle(dialog.windowTitle() + kBrowserMode);
        ok->setEnabled(!bBrowserMode);
    }

    // The link default style. Browser mode keeps its look-but-do-not-change rule here as well.
    bool linkDefaults()
    {
        // A separate local window, because m_link belongs to the record of an object and there is
        // none here.
        frmLink link(m_mainwin);
        // A reference into the store: the assignments after the window closes change the defaults
        // directly.
        Objects::LinkDefaults& d = s.m_linkDefaults;
        link.setWindowTitle(QStringLiteral("Link Default Style"));
        // Tab 2 holds the custom XML. It is hidden together with the description, address and
        // browse controls because those belong to one particular link, not to a default style.
        link.tabLink->setTabVisible(2, false);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 link.lblDescription, link.txtDescription, link.cmdUseFileName, link.cmdUseFullLink,
                 link.lblAddress, link.txtLink, link.cmdBrowseFiles, link.cmdBrowseFolders, link.cmdBrowseWeb,
                 link.FrameBrowse})
            w->hide();
        (d.Type & LinkType::Open ? link.radOpen : link.radRun)->setChecked(true);
        link.chkDrawIcon->setChecked(!(d.Type & LinkType::NoIcon));
        link.picTextForeColor->setColor(d.ForeColor);
        link.cd = {d.FontName,   double(d.FontSize), d.FontBold,
                   d.FontItalic, d.FontUnderline,    d.FontStrikethru};
        link.txtTargetFrame->setText(d.TargetFrame);
        link.setTargetFrameAction(d.TargetAction);
        setBrowserMode(link, link.cmdOk);
        ModalRunner::run(link);
        // frmLink fills cmdOkTag in ok() and empties it in reject(), so an empty tag means the
        // window was not confirmed.
        if (link.cmdOkTag.isEmpty() || bBrowserMode)
            return false;
        // The type is rebuilt from nothing, which clears an earlier NoIcon bit; it is added again
        // below when the icon is switched off.
        d.Type = link.radRun->isChecked() ? LinkType::Run : LinkType::Open;
        if (link.chkDrawIcon->isChecked()) {
            d.Attributes = ObjectAttributeFlags::LinkWithIcon;
        } else {
            d.Type |= LinkType::NoIcon;
            // Only the MinimumSize bits go and the other attributes stay, whereas the icon case
            // above replaces the whole value.
            d.Attributes &= ~ObjectAttributeFlags::MinimumSize;
        }
        d.ForeColor = link.picTextForeColor->color();
        d.FontName = link.cd.FontName;
        d.FontSize = fontSize16(link.cd.FontSize);
        d.FontBold = link.cd.FontBold;
        d.FontItalic = link.cd.FontItalic;
        d.FontUnderline = link.cd.FontUnderline;
        d.FontStrikethru = link.cd.FontStrikethru;
        d.TargetFrame = link.txtTargetFrame->text();
        d.TargetAction = link.targetFrameAction();
        return false;
    }

    // The link window of the object, filled from its record.
    frmLink* linkWindow()
    {
        // Built and filled at the first request only. Opening it again from the object dialog
        // brings back the same window with what the user entered before, not a fresh copy of the
        // record.
        if (!m_link) {
            m_link = std::make_unique<frmLink>(m_mainwin);
            fillLinkForObject(*m_link);
        }
        return m_link.get();
    }

    // Copies the record into the widgets and changes nothing in the store; ApplyLinkWindowResult
    // is the way back.
    void fillLinkForObject(frmLink& link)
    {
        const ObjectRecord& r = s.Slot(Index);
        (r.LinkInfo.Type & LinkType::Open ? link.radOpen : link.radRun)->setChecked(true);
        link.chkDrawIcon->setChecked(!(r.LinkInfo.Type & LinkType::NoIcon));
        link.txtLink->setText(r.LinkInfo.Target);
        // Enter on a link keeps its description as it is.
        link.txtDescription->setText(sAddStr.startsWith(QChar(13)) ? r.Text
                                                                   : typedText(r.Text, sAddStr, QString()));
        // Puts the caret behind the last character, where further typing belongs.
        link.txtDescription->end(false);
        // An empty folder makes the link window disable both relative path choices.
        link.setCurrentPath(m_folder);
        setBrowserMode(link, link.cmdOk);
        place(link, objectAnchor(link));
        if (bEnableCustomXML)
            link.customXml->setText(r.Custom.trimmed());
        link.tabLink->setTabVisible(2, bEnableCustomXML);
        // The identifier fields start hidden in frmLink and appear only when there is something to
        // show.
        if (!r.GUID.isEmpty()) {
            link.txtGuid->setText(r.GUID);
            link.txtGuid->show();
            link.picGuid->show();
        }
        link.txtTargetFrame->setText(r.LinkInfo.TargetFrame);
        link.setTargetFrameAction(r.LinkInfo.TargetAction);
        link.picTextForeColor->setColor(r.ForeColor);
        link.cd = {r.FontName,        double(r.FontSize),   r.FontBold != 0,
                   r.FontItalic != 0, r.FontUnderline != 0, r.FontStrikethru != 0};
    }

    // Collects pointers into the store's own slots, so writing through them edits the objects
    // themselves. The defaults yield an empty list, a single object exactly one entry, and several
    // objects follow the order of Obj.
    std::vector<ObjectRecord*> edited()
    {
        std::vector<ObjectRecord*> records;
        if (isSeveral()) {
            for (const ObjectRef& o : Obj) {
                const int i = o.Bs.Index;
                // The list comes from the caller, so each index is checked before slotAt is used.
                if (i >= 0 && i < s.SlotCount()) {
                    ObjectRecord& r = s.slotAt(i);
                    // Only objects of the page; a stale entry is passed over.
                    if (r.State == SlotState::Live || r.State == SlotState::Moving)
                        records.push_back(&r);
                }
            }
        } else if (Index >= 0) {
            records.push_back(&s.slotAt(Index));
        }
        return records;
    }

    // Decides which controls fit one object, several, or the defaults. It must run before
    // fillStyle, which turns the advanced and custom XML tabs on again for a single object after
    // they are hidden here.
    void setUpMode(frmObjectStyle& dlg, const std::vector<ObjectRecord*>& records)
    {
        const bool one = Index >= 0;
        if (isDefault()) {
            dlg.setWindowTitle(QStringLiteral("Object Default Style"));
            dlg.Tag = QStringLiteral("D");
        }
        setBrowserMode(dlg, dlg.cmdOk);
        dlg.tabObject->setTabVisible(frmObjectStyle::TabAdvanced, false);
        dlg.tabObject->setTabVisible(frmObjectStyle::TabCustomXml, false);
        dlg.tabObject->setTabVisible(frmObjectStyle::TabSize, isDefault());
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.txtLineText, dlg.lblLineText, dlg.cmdTimeStamp,
                                                          dlg.chkPreviewColor, dlg.chkPreviewFont})
            w->setVisible(one);
        dlg.cmdFonts->setVisible(!isSeveral());
        dlg.imgDefault->setVisible(isDefault());
        dlg.lblDefault->setVisible(isDefault());
        dlg.picTool(ObjectKind::Link)->setVisible(isDefault());

        if (isDefault()) {
            dlg.markShape(s.ObjectDefaultType());
            dlg.txtObjectDefaultWidth->setText(QString::number(
                s.ObjectDefaultWidth() / kDocumentTwipsPerPixel, 'g', QLocale::FloatingPointShortest));
            dlg.txtObjectDefaultHeight->setText(QString::number(
                s.ObjectDefaultHeight() / kDocumentTwipsPerPixel, 'g', QLocale::FloatingPointShortest));
        } else if (const auto type =
                       common(records, [](const ObjectRecord& r) { return r.Obj.Bs.ObjectType; })) {
            // Reached only when the objects share one type. Otherwise no shape is marked here, and
            // readBack leaves the types alone unless the user marks one.
            dlg.markShape(*type);
        }
        if (one) {
            // front() is valid here because objectDialog has already returned if a single object
            // gave no record.
            dlg.setLineText(typedText(records.front()->Text, sAddStr, ProgramTexts::kCrLf));
            // Opened by a typed key: the keys after it go on into the text.
            if (!sAddStr.isEmpty())
                dlg.txtLineText->setFocus();
        }
    }

    // The defaults fill every control from the store. Records fill a control only where they have
    // a value in common, and readBack skips the negative readings and tagged swatches that stand
    // for "leave as it is".
    void fillStyle(frmObjectStyle& dlg, const std::vector<ObjectRecord*>& records)
    {
        if (isDefault()) {
            dlg.setTextAlignment(s.ObjectTextAlignment());
            dlg.setBorderWidth(s.ObjectBorderWidth());
            dlg.setBorderStyle(s.ObjectBorderStyle());
            dlg.LineColor->setColor(s.ObjectBorderColor());
            dlg.picTextBackColor->setColor(s.ObjectTextBackColor());
            dlg.picTextForeColor->setColor(s.ObjectTextForeColor());
            dlg.cd = {s.ObjectFontName(),   double(s.ObjectFontSize()), s.ObjectFontBold(),
                      s.ObjectFontItalic(), s.ObjectFontUnderline(),    s.ObjectFontStrikethru()};
            return;
        }
        const auto pick = [&](auto get) { return common(records, get); };
        if (const auto v = pick([](const ObjectRecord& r) { return r.TextAlignment; }))
            dlg.setTextAlignment(*v);
        if (const auto v = pick([](const ObjectRecord& r) { return r.BorderWidth; }))
            dlg.setBorderWidth(*v);
        if (const auto v = pick([](const ObjectRecord& r) { return r.BorderStyle; }))
            dlg.setBorderStyle(*v);
        fillSwatch(dlg.LineColor, pick([](const ObjectRecord& r) { return r.BorderColor; }));
        fillSwatch(dlg.picTextBackColor, pick([](const ObjectRecord& r) { return r.BackColor; }));
        fillSwatch(dlg.picTextForeColor, pick([](const ObjectRecord& r) { return r.ForeColor; }));
        // Fonts, identifier, custom XML and address are individual to an object, so they are not
        // filled for several. That is why readBack takes only bold from the font values in that
        // case.
        if (isSeveral())
            return;
        const ObjectRecord& r = *records.front();
        dlg.cd = {r.FontName,        double(r.FontSize),   r.FontBold != 0,
                  r.FontItalic != 0, r.FontUnderline != 0, r.FontStrikethru != 0};
        if (bEnableCustomXML) {
            dlg.customXml->setText(r.Custom.trimmed());
            dlg.tabObject->setTabVisible(frmObjectStyle::TabCustomXml, true);
        }
        dlg.txtGuid->setText(r.GUID);
        dlg.txtGuid->show();
        dlg.picGuid->show();
        dlg.tabObject->setTabVisible(frmObjectStyle::TabAdvanced, true);
        dlg.txtLink->setText(r.LinkInfo.Target);
    }

    // Anchors are in twips. The defaults and a multiple selection have no single object to stand
    // beside, so they get a fixed offset from the main window's corner.
    QPointF dialogAnchor(const QWidget& dlg) const
    {
        if (isDefault())
            return {mainwin_left + 1500, mainwin_top + 1500};
        if (isSeveral())
            return {mainwin_left + 3000, mainwin_top + 3000};
        return objectAnchor(dlg);
    }

    // Fills, places and shows the dialog, then reads it back on confirmation. Filling comes before
    // placing, and the record pointers stay in use across the modal run.
    bool objectDialog()
    {
        const std::vector<ObjectRecord*> records = edited();
        if (Index >= 0 && records.empty())
            return false;
        frmObjectStyle dlg(m_mainwin);
        // The dialog asks for the link window only when it wants it, so m_link stays null if the
        // user never opens it. The lambda keeps this, which outlives the local dialog.
        if (Index >= 0)
            dlg.linkWindow = [this] { return linkWindow(); };
        setUpMode(dlg, records);
        fillStyle(dlg, records);
        dlg.chkPreviewColor->setChecked(s.PreviewColor != 0);
        dlg.chkPreviewFont->setChecked(s.PreviewFont != 0);
        place(dlg, dialogAnchor(dlg));
        dlg.m_def_ObjectDefaultHeight = 630;
        dlg.m_def_ObjectDefaultWidth = 1425;
        dlg.twipsPerPixelX = kDocumentTwipsPerPixel;
        dlg.twipsPerPixelY = kDocumentTwipsPerPixel;
        dlg.setCurrentPath(m_folder);
        if (Index == -4)
            dlg.tabObject->setCurrentIndex(frmObjectStyle::TabShapes);

        ModalRunner::run(dlg);
        // The preview switches are stored before the cancel test, so they are kept after Cancel
        // and in browser mode too.
        s.PreviewColor = dlg.chkPreviewColor->isChecked() ? 1 : 0;
        s.PreviewFont = dlg.chkPreviewFont->isChecked() ? 1 : 0;
        // Browser mode looks but never changes, however the dialog was closed.
        if (dlg.Tag.compare(QLatin1String("CANCEL"), Qt::CaseInsensitive) == 0 || bBrowserMode)
            return false;
        readBack(dlg, records);
        return true;
    }

    // Returns the first marked kind in the given order, or -1 when none is marked. The order
    // decides if more than one is marked.
    int markedShape(const frmObjectStyle& dlg, std::initializer_list<int> order) const
    {
        for (int kind : order)
            if (dlg.shapeMarked(kind))
                return kind;
        return -1;
    }

    void readBack(frmObjectStyle& dlg, const std::vector<ObjectRecord*>& records)
    {
        // Must come before the dialog's own values are stored: further down the address in the
        // dialog's txtLink replaces the target written here. If the link window was opened but
        // cancelled, the call changes nothing.
        if (Index >= 0 && m_link)
            s.ApplyLinkWindowResult(*m_link, Index, bEnableCustomXML);
        // A negative reading of these three means there is no value to apply, so each is tested
        // before it is written.
        const int style = dlg.borderStyle();
        const int width = dlg.borderWidth();
        const int alignment = dlg.textAlignment();
        const FontValues& f = dlg.cd;
        if (isDefault()) {
            if (style >= 0)
                s.setObjectBorderStyle(style);
            if (width >= 0)
                s.setObjectBorderWidth(width);
            // No Tag test is needed for the defaults, since fillStyle always gave these swatches a
            // colour.
            s.setObjectBorderColor(dlg.LineColor->color());
            if (alignment >= 0)
                s.setObjectTextAlignment(alignment);
            s.setObjectTextForeColor(dlg.picTextForeColor->color());
            s.setObjectTextBackColor(dlg.picTextBackColor->color());
            s.setObjectFontName(f.FontName);
            s.setObjectFontBold(f.FontBold);
            s.setObjectFontItalic(f.FontItalic);
            s.setObjectFontSize(fontSize16(f.FontSize));
            s.setObjectFontUnderline(f.FontUnderline);
            s.setObjectFontStrikethru(f.FontStrikethru);
            s.modified = true;
            bool ok = false;
            // Text that is not a number leaves the stored size as it was. Pixels turn back into
            // twips: at 15 a pixel, "95" gives 1425.
            const double w = dlg.txtObjectDefaultWidth->text().toDouble(&ok);
            if (ok)
                s.setObjectDefaultWidth(GeneralFunctions::roundHalfEven(w * kDocumentTwipsPerPixel));
            const double h = dlg.txtObjectDefaultHeight->text().toDouble(&ok);
            if (ok)
                s.setObjectDefaultHeight(GeneralFunctions::roundHalfEven(h * kDocumentTwipsPerPixel));
            const int type = markedShape(dlg, {0, 4, 2, 50, 6});
            if (type >= 0)
                s.setObjectDefaultType(type);
            // The defaults belong to no object on the page, so the host is not told to redraw one.
            return;
        }

        for (ObjectRecord* r : records) {
            if (style >= 0)
                r->BorderStyle = style;
            if (width >= 0)
                r->BorderWidth = width;
            if (alignment >= 0)
                r->TextAlignment = alignment;
            // A swatch still tagged as having no colour is skipped, so mixed colours survive OK.
            if (dlg.LineColor->Tag.isEmpty())
                r->BorderColor = dlg.LineColor->color();
            if (dlg.picTextForeColor->Tag.isEmpty())
                r->ForeColor = dlg.picTextForeColor->color();
            if (dlg.picTextBackColor->Tag.isEmpty())
                r->BackColor = dlg.picTextBackColor->color();
        }
        if (isSeveral()) {
            for (ObjectRecord* r : records) {
                // Bold chosen in the dialog is set on each object. Bold can be taken away only
                // when cdTag is filled; with an empty tag an unset bold leaves the objects
                // unchanged.
                if (f.FontBold)
                    r->FontBold = -1;
                if (!dlg.cdTag.isEmpty())
                    r->FontBold = flag(f.FontBold);
            }
        } else {
            ObjectRecord& r = *records.front();
            // An emptied box removes the custom XML.
            if (bEnableCustomXML)
                r.Custom = dlg.customXml->text().trimmed();
            r.Text = dlg.lineText();
            r.FontName = f.FontName;
            r.FontBold = flag(f.FontBold);
            r.FontItalic = flag(f.FontItalic);
            r.FontSize = fontSize16(f.FontSize);
            r.FontUnderline = flag(f.FontUnderline);
            r.FontStrikethru = flag(f.FontStrikethru);
            r.LinkInfo.Target = dlg.txtLink->text();
        }
        s.modified = true;

        // Kind 6 is in the list for the defaults above but not in this one, so existing objects
        // are never turned into it here.
        const int type = markedShape(dlg, {0, 4, 2, 50});
        // A second pass, after all style fields are written, so that the host and the change event
        // see finished records. The new type is set before the host receives the object.
        for (ObjectRecord* r : records) {
            if (type >= 0)
                r->Obj.Bs.ObjectType = type;
            bool resize = true;
            bool alreadyLoaded = true;
            s.host().MoveResizeObject(r->Obj, resize, alreadyLoaded);
            s.raiseChangeObject(*r);
            // The host is handed a copy, so the record's own text cannot change through this
            // argument.
            QString text = r->Text;
            s.host().ChangeObjectText(r->Obj, text);
        }
        // Written last: the host calls and the change event above still see the previous
        // identifier.
        if (Index >= 0)
            records.front()->GUID = dlg.txtGuid->text();
    }

    Objects& s;
    const int Index;
    const std::vector<ObjectRef>& Obj;
    const bool bBrowserMode;
    // Used as twips without conversion, unlike the frame geometry taken from the widget.
    const double mainwin_left;
    const double mainwin_top;
    const QString sAddStr;
    const bool bEnableCustomXML;
    QWidget* m_mainwin;
    // Empty when the previous address gave no usable folder.
    QString m_folder;
    // In twips, as is m_main.
    QSize m_screen;
    QRect m_main;
    // Null until the link window is first asked for; readBack takes that as "nothing to apply".
    std::unique_ptr<frmLink> m_link;
};

// Blocks until the dialog is closed. Obj is only referenced, so the caller must leave the list
// unchanged meanwhile.
bool Objects::ShowObjectStyleWindow(int Index, const std::vector<ObjectRef>& Obj, bool bBrowserMode,
                                    double mainwin_left, double mainwin_top, const QString& sAddStr,
                                    const QString& sPreviousAddress, bool bEnableCustomXML, QWidget* mainwin)
{
    ObjectStyleWindow window(*this, Index, Obj, bBrowserMode, mainwin_left, mainwin_top, sAddStr,
                             sPreviousAddress, bEnableCustomXML, mainwin);
    return window.run();
}

// Copies a confirmed link window into the slot's record. An object that merely carries a link
// takes only the link data; its text, colour, font, attributes and custom XML are left to the
// object dialog. An unconfirmed window returns false with nothing touched.
bool Objects::ApplyLinkWindowResult(frmLink& linkWindow, int Index, bool bEnableCustomXML)
{
    const BusyPointer busy(Qt::BusyCursor); // while the dialog's result is copied
    frmLink& w = linkWindow;
    if (w.cmdOkTag.isEmpty())
        return false;
    ObjectRecord& r = slotAt(Index);
    const bool link = r.Obj.Bs.ObjectType == ObjectKind::Link;
    // An emptied box removes the custom XML.
    if (link && bEnableCustomXML)
        r.Custom = w.customXml->text().trimmed();
    modified = true;
    r.LinkInfo.Folder = w.IsFolder;
    // Assigning drops an earlier NoIcon bit, which only the link case below can set again.
    r.LinkInfo.Type = w.radRun->isChecked() ? LinkType::Run : LinkType::Open;
    if (link) {
        if (w.chkDrawIcon->isChecked()) {
            r.Obj.Bs.Attributes = ObjectAttributeFlags::LinkWithIcon;
        } else {
            r.LinkInfo.Type |= LinkType::NoIcon;
            r.Obj.Bs.Attributes &= ~ObjectAttributeFlags::MinimumSize;
        }
    }
    r.LinkInfo.Target = w.txtLink->text();
    if (link)
        r.Text = w.txtDescription->text();
    r.LinkInfo.TargetFrame = removeFrameChars(w.txtTargetFrame->text());
    r.LinkInfo.TargetAction = w.targetFrameAction();
    // For a link this window is the sole source of colour and font, so they are taken here.
    if (link) {
        r.ForeColor = w.picTextForeColor->color();
        r.FontName = w.cd.FontName;
        r.FontBold = flag(w.cd.FontBold);
        r.FontItalic = flag(w.cd.FontItalic);
        r.FontSize = fontSize16(w.cd.FontSize);
        r.FontUnderline = flag(w.cd.FontUnderline);
        r.FontStrikethru = flag(w.cd.FontStrikethru);
    }
    return true;
}
