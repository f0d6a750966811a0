/*
 * Builds a page of lists, check boxes and one number field, and moves values between them and the
 * selected toolbars. The constructor creates the controls, then stretches a fixed layout to suit
 * the current font. SelectionChanged loads the first toolbar's settings and clears the page's
 * changed mark, which a control sets again when its value changes. ApplyChanges writes the
 * controls back one setting at a time, so a refused setting does not stop the next. List indexes
 * serve directly as the toolbar's setting codes, so the order of the entries matters.
 */
#include "ppgTBGeneral.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "platform/MsgBox.h"
#include "toolbar/ToolbarFieldFilter.h"
#include "toolbar/qvtToolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The page is laid out in twips at 15 twips per pixel.
QRect twips(int left, int top, int width, int height)
{
    // Whole-number division drops any remainder, so layout values should stay multiples of 15:
    // 1725 by 315 twips becomes 115 by 21 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Reads a button gap from text. An empty result means success; otherwise the result is the error
// text and out is untouched. ApplyChanges compares this text to choose the error number, so its
// wording has to stay the same in both places.
QString gapError(const QString& text, std::int16_t& out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return QStringLiteral("Type mismatch");
    if (v < -32768.5 || v > 32767.5)
        return QStringLiteral("Overflow");
    out = static_cast<std::int16_t>(GeneralFunctions::roundHalfEven(v));
    return {};
}

} // namespace

