#pragma once

class Objects;
class PageLines;
class Select;

// Copies the selected objects (75 twips right and down) with the lines between them and makes
// the copies the selection. Neither renders nor touches the undo state.
class SelectionDuplicate
{
public:
    SelectionDuplicate(Select& select, Objects& objects, PageLines& lines)
        : m_select(select), m_objects(objects), m_lines(lines)
    {
    }
    void DuplicateSelection(bool bGenerateGuids);

private:
    Select& m_select;
    Objects& m_objects;
    PageLines& m_lines;
};
