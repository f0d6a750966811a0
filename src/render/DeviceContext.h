#pragma once

#include <cstddef>

class QPaintDevice;
class QPainter;

// What a drawing paints on when the caller brings the device: a painter the caller keeps active
// and alive until the drawing ends or its cDraw goes (its state is saved when the drawing begins
// and restored when it ends), or a paint device the drawing opens a painter of its own on. Empty
// when there is nothing to paint on.
class DeviceContext
{
public:
    DeviceContext() = default;
    DeviceContext(std::nullptr_t) {}
    DeviceContext(QPainter* painter) : m_painter(painter) {}
    DeviceContext(QPaintDevice* device) : m_device(device) {}

    QPainter* painter() const { return m_painter; }
    QPaintDevice* device() const { return m_device; }
    bool isNull() const { return !m_painter && !m_device; }

private:
    QPainter* m_painter = nullptr;
    QPaintDevice* m_device = nullptr;
};
