#pragma once

#include <QColor>
#include <QObject>
#include <QTimer>

class QWidget;

// The load lamp on the toolbar strip: a yellow pulse while a web page downloads or links are being
// made, then a green glow after a page was loaded or a red one after a load failed, each fading to
// black. The lamp is the background colour of its widget.
class StatusLamp : public QObject
{
    Q_OBJECT
public:
    explicit StatusLamp(QObject* parent = nullptr);
    void setLamp(QWidget* picAnim);

    // Before a download: the fades stop and the pulse starts from its lowest level.
    void startPulse();
    // Link creation: the pulse goes on from where it was.
    void continuePulse();
    void stopPulse() { TimerAnimate.stop(); }
    // The end of a load.
    void success();
    void failure();

    bool isPulsing() const { return TimerAnimate.isActive(); }
    QColor color() const { return m_color; }

    QTimer TimerAnimate;
    QTimer TimerAnimateGreen;
    QTimer TimerAnimateRed;

private:
    void setColor(const QColor& c);
    void pulseTick();
    void fadeTick(QTimer& timer, int& level, int step, bool red);

    QWidget* m_lamp = nullptr;
    QColor m_color = Qt::black;
    bool m_restartPulse = false; // the "S" tag: the next tick starts at the lowest level
    int m_pulseLevel = 50;
    bool m_rising = true;
    int m_greenLevel = 0;
    int m_redLevel = 0;
};
