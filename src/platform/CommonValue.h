#pragma once

#include <optional>
#include <vector>

// The style windows edit several objects or lines at once: a control shows a value only where
// every one of them has it.
namespace CommonValue {

// The value every item agrees on; nothing when there are no items or they differ.
template <class Item, class Get>
auto common(const std::vector<Item*>& items, Get get) -> std::optional<decltype(get(*items[0]))>
{
    if (items.empty())
        return std::nullopt;
    const auto first = get(*items.front());
    for (const Item* item : items)
        if (get(*item) != first)
            return std::nullopt;
    return first;
}

} // namespace CommonValue