ppgTBGeneral::ppgTBGeneral(QWidget* parent) : ToolbarPropertyPage(parent)
{
    setWindowTitle(QStringLiteral("General"));
    // Widgets are collected with their unscaled rectangles because the scale depends on the
    // largest need among them, known only once they all exist. A widget left out of this list gets
    // no geometry.
    std::vector<std::pair<QWidget*, QRect>> placed;
    auto label = [&](const char* text, QRect r) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        placed.emplace_back(l, r);
        return l;
    };
    // Creates a list whose entry positions are the setting codes: the first entry is code 0.
    // Inserting or reordering entries would change what SelectionChanged shows and what
    // ApplyChanges stores.
    auto list = [&](const char* name, QStringList items, QRect r) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        // The leading space becomes part of the entry's text, so a search by text would have to
        // include it.
        for (QString& item : items)
            item.prepend(u' ');
        c->addItems(items);
        placed.emplace_back(c, r);
        // Connected after the entries are added, because the first one added moves the index from
        // -1 to 0 and would already mark the page as changed.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { setChanged(true); });
        return c;
    };
    auto check = [&](const char* name, const char* text, QRect r) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QLatin1String(name));
        placed.emplace_back(c, r);
        // The toggled signal also fires when code sets the box, which is why SelectionChanged
        // clears the changed mark at its end.
        connect(c, &QCheckBox::toggled, this, [this] { setChanged(true); });
        return c;
    };

    QLabel* l = label("&Appearance:", twips(135, 90, 915, 195));
    cboAppearance = list("cboAppearance", {"ifcaStandard", "ifcaFlat"}, twips(135, 315, 1725, 315));
    // The buddy link lets the label's Alt shortcut move the focus to the list. The variable l is
    // reused for the next label, so each link is made before that.
    l->setBuddy(cboAppearance);
    l = label("Border&Style:", twips(135, 765, 855, 195));
    cboBorderStyle =
        list("cboBorderStyle",
             {"tbbsNone", "tbbsInset", "tbbsRaised", "tbbsFrame", "tbbsInsetButton", "tbbsRaisedButton"},
             twips(135, 990, 1725, 315));
    l->setBuddy(cboBorderStyle);
    l = label("Caption&Options:", twips(135, 1440, 1125, 195));
    cboCaption = list("cboCaption", {"iftoNoLabels", "iftoShowLabels", "iftoSelectedLabels"},
                      twips(135, 1665, 1725, 315));
    l->setBuddy(cboCaption);
    l = label("CaptionAlignm&ent:", twips(135, 2115, 1275, 195));
    cboAlignment =
        list("cboAlignment",
             {"ifcaCaptionOnTop", "ifcaCaptionOnBottom", "ifcaCaptionOnLeft", "ifcaCaptionOnRight"},
             twips(135, 2340, 1725, 315));
    l->setBuddy(cboAlignment);
    l = label("Button&Gap:", twips(135, 2790, 810, 195));
    txtField = new QLineEdit(this);
    txtField->setObjectName(QStringLiteral("txtField"));
    placed.emplace_back(txtField, twips(135, 3015, 600, 285));
    ToolbarFieldFilter::install(txtField, true);
    connect(txtField, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    l->setBuddy(txtField);
    l = label("St&yle:", twips(135, 3465, 390, 195));
    cboStyle = list("cboStyle", {"tbtsVariable", "tbtsFixed"}, twips(135, 3690, 1725, 315));
    l->setBuddy(cboStyle);

    chkBorderTop = check("chkBorderTop", "Border&Top", twips(2205, 90, 1965, 285));
    chkBorderLeft = check("chkBorderLeft", "Border&Left", twips(2205, 405, 1965, 285));
    chkBorderRight = check("chkBorderRight", "Border&Right", twips(2205, 720, 1965, 285));
    chkBorderBottom = check("chkBorderBottom", "Border&Bottom", twips(2205, 1035, 1965, 285));
    chkBold = check("chkBold", "BoldOn&Checked", twips(2205, 1485, 1965, 285));
    chkShowSeparators = check("chkShowSeparators", "Sho&wSeparators", twips(2205, 1800, 1965, 285));
    chkSolidChecked = check("chkSolidChecked", "SolidChec&ked", twips(2205, 2115, 1965, 285));
    chkAutoSize = check("chkAutoSize", "AutoSi&ze", twips(2205, 2565, 1965, 285));
    chkDisabled = check("chkDisabled", "DisabledText&3D", twips(2205, 2970, 1965, 285));
    chkEnabled = check("chkEnabled", "&Enabled", twips(2205, 3420, 1965, 285));
    chkDoubleTopBorder = check("chkDoubleTopBorder", "Dou&bleTopBorder", twips(4275, 90, 1965, 285));
    chkDoubleBottomBorder =
        check("chkDoubleBottomBorder", "DoubleBotto&mBorder", twips(4275, 405, 1965, 285));
    chkSounds = check("chkSounds", "Play&Sounds", twips(4275, 1485, 1635, 240));
    chkShowToolTips = check("chkShowToolTips", "Show&ToolTips", twips(4275, 1800, 1635, 240));

    // The layout in twips fits the small dialog font it was made for; with a larger font the whole
    // page grows alike, so that every text fits and nothing overlaps.
    double fx = 1.0, fy = 1.0;
    for (const auto& [w, r] : placed) {
        // A text field asks for room for many characters; the gap field needs few.
        const QSize hint = qobject_cast<QLineEdit*>(w) ? w->minimumSizeHint() : w->sizeHint();
        // The neediest widget sets the factor for the whole page: a check box 131 pixels wide that
        // asks for 262 makes fx 2.0. Starting at 1.0 means the page never shrinks below its base
        // layout.
        fx = std::max(fx, static_cast<double>(hint.width()) / std::max(1, r.width()));
        fy = std::max(fy, static_cast<double>(hint.height()) / std::max(1, r.height()));
    }
    // The cap keeps the page within three times its base size of 421 by 273 pixels, so at most
    // 1263 by 819.
    fx = std::min(fx, 3.0);
    fy = std::min(fy, 3.0);
    auto scaled = [&](int v, double f) { return GeneralFunctions::roundHalfEven(v * f); };
    for (const auto& [w, r] : placed)
        w->setGeometry(scaled(r.x(), fx), scaled(r.y(), fy), scaled(r.width(), fx), scaled(r.height(), fy));
    setFixedSize(scaled(6315 / 15, fx), scaled(4095 / 15, fy));
}

// Keeps the selection's order, so the first toolbar found is the one SelectionChanged shows. Other
// widgets and null entries fail the cast and are skipped.
QList<qvtToolbar*> ppgTBGeneral::toolbars() const
{
    QList<qvtToolbar*> out;
    for (QWidget* w : SelectedControls)
        if (auto* tb = qobject_cast<qvtToolbar*>(w))
            out << tb;
    return out;
}

