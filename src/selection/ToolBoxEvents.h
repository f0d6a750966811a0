#pragma once

// What the tool palette tells its host, synchronously. Buttons as MouseCode (1 left, 2 right,
// 4 middle).
class ToolBoxEvents
{
public:
    virtual ~ToolBoxEvents() = default;

    // A release on a tool that does not end a double click.
    virtual void ToolClicked(int /*toolId*/, int /*Button*/) {}
    // The release that ends a double click, and every move of a left-button drag out of a tool.
    virtual void ToolDoubleClicked(int& /*toolId*/, int& /*Button*/) {}
};
