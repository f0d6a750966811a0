#pragma once

#include "base/Service.h"
#include <memory>

// Audible feedback. Only the system beep: nothing here needs a sound server.
class Sound
{
public:
    virtual ~Sound() = default;
    virtual void beep() = 0;

    static Sound& get() { return Service<Sound>::get(); }
    static std::unique_ptr<Sound> createReal();
};
