/*
 * Loads, defaults and stores the toolbar's look and its buttons through a property bag.
 * InitProperties gives a new toolbar its defaults, ReadProperties fills the same members from a
 * bag, and WriteProperties puts them back under the same names. The reader mostly assigns members
 * directly instead of going through the setters, so it keeps Redraw false while it works and asks
 * for one Refresh at the end. Buttons are stored flat, as numbered names counted from 1, and
 * ButtonCount tells the reader how many sets to look for.
 */
#include "qvtToolbar.h"

#include "base/ZlError.h"
#include "toolbar/ToolbarPropertyBag.h"

#include <QApplication>

namespace {

// These defaults are shared by the reader and the writer, so both always agree on what a property
// is worth when it was left at its default. Changing a value here changes the colour that a bag
// without that property loads with.
constexpr ColorValue kTextColor = 0x80000008u;
constexpr ColorValue kTextDisabledColor = 0x80000011u;
constexpr ColorValue kBackColor = 0x8000000Fu;
constexpr ColorValue kHighlightColor = 0x80000014u;
constexpr ColorValue kShadowColor = 0x80000010u;
constexpr ColorValue kHighlightDarkColor = 0x80000016u;
constexpr ColorValue kShadowDarkColor = 0x80000015u;
constexpr ColorValue kHotTrackingColor = 0x8000000Du;
constexpr ColorValue kMaskColor = 0xFF00FFu;

// Builds the name of a per-button property: the prefix "ButtonCaption" with 3 gives
// "ButtonCaption3". There is no separator or padding, and the reader and writer must both use this
// form to find each other's entries.
QString numbered(const char* prefix, int i)
{
    return QLatin1String(prefix) + QString::number(i);
}

} // namespace

// Gives the parent's font, or the application's when the toolbar has no parent. The result serves
// as the default for both fonts, so that default depends on where the toolbar sits at the moment
// of the call.
QFont qvtToolbar::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// Sets only the members whose starting value is worth stating; the button array, the button count
// and the alignment are not touched.
void qvtToolbar::InitProperties()
{
    // The sides are indexed left 0, top 1, right 2, bottom 3, as the property names in
    // ReadProperties show.
    m_borderSide[0] = m_borderSide[1] = m_borderSide[2] = m_borderSide[3] = true;
    m_disabledText3D = true;
    m_playSounds = true;
    m_showToolTips = true;
    m_backStyle = 1;
    m_captionOptions = iftoShowLabels;
    m_borderStyle = tbbsRaised;
    m_backColor = kBackColor;
    m_highlightColor = kHighlightColor;
    m_shadowColor = kShadowColor;
    m_highlightDarkColor = kHighlightDarkColor;
    m_shadowDarkColor = kShadowDarkColor;
    m_textColor = kTextColor;
    m_textDisabledColor = kTextDisabledColor;
    m_hotTrackingColor = kHotTrackingColor;
    m_captionAlignment = ifcaCaptionOnRight;
    // The base class call sets the font without the Refresh and report that the toolbar's own
    // setFont adds; the Refresh at the end covers all of these assignments.
    QWidget::setFont(ambientFont());
    m_toolTipFont = ambientFont();
    Redraw = true;
    Refresh();
}

