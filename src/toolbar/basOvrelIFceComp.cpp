#include "basOvrelIFceComp.h"

#include "toolbar/qvpPaintEffects.h"

#include <memory>

namespace {

std::unique_ptr<qvpPaintEffects>& shared()
{
    static std::unique_ptr<qvpPaintEffects> effects;
    return effects;
}

int& instanceCount()
{
    static int count = 0;
    return count;
}

} // namespace

qvpPaintEffects* basOvrelIFceComp::SharedPaintEffects()
{
    return shared().get();
}

void basOvrelIFceComp::EnsurePaintEffects()
{
    if (!shared())
        shared() = std::make_unique<qvpPaintEffects>();
}

int basOvrelIFceComp::ToolbarInstanceCount()
{
    return instanceCount();
}

void basOvrelIFceComp::ToolbarStarted()
{
    ++instanceCount();
}

void basOvrelIFceComp::ToolbarEnded()
{
    if (instanceCount() > 0 && --instanceCount() == 0)
        shared().reset();
}
