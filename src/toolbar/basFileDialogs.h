#pragma once

#include <QString>

class QWidget;

// The open and save file dialogs of the property pages.
namespace basFileDialogs {

// Filter in the form "Description|patterns|Description|patterns" (patterns separated by ";").
// Mode 2 and 3 save (2 asks before overwriting), any other mode opens. The chosen file, or the
// empty text when the user cancels.
QString ShowFileDialog(QWidget* Owner, const QString& Title, const QString& Filter, int FilterIndex,
                       const QString& FileName, const QString& InitDir, const QString& DefaultExt, int Mode);
// The same filter in Qt's form: "Description (*.a *.b);;All Files (*)".
QString qtFilter(const QString& Filter);

} // namespace basFileDialogs
