#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// What the lines control tells its host. Every event is raised synchronously after the control
// has finished its change, and the host may call back into the control from any handler.
class FlowEvents
{
public:
    virtual ~FlowEvents() = default;

    // lSelection: -1 only the undo state is reported, 0 no line selected, 1 lines selected.
    // lUndoStatus: 0 nothing to undo, 4 a line deletion can be undone.
    virtual void EnableMenus(int /*lSelection*/, int /*lUndoStatus*/, const QString& /*sUndoText*/) {}
    virtual void LineClicked(int /*InternalLineID*/, int& /*Button*/, int& /*Shift*/) {}
    virtual void LineDoubleClicked(int /*InternalLineID*/) {}
    // The line's own arrays; what the handler leaves in them is kept.
    virtual void UserLineData(int /*InternalLineID*/, std::vector<std::int32_t>& /*LongUserData*/,
                              std::vector<QString>& /*StringUserData*/,
                              std::vector<double>& /*DoubleUserData*/)
    {
    }
    // n connections: InternalLineID[1..n] holds the slots in ascending order (element 0 is 0), the
    // other arrays describe the same lines at 0..n-1 (element n is 0). All empty when n is 0.
    virtual void Connections(std::vector<std::int32_t>& /*InternalLineID*/, int /*UserLineID*/,
                             std::vector<std::int32_t>& /*srcObject_type*/,
                             std::vector<std::int32_t>& /*srcObject_Index*/,
                             std::vector<std::int32_t>& /*destObject_type*/,
                             std::vector<std::int32_t>& /*destObject_Index*/)
    {
    }
};
