#pragma once

#include <QTimer>
#include <QWidget>

// A small borderless, dark, translucent window that tells the user something has happened and
// closes itself a moment after it was made. It takes neither input nor focus and has no taskbar
// entry. Positions and sizes are in twips (15 per pixel).
class NoticeWindow : public QWidget
{
    Q_OBJECT
public:
    // Opacity of the whole window, of 255.
    static constexpr int kOpacity = 140;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setHeight(int twips);

    // Centres the note over a window (its frame), wherever that puts the note.
    void centerOver(const QWidget* window);

    const QTimer& timerCloseWindow() const { return m_timerCloseWindow; }
    // Closed (by its timer or by anyone) and only waiting to be deleted.
    bool isClosed() const { return m_closed; }

    static int toPixels(int twips);
    static int toTwips(int pixels);

protected:
    NoticeWindow(int widthTwips, int heightTwips, int closeAfterMs);
    void closeEvent(QCloseEvent* event) override;
    // Places a label at a position in twips, in a colour and font.
    static void placeLabel(class QLabel* label, int leftTwips, int topTwips, QRgb color, const QFont& font);

private:
    QTimer m_timerCloseWindow;
    bool m_closed = false;
};
