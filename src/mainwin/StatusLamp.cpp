/*
 * Shows one colour at a time as the background of a borrowed widget, driven by three repeating
 * timers. startPulse(), success() and failure() each stop the other two timers before starting
 * their own, so two animations don't fight over the colour. Each tick ends in setColor(), which
 * also records the colour for color().
 */
#include "StatusLamp.h"

#include <QPalette>
#include <QWidget>

StatusLamp::StatusLamp(QObject* parent) : QObject(parent)
{
    TimerAnimate.setInterval(25);
    TimerAnimateGreen.setInterval(1000);
    TimerAnimateRed.setInterval(250);
    connect(&TimerAnimate, &QTimer::timeout, this, &StatusLamp::pulseTick);
    connect(&TimerAnimateGreen, &QTimer::timeout, this,
            [this] { fadeTick(TimerAnimateGreen, m_greenLevel, 15, false); });
    connect(&TimerAnimateRed, &QTimer::timeout, this,
            [this] { fadeTick(TimerAnimateRed, m_redLevel, 10, true); });
}

void StatusLamp::setLamp(QWidget* picAnim)
{
    m_lamp = picAnim;
    setColor(Qt::black);
}

void StatusLamp::setColor(const QColor& c)
{
    // Recorded before the null check, so color() is right even with no widget set.
    m_color = c;
    if (!m_lamp)
        return;
    QPalette pal = m_lamp->palette();
    pal.setColor(QPalette::Window, c);
    m_lamp->setPalette(pal);
    m_lamp->setAutoFillBackground(true);
}

void StatusLamp::startPulse()
{
    TimerAnimateRed.stop();
    TimerAnimateGreen.stop();
    m_restartPulse = true;
    TimerAnimate.start();
}

void StatusLamp::continuePulse()
{
    TimerAnimate.start();
}

void StatusLamp::success()
{
    TimerAnimate.stop();
    TimerAnimateRed.stop();
    // 101 is a flag as much as an interval: fadeTick() takes anything above 100 as a new fade.
    TimerAnimateGreen.setInterval(101);
    TimerAnimateGreen.start();
    setColor(QColor(0, 255, 0));
}

void StatusLamp::failure()
{
    TimerAnimate.stop();
    TimerAnimateGreen.stop();
    TimerAnimateRed.setInterval(101);
    TimerAnimateRed.start();
    setColor(QColor(255, 0, 0));
}

void StatusLamp::pulseTick()
{
    if (m_restartPulse) {
        m_restartPulse = false;
        m_pulseLevel = 50;
        m_rising = true;
    }
    // From 50 the 15th step reaches 245 and is held at 240, so a rise takes 375 ms.
    m_pulseLevel += m_rising ? 13 : -13;
    if (m_pulseLevel > 240) {
        m_pulseLevel = 240;
        m_rising = false;
    } else if (m_pulseLevel < 50) {
        m_pulseLevel = 50;
        m_rising = true;
    }
    setColor(QColor(m_pulseLevel, m_pulseLevel, 0));
}

void StatusLamp::fadeTick(QTimer& timer, int& level, int step, bool red)
{
    // The first tick refills the level and drops the interval to 100, so later ticks only
    // subtract. Green goes 240, 225 and so on to 0 in 16 ticks, red in 24.
    if (timer.interval() > 100) {
        level = 240;
        timer.setInterval(100);
    }
    level = std::max(0, level - step);
    setColor(red ? QColor(level, 0, 0) : QColor(0, level, 0));
    if (level == 0) {
        timer.stop();
        setColor(Qt::black);
    }
}
