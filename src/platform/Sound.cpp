/*
 * Supplies the sound service with an implementation that uses QApplication's beep.
 */
#include "Sound.h"

#include <QApplication>

namespace {

class SystemBeep : public Sound
{
public:
    void beep() override { QApplication::beep(); }
};

} // namespace

std::unique_ptr<Sound> Sound::createReal()
{
    return std::make_unique<SystemBeep>();
}