void qvtToolbar::ReadProperties(const ToolbarPropertyBag& PropBag)
{
    // Redraw stays false until the last button is loaded, because setEnabled further down calls
    // Refresh while the new button slots are still null.
    Redraw = false;
    // Taken once, before the toolbar's own font is replaced, and used as the default for both
    // fonts.
    const QFont ambient = ambientFont();
    m_disabledText3D = PropBag.readBool(QStringLiteral("DisabledText3D"), true);
    m_fixedSize = PropBag.readSingle(QStringLiteral("FixedSize"), 0);
    // A stored NaN or infinity becomes 0, the same rule that setFixedSize applies.
    if (!std::isfinite(m_fixedSize))
        m_fixedSize = 0;
    // The valid... helpers turn an unknown stored code into the default, so an odd bag still loads
    // instead of raising an error.
    m_style = validSizeStyle(PropBag.readLong(QStringLiteral("Style"), tbtsVariable));
    m_toolTipFont = PropBag.readFont(QStringLiteral("ToolTipFont"), ambient);
    m_textColor = PropBag.readColor(QStringLiteral("TextColor"), kTextColor);
    m_textDisabledColor = PropBag.readColor(QStringLiteral("TextDisabledColor"), kTextDisabledColor);
    m_solidChecked = PropBag.readBool(QStringLiteral("SolidChecked"), false);
    m_buttonGap = PropBag.readInteger(QStringLiteral("ButtonGap"), 0);
    // Kept as stored: a border style that names nothing draws no border.
    m_borderStyle = PropBag.readLong(QStringLiteral("BorderStyle"), tbbsRaised);
    m_borderSide[0] = PropBag.readBool(QStringLiteral("BorderLeft"), true);
    m_borderSide[1] = PropBag.readBool(QStringLiteral("BorderTop"), true);
    m_borderSide[2] = PropBag.readBool(QStringLiteral("BorderRight"), true);
    m_borderSide[3] = PropBag.readBool(QStringLiteral("BorderBottom"), true);
    m_doubleTop = PropBag.readBool(QStringLiteral("DoubleTopBorder"), false);
    m_doubleBottom = PropBag.readBool(QStringLiteral("DoubleBottomBorder"), false);
    m_backColor = PropBag.readColor(QStringLiteral("BackColor"), kBackColor);
    m_highlightColor = PropBag.readColor(QStringLiteral("HighlightColor"), kHighlightColor);
    m_shadowColor = PropBag.readColor(QStringLiteral("ShadowColor"), kShadowColor);
    m_highlightDarkColor = PropBag.readColor(QStringLiteral("HighlightDarkColor"), kHighlightDarkColor);
    m_shadowDarkColor = PropBag.readColor(QStringLiteral("ShadowDarkColor"), kShadowDarkColor);
    m_playSounds = PropBag.readBool(QStringLiteral("PlaySounds"), true);
    QWidget::setFont(PropBag.readFont(QStringLiteral("Font"), ambient));
    m_appearance = validAppearance(PropBag.readLong(QStringLiteral("Appearance"), ifcaStandard));
    const int count = PropBag.readInteger(QStringLiteral("ButtonCount"), 0);
    // A negative count ends the load before the button array is sized from it. Zero is allowed: it
    // gives an array with one slot and a button loop that never runs.
    if (count < 0)
        throw ZlError(ZlErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    m_showToolTips = PropBag.readBool(QStringLiteral("ShowToolTips"), true);
    m_mousePointer = validMousePointer(PropBag.readLong(QStringLiteral("MousePointer"), 0));
    m_mouseIcon = PropBag.readPicture(QStringLiteral("MouseIcon"));
    // Must follow the two reads above, since the choice of cursor depends on both the pointer code
    // and the icon.
    applyCursor();

    // Buttons are numbered from 1, so one extra slot is needed: a count of 3 gives slots 0 to 3,
    // and the loops leave slot 0 alone. The old entries are all replaced by null, so nothing from
    // an earlier load carries over.
    m_buttons.assign(static_cast<size_t>(count) + 1, nullptr);
    m_buttonCount = count;
    m_autoSizeDone = false;

    // This goes through the setter, not the field, because the widget's own enabled state and the
    // two timers must follow the stored value. It also calls Refresh and report.
    setEnabled(PropBag.readBool(QStringLiteral("Enabled"), true));

    m_captionOptions =
        validCaptionOptions(PropBag.readLong(QStringLiteral("CaptionOptions"), iftoShowLabels));
    m_showSeparators = PropBag.readBool(QStringLiteral("ShowSeparators"), false);
    m_hotTracking = PropBag.readBool(QStringLiteral("HotTracking"), false);
    m_hotTrackingColor = PropBag.readColor(QStringLiteral("HotTrackingColor"), kHotTrackingColor);
    m_boldOnChecked = PropBag.readBool(QStringLiteral("BoldOnChecked"), false);
    m_captionAlignment =
        validCaptionAlignment(PropBag.readLong(QStringLiteral("CaptionAlignment"), ifcaCaptionOnRight));
    m_autoSize = PropBag.readBool(QStringLiteral("AutoSize"), false);
    // An aligned toolbar cannot size itself. setAutoSize answers that combination with an error,
    // while loading just drops the flag.
    if (m_align != 0)
        m_autoSize = false;
    // Kept as stored, without the 0 or 1 check of setBackStyle. A stored 5 stays 5 and counts as
    // non-zero in the mask test below.
    m_backStyle = PropBag.readLong(QStringLiteral("BackStyle"), 1);

    // Each name left out of the bag takes the default given here, so a button with no entries at
    // all still becomes an enabled, visible one with an empty caption.
    for (int i = 1; i <= count; ++i) {
        clsBSButton& b = buttonAt(i);
        b.Enabled = PropBag.readBool(numbered("ButtonEnabled", i), true);
        b.Checked = PropBag.readBool(numbered("ButtonChecked", i), false);
        b.Caption = PropBag.readString(numbered("ButtonCaption", i), {});
        b.Description = PropBag.readString(numbered("ButtonDescription", i), {});
        b.Key = PropBag.readString(numbered("ButtonKey", i), {});
        b.UseMaskColor = PropBag.readBool(numbered("ButtonUseMaskColor", i), true);
        b.MaskColor = PropBag.readColor(numbered("ButtonMaskColor", i), kMaskColor);
        // Picture index 0 is the normal picture, 1 the one for hovering and 2 the one for pressed.
        // WriteProperties and PictureWidth use the same numbering.
        b.setAPicture(0, PropBag.readPicture(numbered("ButtonPicture", i)));
        b.setAPicture(1, PropBag.readPicture(numbered("ButtonPictureOver", i)));
        b.setAPicture(2, PropBag.readPicture(numbered("ButtonPictureDown", i)));
        // The stored name is ButtonWidth but the value lands in PlaceholderSize; the writer uses
        // the same pair. A value that is not finite becomes 0.
        const float width = PropBag.readSingle(numbered("ButtonWidth", i), 0);
        b.PlaceholderSize = std::isfinite(width) ? width : 0.0f;
        b.Style = validButtonStyle(PropBag.readLong(numbered("ButtonStyle", i), tbbsButton));
        b.ToolTipText = PropBag.readString(numbered("ButtonToolTipText", i), {});
        b.Visible = PropBag.readBool(numbered("ButtonVisible", i), true);
        b.AlwaysShowCaption = PropBag.readBool(numbered("ButtonAlwaysShowCaption", i), false);
        b.GroupID = PropBag.readInteger(numbered("ButtonGroupID", i), 0);
    }

    // Redraw has to be true again before the Refresh below, which is the one meant to show the
    // loaded state.
    Redraw = true;
    // Any non-zero back style drops a window mask left from before the load, so the whole widget
    // area shows again.
    if (m_backStyle != 0)
        clearMask();
    Refresh();
}

// Each default passed here equals the one ReadProperties uses for the same name. Change them in
// pairs, or a value left at its default could come back as something else.
void qvtToolbar::WriteProperties(ToolbarPropertyBag& PropBag)
{
    const QFont ambient = ambientFont();
    PropBag.writeBool(QStringLiteral("DisabledText3D"), m_disabledText3D, true);
    PropBag.writeSingle(QStringLiteral("FixedSize"), m_fixedSize, 0);
    PropBag.writeLong(QStringLiteral("Style"), m_style, tbtsVariable);
    PropBag.writeFont(QStringLiteral("ToolTipFont"), m_toolTipFont, ambient);
    PropBag.writeColor(QStringLiteral("TextColor"), m_textColor, kTextColor);
    PropBag.writeColor(QStringLiteral("TextDisabledColor"), m_textDisabledColor, kTextDisabledColor);
    PropBag.writeInteger(QStringLiteral("ButtonGap"), m_buttonGap, 0);
    PropBag.writeLong(QStringLiteral("BorderStyle"), m_borderStyle, tbbsRaised);
    PropBag.writeBool(QStringLiteral("BorderLeft"), m_borderSide[0], true);
    PropBag.writeBool(QStringLiteral("BorderTop"), m_borderSide[1], true);
    PropBag.writeBool(QStringLiteral("BorderRight"), m_borderSide[2], true);
    PropBag.writeBool(QStringLiteral("BorderBottom"), m_borderSide[3], true);
    PropBag.writeBool(QStringLiteral("DoubleTopBorder"), m_doubleTop, false);
    PropBag.writeBool(QStringLiteral("DoubleBottomBorder"), m_doubleBottom, false);
    PropBag.writeColor(QStringLiteral("BackColor"), m_backColor, kBackColor);
    PropBag.writeColor(QStringLiteral("HighlightColor"), m_highlightColor, kHighlightColor);
    PropBag.writeColor(QStringLiteral("ShadowColor"), m_shadowColor, kShadowColor);
    PropBag.writeColor(QStringLiteral("HighlightDarkColor"), m_highlightDarkColor, kHighlightDarkColor);
    PropBag.writeColor(QStringLiteral("ShadowDarkColor"), m_shadowDarkColor, kShadowDarkColor);
    PropBag.writeFont(QStringLiteral("Font"), font(), ambient);
    PropBag.writeLong(QStringLiteral("Appearance"), m_appearance, ifcaStandard);
    // Writes the toolbar's own flag and not QWidget::isEnabled, which is also false when only a
    // parent is disabled; storing that would turn the parent's state into the toolbar's.
    PropBag.writeBool(QStringLiteral("Enabled"), m_enabled, true);
    // The count is passed with no default, and it is what makes the numbered entries below
    // readable: the reader looks at no button beyond it.
    PropBag.writeInteger(QStringLiteral("ButtonCount"), static_cast<std::int16_t>(m_buttonCount),
                         std::nullopt);
    PropBag.writeBool(QStringLiteral("PlaySounds"), m_playSounds, true);
    PropBag.writeBool(QStringLiteral("ShowToolTips"), m_showToolTips, true);
    PropBag.writeLong(QStringLiteral("MousePointer"), m_mousePointer, 0);
    PropBag.writePicture(QStringLiteral("MouseIcon"), m_mouseIcon);
    PropBag.writeLong(QStringLiteral("CaptionOptions"), m_captionOptions, iftoShowLabels);
    PropBag.writeBool(QStringLiteral("SolidChecked"), m_solidChecked, false);
    PropBag.writeBool(QStringLiteral("ShowSeparators"), m_showSeparators, false);
    PropBag.writeBool(QStringLiteral("HotTracking"), m_hotTracking, false);
    PropBag.writeColor(QStringLiteral("HotTrackingColor"), m_hotTrackingColor, kHotTrackingColor);
    PropBag.writeBool(QStringLiteral("BoldOnChecked"), m_boldOnChecked, false);
    PropBag.writeLong(QStringLiteral("CaptionAlignment"), m_captionAlignment, ifcaCaptionOnRight);
    PropBag.writeBool(QStringLiteral("AutoSize"), m_autoSize, false);
    PropBag.writeLong(QStringLiteral("BackStyle"), m_backStyle, 1);

    // Runs from 1 to the count, matching the reader's numbering, so button 1 is stored with the
    // suffix 1.
    for (int i = 1; i <= m_buttonCount; ++i) {
        const clsBSButton& b = buttonAt(i);
        PropBag.writeBool(numbered("ButtonEnabled", i), b.Enabled, true);
        PropBag.writeBool(numbered("ButtonChecked", i), b.Checked, false);
        PropBag.writeString(numbered("ButtonCaption", i), b.Caption, {});
        PropBag.writeString(numbered("ButtonDescription", i), b.Description, {});
        PropBag.writeString(numbered("ButtonKey", i), b.Key, {});
        PropBag.writeBool(numbered("ButtonUseMaskColor", i), b.UseMaskColor, true);
        PropBag.writeColor(numbered("ButtonMaskColor", i), b.MaskColor, kMaskColor);
        PropBag.writePicture(numbered("ButtonPicture", i), b.APicture(0));
        PropBag.writePicture(numbered("ButtonPictureOver", i), b.APicture(1));
        PropBag.writePicture(numbered("ButtonPictureDown", i), b.APicture(2));
        PropBag.writeSingle(numbered("ButtonWidth", i), b.PlaceholderSize, 0);
        PropBag.writeLong(numbered("ButtonStyle", i), b.Style, tbbsButton);
        PropBag.writeString(numbered("ButtonToolTipText", i), b.ToolTipText, {});
        PropBag.writeBool(numbered("ButtonVisible", i), b.Visible, true);
        PropBag.writeBool(numbered("ButtonAlwaysShowCaption", i), b.AlwaysShowCaption, false);
        PropBag.writeInteger(numbered("ButtonGroupID", i), b.GroupID, 0);
    }
}
