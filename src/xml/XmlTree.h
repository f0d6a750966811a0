#pragma once

#include <bit>
#include <pugixml.hpp>
#include <type_traits>

// Between the wrapper's node handles and the parser's, and the walks over a tree. Every walk is a
// loop over parent and sibling links: pages come from the web and may nest elements hundreds of
// thousands deep, which would overflow the stack of a recursion.
namespace XmlDetail {

// A pugixml handle is one pointer and trivially copyable; going between it and the pointer by a
// bit copy saves two calls into the library per step, which shows when a page is read in bulk.
static_assert(sizeof(pugi::xml_node) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_node>);

inline pugi::xml_node toPugi(void* n)
{
    return std::bit_cast<pugi::xml_node>(n);
}

inline void* raw(pugi::xml_node n)
{
    return std::bit_cast<void*>(n);
}

// Calls f for every node of the subtree in document order; stops early when f returns false.
template <class F> bool forEachInSubtree(pugi::xml_node top, F&& f)
{
    pugi::xml_node n = top;
    for (;;) {
        if (!f(n))
            return false;
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            continue;
        }
        while (n != top && !n.next_sibling())
            n = n.parent();
        if (n == top)
            return true;
        n = n.next_sibling();
    }
}

// Removes a node with its subtree leaf by leaf (the parser's own removal recurses).
inline void removeSubtree(pugi::xml_node node)
{
    pugi::xml_node n = node;
    for (;;) {
        while (pugi::xml_node c = n.last_child())
            n = c;
        pugi::xml_node p = n.parent();
        p.remove_child(n);
        if (n == node)
            return;
        n = p;
    }
}

} // namespace XmlDetail
