/*
 * Answers requests for effects with no drawing and an empty prefix.
 */
#include "CFormEffects.h"

void CFormEffects::MakeFrameRounded(QWidget*, int, int) {}

void CFormEffects::DrawRoundedFramesToForm(QWidget*, int, int) {}

QString CFormEffects::GetCaptionPrefix() const
{
    return {};
}
