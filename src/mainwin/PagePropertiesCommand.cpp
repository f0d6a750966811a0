/*
 * Fills a modal dialog from the page's general data and, once it is accepted on a page that may be
 * edited, writes the fields back, marks the objects modified and renders the whole page. The frame
 * name is filtered on the way back only, so the dialog shows it as stored.
 */
#include "PagePropertiesCommand.h"

#include "MainWinState.h"
#include "MapPageDocuments.h"
#include "PageRenderer.h"
#include "WindowOps.h"

#include "objects/Objects.h"

#include "dialogs/frmPageProperties.h"
#include "platform/ColorSwatch.h"
#include "platform/ModalRunner.h"

#include <QCheckBox>
#include <QLineEdit>

QString PagePropertiesCommand::cleanTargetFrame(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Dropped characters leave no gap: a|b becomes ab.
    for (const QChar c : text)
        if (c != u'"' && c != u'<' && c != u'>' && c != u'|')
            out += c;
    return out;
}

void PagePropertiesCommand::mnuPU1PageProperties_Click()
{
    MapPageGeneralData& data = m_p.page.PageGeneralData;
    QWidget& window = m_p.window.widget();
    frmPageProperties dlg(&window);
    dlg.txtTitle->setText(data.Description);
    dlg.chkUseDefault->setChecked(data.UseDefaultBackground);
    dlg.picBackgroundColor->setColor(data.PageBackColor);
    dlg.txtTargetFrame->setText(data.DefaultFrameTarget);
    dlg.bDialogResultOK = 0;
    dlg.setBrowserMode(!m_p.state.mayEditPage());
    dlg.move(window.frameGeometry().center() - dlg.rect().center());
    ModalRunner::run(dlg);
    // Only -1 accepts the dialog; the 0 set before the run leaves the page untouched. The right to
    // edit is read again after the modal run.
    if (dlg.bDialogResultOK != -1 || !m_p.state.mayEditPage())
        return;
    data.Description = dlg.txtTitle->text();
    m_p.window.UpdateCaption();
    data.PageBackColor = dlg.picBackgroundColor->color();
    data.UseDefaultBackground = dlg.chkUseDefault->isChecked();
    data.DefaultFrameTarget = cleanTargetFrame(dlg.txtTargetFrame->text());
    m_p.objects.modified = true;
    m_p.renderer.RenderPage();
}
