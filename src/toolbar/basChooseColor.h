#pragma once

#include "base/Colors.h"

#include <array>
#include <optional>

class QWidget;

// The colour dialog of the property pages, with 16 custom colours kept for the whole process.
namespace basChooseColor {

// All black until the settings are loaded or the user defines some.
std::array<ColorValue, 16>& CustomColors();
// The chosen colour, or none when the user cancels. With LoadCustomColors the custom colours are
// first read from the user's settings ("Ovrel Non-OVK User Settings", section "CustomColours",
// keys "0" to "15"; missing or empty entries are white); nothing is written back. FullOpen is
// accepted for callers; the dialog always shows its custom-colour editor.
std::optional<ColorValue> ShowColorDialog(QWidget* OwnerWindow, ColorValue InitialColor, bool FullOpen,
                                          bool LoadCustomColors);
// The number a settings entry begins with: decimal, or hexadecimal after "&H"; 0 without one.
std::int32_t customColorFromText(const QString& text);

} // namespace basChooseColor
