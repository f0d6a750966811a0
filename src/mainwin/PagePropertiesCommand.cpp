#include "PagePropertiesCommand.h"

#include "MapPageDocuments.h"
#include "frmMainWin.h"

#include "dialogs/frmPageProperties.h"
#include "platform/ColorSwatch.h"
#include "platform/ModalRunner.h"

#include <QCheckBox>
#include <QLineEdit>

QString PagePropertiesCommand::cleanTargetFrame(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != u'"' && c != u'<' && c != u'>' && c != u'|')
            out += c;
    return out;
}

void PagePropertiesCommand::mnuPU1PageProperties_Click()
{
    MapPageGeneralData& data = m_w.page().PageGeneralData;
    frmPageProperties dlg(&m_w);
    dlg.txtTitle->setText(data.Description);
    dlg.chkUseDefault->setChecked(data.UseDefaultBackground);
    dlg.picBackgroundColor->setColor(data.PageBackColor);
    dlg.txtTargetFrame->setText(data.DefaultFrameTarget);
    dlg.bDialogResultOK = 0;
    dlg.setBrowserMode(m_w.state().bBrowserMode());
    dlg.move(m_w.frameGeometry().center() - dlg.rect().center());
    ModalRunner::run(dlg);
    if (dlg.bDialogResultOK != -1)
        return;
    data.Description = dlg.txtTitle->text();
    m_w.UpdateCaption();
    data.PageBackColor = dlg.picBackgroundColor->color();
    data.UseDefaultBackground = dlg.chkUseDefault->isChecked();
    data.DefaultFrameTarget = cleanTargetFrame(dlg.txtTargetFrame->text());
    m_w.ObjectStorage().modified = true;
    m_w.RenderPage();
}
