#pragma once

#include <QString>

class frmMainWin;

// Opens a local map page into the window until the documents class reads pages: the page's
// description, its objects and its lines, without the version checks and conversions.
namespace StandInPageReader {
bool load(frmMainWin& w, const QString& address);
}
