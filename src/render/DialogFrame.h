#pragma once

#include "DeviceContext.h"

// Paints the blue frame over the outermost pixels of a dialog of iWidth x iHeight twips, unless
// the system draws its own (IsNewWindowsVersion). Call it from the dialog's paint event with the
// dialog itself or its painter.
namespace GeneralFunctions {

void PaintDialogFrame(DeviceContext hWnd, int iWidth, int iHeight);

} // namespace GeneralFunctions
