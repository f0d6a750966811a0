#pragma once

#include "DocumentsHook.h"

// The hook of a window that keeps its settings between runs. The settings documents themselves
// (options, favourites, recent files) are read and written by the window's own classes.
class SettingsDocuments : public DocumentsHook
{
};
