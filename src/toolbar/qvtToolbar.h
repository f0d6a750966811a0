#pragma once

#include "base/Colors.h"
#include "toolbar/TbPicture.h"
#include "toolbar/ToolbarTypes.h"
#include "toolbar/clsBSButton.h"
#include "toolbar/clsLogFont.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ToolbarPropertyBag;
class TextMeasurer;
struct ZlError;

// The owner-drawn toolbar: buttons with pictures and captions in a row (when at least as wide as
// high) or a column, drawn into a persistent image that the widget shows. A button is designated by
// its position (1 to ButtonCount) or by its key; position 0 is a hidden spare. Setters store, apply
// their side rules, ask for the smallest repaint and report the property as changed. Misuse raises
// numbered errors (qvtToolbarError); in the host's design mode they are shown instead.
class qvtToolbar : public QWidget
{
    Q_OBJECT

public:
    // The pointer as the mouse handling last saw it; painting reads it.
    struct MouseState
    {
        bool MouseButtonDown = false;
        int HotButton = 0;
        int HotButtonAtPress = 0;
        int ButtonUnderCursor = 0;
        bool ClickConsumed = false;
        float MouseX = 0;
        float MouseY = 0;
    };

    // Error texts the toolbar raises.
    static const QString ElementNotFoundText;
    static const QString InvalidIndexText;
    static const QString AutoSizeAlignedText;
    static constexpr long ElementNotFound = 35601;
    static constexpr long InvalidPropertyValue = 380;
    static constexpr long ObjectRequired = 424;
    static constexpr long AutoSizeAligned = 0x80040001L;

    // Created with Redraw off: nothing is laid out or painted until InitProperties or
    // ReadProperties has set it up.
    explicit qvtToolbar(QWidget* parent = nullptr);
    ~qvtToolbar() override;

    // --- life cycle ---
    // A toolbar newly placed by its host: the defaults, then Redraw on and a Refresh.
    void InitProperties();
    // Settings and buttons from the host's store, then Redraw on and a Refresh. A value the store
    // cannot give as its key's type throws ZlError and leaves Redraw off.
    void ReadProperties(const ToolbarPropertyBag& PropBag);
    // Writes what differs from the defaults, and always ButtonCount.
    void WriteProperties(ToolbarPropertyBag& PropBag);

    // While false, Refresh and RefreshButton neither lay out nor paint.
    bool Redraw = false;

