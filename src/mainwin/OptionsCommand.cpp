/*
 * Runs the options dialog from filling its controls to storing the answer. Values come from
 * GeneralOptions, except the grid, which is read from Select and goes back there before it is
 * copied into the options. After OK the choices are gathered in a separate GeneralOptions, handed
 * to MainWinDocuments in one call, and then shown on the page and saved.
 */
#include "OptionsCommand.h"

#include "DrawPlane.h"
#include "GeneralOptions.h"
#include "MainWinDocuments.h"
#include "MainWinState.h"
#include "WindowOps.h"

#include "base/GeneralFunctions.h"
#include "dialogs/frmOptions.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {
constexpr double Tpp = MainWinState::TwipsPerPixel;
} // namespace

void OptionsCommand::mnuOptions_Click()
{
    // A reference to the live options, not a copy: it shows what the shared read below brings in,
    // and after applyDialogOptions it is read again for the new values.
    const GeneralOptions& o = m_p.options;
    if (m_p.window.keepsSettings())
        m_p.documents.XMLReadSharedGeneralOptionsIfNeeded();
    Select* sel = &m_p.select;
    QWidget& window = m_p.window.widget();

    frmOptions dlg(&window);
    dlg.txtGridX->setText(frmOptions::gridToText(sel->GridX(), Tpp));
    dlg.txtGridY->setText(frmOptions::gridToText(sel->GridY(), Tpp));
    dlg.chkUseGrid->setChecked(sel->UseGrid());
    dlg.txtLinkAddress->setText(o.HomePage);
    dlg.chkInternetExplorer->setChecked(o.UseInternetExplorer);
    dlg.chkShowPrintableArea->setChecked(o.ShowPrintableArea);
    dlg.chkPlaySounds->setChecked(o.PlaySounds);
    dlg.txtBrowser->setText(o.BrowserPath);
    dlg.chkSecurityWarningRun->setChecked(o.SecurityWarningRun);
    dlg.chkGenerateGuids->setChecked(o.GenerateGuids);
    dlg.chkEnableCustomXML->setChecked(o.EnableCustomXML);
    dlg.LinkAddressText = m_p.addressBox.currentText();
    dlg.LinkAddressUntrusted = linkAddressTrust && linkAddressTrust() == PageTrust::Untrusted;
    if (o.HomePageTrust == PageTrust::Untrusted)
        dlg.UntrustedHomePage = o.HomePage;
    dlg.DefaultHomePage = GeneralOptions::GetDefaultHomePagePath();
    dlg.move(window.pos() + QPoint(GeneralFunctions::px(1400), GeneralFunctions::px(1500)));
    // Button 0 is UTF-8 and button 1 is UTF-16; a stored text other than the UTF-8 one selects
    // button 1.
    dlg.optXmlEncoding[o.XmlEncoding == frmOptions::utf8EncodingText() ? 0 : 1]->setChecked(true);
    ModalRunner::run(dlg);
    // Closing the dialog in any other way leaves before the first setter, so grid and options keep
    // their values.
    if (dlg.cmdOkTag != QLatin1String("OK"))
        return;

    // Starting from the current options keeps the fields that the dialog has no control for, such
    // as bPrinterInstalled.
    GeneralOptions chosen = o;
    chosen.HomePage = dlg.txtLinkAddress->text();
    chosen.HomePageTrust = dlg.homePageUntrusted() ? PageTrust::Untrusted : PageTrust::Trusted;
    sel->setGridX(frmOptions::gridFromText(dlg.txtGridX->text(), Tpp));
    sel->setGridY(frmOptions::gridFromText(dlg.txtGridY->text(), Tpp));
    sel->setUseGrid(dlg.chkUseGrid->isChecked());
    // Read back from Select rather than from the dialog, so the options hold the grid that is
    // really in use.
    chosen.GridX = sel->GridX();
    chosen.GridY = sel->GridY();
    chosen.UseGrid = sel->UseGrid();
    chosen.UseInternetExplorer = dlg.chkInternetExplorer->isChecked();
    chosen.ShowPrintableArea = dlg.chkShowPrintableArea->isChecked();
    chosen.PlaySounds = dlg.chkPlaySounds->isChecked();
    chosen.SecurityWarningRun = dlg.chkSecurityWarningRun->isChecked();
    chosen.GenerateGuids = dlg.chkGenerateGuids->isChecked();
    chosen.EnableCustomXML = dlg.chkEnableCustomXML->isChecked();
    chosen.BrowserPath = dlg.txtBrowser->text();
    chosen.XmlEncoding =
        dlg.optXmlEncoding[0]->isChecked() ? frmOptions::utf8EncodingText() : frmOptions::utf16EncodingText();
    m_p.documents.applyDialogOptions(chosen);
    if (o.ShowPrintableArea)
        m_p.window.UpdatePrintableAreaLines();
    // Without a printer there is no printable area to show.
    const bool lines = o.bPrinterInstalled && o.ShowPrintableArea;
    m_p.plane.lineMargin(0)->setVisible(lines);
    m_p.plane.lineMargin(1)->setVisible(lines);
    if (m_p.window.keepsSettings())
        m_p.documents.XMLSaveGeneralOptions(); // a failed write is reported there
}