void ppgTBGeneral::SelectionChanged()
{
    const QList<qvtToolbar*> all = toolbars();
    // Without a toolbar in the selection, the controls and the changed mark stay as they were.
    if (all.isEmpty())
        return;
    qvtToolbar* tb = all.first();
    // A stored code that names no entry leaves its list without a selection.
    auto pick = [](QComboBox* c, int code) {
        // With the six border styles, code 5 selects the last entry, while 6 gives -1.
        // ApplyChanges skips a list at -1, so an unlisted code survives an apply unless the user
        // picks an entry.
        c->setCurrentIndex(code >= 0 && code < c->count() ? code : -1);
    };
    chkSounds->setChecked(tb->PlaySounds());
    chkShowToolTips->setChecked(tb->ShowToolTips());
    chkSolidChecked->setChecked(tb->SolidChecked());
    chkDoubleTopBorder->setChecked(tb->DoubleTopBorder());
    chkDoubleBottomBorder->setChecked(tb->DoubleBottomBorder());
    chkBorderBottom->setChecked(tb->BorderBottom());
    chkBorderRight->setChecked(tb->BorderRight());
    chkBorderLeft->setChecked(tb->BorderLeft());
    chkBorderTop->setChecked(tb->BorderTop());
    chkDisabled->setChecked(tb->DisabledText3D());
    chkEnabled->setChecked(tb->Enabled());
    pick(cboBorderStyle, tb->BorderStyle());
    pick(cboStyle, tb->Style());
    pick(cboAppearance, tb->Appearance());
    pick(cboCaption, tb->CaptionOptions());
    chkBold->setChecked(tb->BoldOnChecked());
    chkAutoSize->setChecked(tb->AutoSize());
    chkShowSeparators->setChecked(tb->ShowSeparators());
    pick(cboAlignment, tb->CaptionAlignment());
    txtField->setText(QString::number(tb->ButtonGap()));
    // Has to come last: filling the controls above fires their change signals, which mark the page
    // as changed although the user edited nothing.
    setChanged(false);
}

void ppgTBGeneral::ApplyChanges()
{
    // The same control values go to each toolbar, so settings that differed between them become
    // equal. A refused value is reported again for each toolbar that refuses it.
    for (qvtToolbar* tb : toolbars()) {
        // Each assignment on its own: a refused value is reported and the others still go in.
        auto assign = [this](const std::function<void()>& f) {
            try {
                f();
            } catch (const ZlError& e) {
                MsgBox::ask(e.description, MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                            ProgramTexts::kProgram, 0, this);
            }
        };
        auto listed = [&](QComboBox* c, void (qvtToolbar::*set)(int)) {
            // A list without a selection leaves its setting alone.
            if (c->currentIndex() >= 0)
                assign([&] { (tb->*set)(c->currentIndex()); });
        };
        // Stays off while the settings go in one by one. A ZlError is caught inside assign, so a
        // refused setting still lets the code reach the line that turns it back on.
        tb->Redraw = false;
        assign([&] { tb->setPlaySounds(chkSounds->isChecked()); });
        assign([&] { tb->setShowToolTips(chkShowToolTips->isChecked()); });
        assign([&] { tb->setSolidChecked(chkSolidChecked->isChecked()); });
        listed(cboStyle, &qvtToolbar::setStyle);
        listed(cboCaption, &qvtToolbar::setCaptionOptions);
        assign([&] { tb->setDoubleTopBorder(chkDoubleTopBorder->isChecked()); });
        assign([&] { tb->setDoubleBottomBorder(chkDoubleBottomBorder->isChecked()); });
        assign([&] { tb->setBorderBottom(chkBorderBottom->isChecked()); });
        assign([&] { tb->setBorderRight(chkBorderRight->isChecked()); });
        assign([&] { tb->setBorderLeft(chkBorderLeft->isChecked()); });
        assign([&] { tb->setBorderTop(chkBorderTop->isChecked()); });
        listed(cboBorderStyle, &qvtToolbar::setBorderStyle);
        listed(cboAppearance, &qvtToolbar::setAppearance);
        assign([&] {
            std::int16_t gap = 0;
            const QString error = gapError(txtField->text(), gap);
            // Throwing sends a bad gap text through the same message box as a value refused by the
            // toolbar. setButtonGap is then not reached, and the toolbar keeps its old gap.
            if (!error.isEmpty())
                throw ZlError(error == QLatin1String("Overflow") ? ZlErrorNumber::Overflow
                                                                 : ZlErrorNumber::TypeMismatch,
                              error);
            tb->setButtonGap(gap);
        });
        assign([&] { tb->setBoldOnChecked(chkBold->isChecked()); });
        assign([&] { tb->setShowSeparators(chkShowSeparators->isChecked()); });
        assign([&] { tb->setAutoSize(chkAutoSize->isChecked()); });
        listed(cboAlignment, &qvtToolbar::setCaptionAlignment);
        assign([&] { tb->setDisabledText3D(chkDisabled->isChecked()); });
        assign([&] { tb->setEnabled(chkEnabled->isChecked()); });
        tb->Redraw = true;
        assign([&] { tb->Refresh(); });
    }
}