    // --- host side ---
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool on) { m_designMode = on; }
    // The host's edge alignment of the control; 0 none.
    int Align() const { return m_align; }
    void setAlign(int align) { m_align = align; }
    void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;
    MouseState& mouseState() { return m_mouse; }
    bool SuppressHoverBorder() const { return m_suppressHoverBorder; }
    bool AutoSizeDone() const { return m_autoSizeDone; }

    // --- buttons ---
    // A position or a key to a position. Numbers (and texts that begin with one) are positions;
    // anything else is looked up by key without regard to case.
    int KeyToIndex(const QVariant& Index);
    int ButtonCount() const { return m_buttonCount; }
    int AddButtonEx(const QString& Key = {}, int Style = tbbsButton, const TbPicture& Picture = {},
                    const QString& ToolTipText = {}, ColorValue MaskColor = 0xFF00FFu,
                    bool UseMaskColor = true, const QString& Caption = {}, bool Checked = false,
                    bool Enabled = true, float PlaceholderWidth = 0, bool Visible = true);
    int AddButton() { return AddButtonEx(); }
    int DeleteButton(const QVariant& Index);
    // Moves the button at CurIndex to NewIndex; those between move one place towards CurIndex.
    int SwapButton(const QVariant& CurIndex, const QVariant& NewIndex);
    // The record itself; changes through it show after the caller's Refresh or RefreshButton.
    std::shared_ptr<clsBSButton> Button(const QVariant& Index);

    float ButtonClientLeft(const QVariant& Index);
    float ButtonClientTop(const QVariant& Index);
    float ButtonClientWidth(const QVariant& Index);
    float ButtonClientHeight(const QVariant& Index);

    QString ButtonCaption(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).Caption; }
    void setButtonCaption(const QVariant& Index, const QString& value);
    QString ButtonDescription(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).Description; }
    void setButtonDescription(const QVariant& Index, const QString& value);
    QString ButtonToolTipText(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).ToolTipText; }
    void setButtonToolTipText(const QVariant& Index, const QString& value);
    QString ButtonKey(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).Key; }
    void setButtonKey(const QVariant& Index, const QString& value);
    bool ButtonEnabled(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).Enabled; }
    void setButtonEnabled(const QVariant& Index, bool value);
    bool ButtonAlwaysShowCaption(const QVariant& Index)
    {
        return buttonAt(KeyToIndex(Index)).AlwaysShowCaption;
    }
    void setButtonAlwaysShowCaption(const QVariant& Index, bool value);
    bool ButtonVisible(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).Visible; }
    void setButtonVisible(const QVariant& Index, bool value);
    bool ButtonUseMaskColor(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).UseMaskColor; }
    void setButtonUseMaskColor(const QVariant& Index, bool value);
    ColorValue ButtonMaskColor(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).MaskColor; }
    void setButtonMaskColor(const QVariant& Index, ColorValue value);
    TbPicture ButtonPicture(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).APicture(0); }
    void setButtonPicture(const QVariant& Index, const TbPicture& value);
    TbPicture ButtonPictureOver(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).APicture(1); }
    void setButtonPictureOver(const QVariant& Index, const TbPicture& value);
    TbPicture ButtonPictureDown(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).APicture(2); }
    void setButtonPictureDown(const QVariant& Index, const TbPicture& value);
    bool ButtonChecked(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).Checked; }
    // Group mates are not touched: several of them may end checked.
    void setButtonChecked(const QVariant& Index, bool value);
    int ButtonStyle(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).Style; }
    // A code that names no style becomes an ordinary button.
    void setButtonStyle(const QVariant& Index, int value);
    float ButtonPlaceholderWidth(const QVariant& Index)
    {
        return buttonAt(KeyToIndex(Index)).PlaceholderSize;
    }
    void setButtonPlaceholderWidth(const QVariant& Index, float value);
    int ButtonGroupID(const QVariant& Index) { return buttonAt(KeyToIndex(Index)).GroupID; }
    void setButtonGroupID(const QVariant& Index, std::int16_t value);

    // Raises ButtonClick for the button, then applies its toggle group; whatever its state or style.
    void ForceClick(const QVariant& Index);
    // The last checked button of the group, 0 when none.
    int CurrentGroupID(int GroupID);

    // --- control properties ---
    QFont ToolTipFont() const { return m_toolTipFont; }
    // No font: error 424.
    void setToolTipFont(const std::optional<QFont>& value);
    int MousePointer() const { return m_mousePointer; }
    // 0 default, 1 to 15 the standard pointers, 99 MouseIcon; other codes fall back to 0.
    void setMousePointer(int value);
    TbPicture MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const TbPicture& value);
    QWidget* hWnd() { return this; }
    // The surface image the toolbar paints on.
    QImage& hDC() { return m_surface; }
    bool PlaySounds() const { return m_playSounds; }
    void setPlaySounds(bool value);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);
    float ScaleWidth() const { return static_cast<float>(width()); }
    float ScaleHeight() const { return static_cast<float>(height()); }
    bool BorderTop() const { return m_borderSide[1]; }
    void setBorderTop(bool value) { setBorderSide(1, value, QStringLiteral("BorderTop")); }
    bool BorderLeft() const { return m_borderSide[0]; }
    void setBorderLeft(bool value) { setBorderSide(0, value, QStringLiteral("BorderLeft")); }
    bool BorderRight() const { return m_borderSide[2]; }
    void setBorderRight(bool value) { setBorderSide(2, value, QStringLiteral("BorderRight")); }
    bool BorderBottom() const { return m_borderSide[3]; }
    void setBorderBottom(bool value) { setBorderSide(3, value, QStringLiteral("BorderBottom")); }
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int value);
    bool DoubleTopBorder() const { return m_doubleTop; }
    void setDoubleTopBorder(bool value);
    bool DoubleBottomBorder() const { return m_doubleBottom; }
    void setDoubleBottomBorder(bool value);
    ColorValue BackColor() const { return m_backColor; }
    void setBackColor(ColorValue value) { setRelayoutColor(m_backColor, value, QStringLiteral("BackColor")); }
    ColorValue HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(ColorValue value)
    {
        setRelayoutColor(m_highlightColor, value, QStringLiteral("HighlightColor"));
    }
    ColorValue ShadowColor() const { return m_shadowColor; }
    void setShadowColor(ColorValue value)
    {
        setRelayoutColor(m_shadowColor, value, QStringLiteral("ShadowColor"));
    }
    ColorValue HighlightDarkColor() const { return m_highlightDarkColor; }
    void setHighlightDarkColor(ColorValue value)
    {
        setRelayoutColor(m_highlightDarkColor, value, QStringLiteral("HighlightDarkColor"));
    }
    ColorValue ShadowDarkColor() const { return m_shadowDarkColor; }
    void setShadowDarkColor(ColorValue value)
    {
        setRelayoutColor(m_shadowDarkColor, value, QStringLiteral("ShadowDarkColor"));
    }
    // The caption font is the widget's own font.
    QFont Font() const { return font(); }
    void setFont(const QFont& value);
    int Appearance() const { return m_appearance; }
    // A code that names no appearance becomes the standard one.
    void setAppearance(int value);
    bool Enabled() const { return m_enabled; }
    // Also switches the widget and the toolbar's timers.
    void setEnabled(bool value);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& value);
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool value);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool value);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool value);
    bool FontStrikethru() const { return font().strikeOut(); }
    void setFontStrikethru(bool value);
    float FontSize() const { return static_cast<float>(font().pointSizeF()); }
    // A size the font cannot take is ignored.
    void setFontSize(float value);
    void ForceResize();
    // The largest width (height) of picture What (0 normal, 1 hover, 2 pressed) over all buttons.
    float PictureWidth(int& What);
    float PictureHeight(int& What);
    bool ShowToolTips() const { return m_showToolTips; }
    void setShowToolTips(bool value);
    int CaptionOptions() const { return m_captionOptions; }
    // A code that names no option shows every caption.
    void setCaptionOptions(int value);
    int ButtonGap() const { return m_buttonGap; }
    void setButtonGap(std::int16_t value);
    bool SolidChecked() const { return m_solidChecked; }
    void setSolidChecked(bool value);
    bool ShowSeparators() const { return m_showSeparators; }
    void setShowSeparators(bool value);
    ColorValue TextColor() const { return m_textColor; }
    void setTextColor(ColorValue value);
    ColorValue TextDisabledColor() const { return m_textDisabledColor; }
    void setTextDisabledColor(ColorValue value);
    bool HotTracking() const { return m_hotTracking; }
    void setHotTracking(bool value);
    ColorValue HotTrackingColor() const { return m_hotTrackingColor; }
    void setHotTrackingColor(ColorValue value);
    bool BoldOnChecked() const { return m_boldOnChecked; }
    void setBoldOnChecked(bool value);
    int CaptionAlignment() const { return m_captionAlignment; }
    // A code that names no side puts the caption on the right.
    void setCaptionAlignment(int value);
    bool AutoSize() const { return m_autoSize; }
    // True while the host aligns the control: error &H80040001.
    void setAutoSize(bool value);
    int Style() const { return m_style; }
    // A code that names no sizing style sizes every button by its own content.
    void setStyle(int value);
    float FixedSize() const { return m_fixedSize; }
    void setFixedSize(float value);
    bool DisabledText3D() const { return m_disabledText3D; }
    void setDisabledText3D(bool value);

    // --- mouse and tooltip ---
    // The first visible button whose cell holds the pixel, 0 when none does.
    int IsWithinButton(float x, float y);
    float MouseX() const { return m_mouse.MouseX; }
    float MouseY() const { return m_mouse.MouseY; }
    // Arms the delayed tooltip with Text (not outside run mode), or clears it for an empty text.
    void ArmToolTip(QString& Text);
    // Repaints the button without any hover border and hides the tooltip; errors ignored.
    void ResetButton(const QVariant& Index);
    // The tooltip delay (1000 ms, once) and the hover check (10 ms, repeating).
    QTimer& tmrTip() { return m_tmrTip; }
    QTimer& tmrCheck() { return m_tmrCheck; }
    // The text the armed tooltip will show.
    QString tipText() const { return m_tipText; }

    // --- layout and painting ---
    // Lays out and repaints the whole control.
    void Refresh();
    // Repaints one button in its cell of the last layout. A separator clears ForceNoBorder.
    void RefreshButton(const QVariant& Index, bool& ButtonLowered, bool& ForceNoBorder);
    void RefreshButton(const QVariant& Index, bool ButtonLowered = false);
    // Margin in pixels between the control's edge and the buttons on a side (0 left to 3 bottom).
    int BorderWidth(int Side) const;
    // Whether a button's caption is drawn and takes room.
    bool isCaptionShown(const clsBSButton& button) const;
    // The 8 x 8 checkerboard checked buttons are filled with; its top-left pixel is black.
    static const QImage& PicDither();

    // The stored codes, with values that name nothing replaced by the default.
    static int validAppearance(int value);
    static int validCaptionOptions(int value);
    static int validCaptionAlignment(int value);
    static int validSizeStyle(int value);
    static int validButtonStyle(int value);
    static int validMousePointer(int value);

