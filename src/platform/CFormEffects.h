#pragma once

#include <QString>

class QWidget;

// Visual effects dialogs may ask for. The window system draws frames and captions here, so
// there is nothing to add.
class CFormEffects
{
public:
    void MakeFrameRounded(QWidget* hWnd, int iWidth, int iHeight);
    void DrawRoundedFramesToForm(QWidget* hWnd, int iWidth, int iHeight);
    // Put in front of dialog captions.
    QString GetCaptionPrefix() const;
};
