/*
 * Unscoped enums with their values written out: since hosts store the numbers, renumbering or
 * reusing one would change what existing settings mean; a new member needs a fresh number.
 */
#pragma once

// Codes of the toolbar's enumerated settings, as hosts store them.

enum TbButtonStyle { tbbsPlaceholder = 0, tbbsButton = 1, tbbsSeparator = 2 };

enum TbBorderStyle {
    tbbsNone = 0,
    tbbsInset = 1,
    tbbsRaised = 2,
    tbbsFrame = 3,
    tbbsInsetButton = 4,
    tbbsRaisedButton = 5
};

enum TbAppearance { ifcaStandard = 0, ifcaFlat = 1 };

enum TbCaptionOptions { iftoNoLabels = 0, iftoShowLabels = 1, iftoSelectedLabels = 2 };

enum TbCaptionAlignment {
    ifcaCaptionOnTop = 0,
    ifcaCaptionOnBottom = 1,
    ifcaCaptionOnLeft = 2,
    ifcaCaptionOnRight = 3
};

enum TbSizeStyle { tbtsVariable = 0, tbtsFixed = 1 };