signals:
    // Answers by reference: connect directly, the toolbar reads them when the handler returns.
    void ButtonClick(int ButtonIndex, const QString& ButtonKey);
    void ButtonRightClick(int ButtonIndex, const QString& ButtonKey, bool& CancelBeep);
    void ButtonMouseOver(int ButtonIndex, const QString& ButtonKey);
    void BeforeButtonClick(int ButtonIndex, const QString& ButtonKey, bool& Cancel);
    void Click();
    void DblClick();
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; x and Y in pixels.
    void MouseUp(int& Button, int& Shift, float& x, float& Y);
    void MouseDown(int& Button, int& Shift, float& x, float& Y);
    void MouseMove(int& Button, int& Shift, float& x, float& Y);
    void RightClick();
    // A persisted property changed; the host writes the settings again.
    void propertyChanged(const QString& name);
    void Resize(float ScaleWidth, float ScaleHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    clsBSButton& buttonAt(int position);
    void ToggleGroup(int position);
    // Raises the error (run mode) or shows it and returns (design mode).
    void RaiseError(const QString& procedure, long number, const QString& description);
    void RaiseInvalidIndex(const QString& procedure);
    void ReportError(const QString& procedure, const ZlError& error);
    QString errorSource() const;
    void showErrorBox(const QString& title, long number, const QString& description);

    void repaintOne(int position);
    void relayout();
    void report(const QString& name) { emit propertyChanged(name); }
    void setBorderSide(int side, bool value, const QString& name);
    void setRelayoutColor(ColorValue& field, ColorValue value, const QString& name);
    void setFontAttribute(const std::function<void(QFont&)>& change);
    void repaintButtonsWhere(const std::function<bool(const clsBSButton&)>& match);
    void CancelToolTip();
    void applyCursor();
    QFont ambientFont() const;
    void pressSteps(int& Button, int& Shift, float& x, float& Y);
    void releaseSteps(int& Button, int& Shift, float& x, float& Y);
    void moveSteps(int& Button, int& Shift, float& x, float& Y);
    void clearToolTip();
    void resetButton(int position);
    void hoverCheck();
    void tipDelay();

    bool isRow() const { return width() >= height(); }
    bool isHovered(int position) const;
    void ensureSurface();
    void refreshPass();
    float buttonLength(const clsBSButton& button, float cross, bool row, const QFont& measureFont) const;
    void DrawControlBorder();
    void Draw3DFrame(int X, int Y, int W, int H, ColorValue A, ColorValue B);
    void paintButton(int position, bool ButtonLowered, bool& ForceNoBorder);
    void paintButtonBorder(int position, const clsBSButton& b, bool ButtonLowered, bool ForceNoBorder);
    void paintCaption(const clsBSButton& b, bool hovered, int off, bool pictureDrawn, int pw, int ph);
    void drawCaptionOnce(const clsBSButton& b, const QFont& font, ColorValue colour, int off, int o, int pw,
                         int ph);
    // A colour as the surface draws it, or -1.
    static int surfaceColor(ColorValue c);

    std::vector<std::shared_ptr<clsBSButton>> m_buttons;
    int m_buttonCount = 0;
    bool m_suppressHoverBorder = false;
    bool m_autoSizeDone = false;
    bool m_designMode = false;
    int m_align = 0;
    MouseState m_mouse;
    std::shared_ptr<TextMeasurer> m_measurer;
    QImage m_surface;
    clsLogFont m_rotatedFont;
    QTimer m_tmrTip;
    QTimer m_tmrCheck;
    QString m_tipText;
    // The release after a double click is not followed by a click notification.
    bool m_releaseAfterDoubleClick = false;

    QFont m_toolTipFont;
    int m_mousePointer = 0;
    TbPicture m_mouseIcon;
    bool m_playSounds = true;
    int m_borderStyle = tbbsRaised;
    bool m_borderSide[4] = {true, true, true, true};
    int m_backStyle = 1;
    bool m_doubleTop = false;
    bool m_doubleBottom = false;
    ColorValue m_backColor = 0x8000000Fu;
    ColorValue m_highlightColor = 0x80000014u;
    ColorValue m_shadowColor = 0x80000010u;
    ColorValue m_highlightDarkColor = 0x80000016u;
    ColorValue m_shadowDarkColor = 0x80000015u;
    int m_appearance = ifcaStandard;
    bool m_enabled = true;
    bool m_showToolTips = true;
    int m_captionOptions = iftoShowLabels;
    std::int16_t m_buttonGap = 0;
    bool m_solidChecked = false;
    bool m_showSeparators = false;
    ColorValue m_textColor = 0x80000008u;
    ColorValue m_textDisabledColor = 0x80000011u;
    bool m_hotTracking = false;
    ColorValue m_hotTrackingColor = 0x8000000Du;
    bool m_boldOnChecked = false;
    int m_captionAlignment = ifcaCaptionOnRight;
    bool m_autoSize = false;
    int m_style = tbtsVariable;
    float m_fixedSize = 0;
    bool m_disabledText3D = true;
};
