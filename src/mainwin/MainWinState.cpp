/*
 * Forwards questions about the open page to its document; `documents` must be set before a call.
 */
#include "MainWinState.h"

#include "MapPageDocuments.h"

const QString& MainWinState::sCurrentDocument() const
{
    return documents->sCurrentDocument;
}

bool MainWinState::bBrowserMode() const
{
    return documents->bBrowserMode;
}

const MapPageGeneralData& MainWinState::PageGeneralData() const
{
    return documents->PageGeneralData;
}
