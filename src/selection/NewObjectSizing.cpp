#include "NewObjectSizing.h"

#include "platform/GeneralFunctions.h"
#include "selection/GridSnap.h"
#include "selection/SelectErrorBox.h"
#include "selection/SelectState.h"
#include "selection/SizingFrame.h"

#include <algorithm>

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

NewObjectSizing::NewObjectSizing(SelectState& state, SizingFrame& frame, const GridSnap& grid)
    : m_state(state), m_frame(frame), m_grid(grid)
{
}

int NewObjectSizing::InitNewObjectSize(float& x, float& y)
{
    if (m_grid.UseGrid) {
        y = float(m_grid.CalculateGridY(roundHalfEven(y)));
        x = float(m_grid.CalculateGridX(roundHalfEven(x)));
    }
    // The start point is not clamped to the legal area.
    m_newStartX = roundHalfEven(x);
    m_newStartY = roundHalfEven(y);
    m_frame.placeAtPoint(m_newStartX, m_newStartY);
    m_frame.show();
    return 0;
}

void NewObjectSizing::SizeNewObject(int /*Index*/, int /*Button*/, int /*Shift*/, float& x, float& y)
{
    SelectErrorBox::guard([&] { sizeTo(x, y); });
}

void NewObjectSizing::sizeTo(float& x, float& y)
{
    if (x == float(m_lastSizeX) && y == float(m_lastSizeY))
        return;
    m_lastSizeX = roundHalfEven(x);
    m_lastSizeY = roundHalfEven(y);

    if (m_grid.UseGrid)
        y = float(m_grid.CalculateGridY(roundHalfEven(y)));
    if (y > m_newStartY) {
        y = std::min(y, float(m_state.lPlaneHeight - LegalMargin));
        m_frame.SetFrameBottom(roundHalfEven(y));
        m_frame.SetFrameTop(m_newStartY);
    } else {
        y = std::max(y, float(LegalMinimum));
        m_frame.SetFrameTop(roundHalfEven(y));
        m_frame.SetFrameBottom(m_newStartY);
    }

    if (m_grid.UseGrid)
        x = float(m_grid.CalculateGridX(roundHalfEven(x)));
    if (x > m_newStartX) {
        x = std::min(x, float(m_state.lPlaneWidth - LegalMargin));
        m_frame.SetFrameRight(roundHalfEven(x));
        m_frame.SetFrameLeft(m_newStartX);
    } else {
        x = std::max(x, float(LegalMinimum));
        m_frame.SetFrameLeft(roundHalfEven(x));
        m_frame.SetFrameRight(m_newStartX);
    }
}

void NewObjectSizing::SizeNewObjectEnd()
{
    m_frame.hide();
    ObjectPos pos = m_frame.newObjectRect();
    m_state.events().SizeOfNewObject(pos);
}
