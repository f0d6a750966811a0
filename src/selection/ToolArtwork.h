#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The pictures and tooltips of the palette's tools, drawn in code so they scale with the screen.
namespace ToolArtwork {

void paint(QPainter& painter, int toolId, const QRectF& area);
QString toolTip(int toolId);

} // namespace ToolArtwork
