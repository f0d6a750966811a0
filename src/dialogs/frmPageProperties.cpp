/*
 * Builds a fixed-size dialog with two tabs whose controls themselves hold the values being edited.
 * The default-background check box governs the colour controls, and changing tabs moves the focus
 * to that tab's text field. The outcome is left in bDialogResultOK, -1 for OK and 0 for any
 * rejection, while the edited values stay in the controls.
 */
#include "frmPageProperties.h"

#include "base/Colors.h"
#include "platform/CFormEffects.h"
#include "platform/ColorSwatch.h"
#include "platform/DialogParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Shared by the constructor and setBrowserMode, which builds the whole title anew.
const QString kCaption = QStringLiteral("Page properties");
}

frmPageProperties::frmPageProperties(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPageProperties"));
    setFont(DialogParts::uiFont(9));
    setWindowTitle(CFormEffects().GetCaptionPrefix() + kCaption);

    tabPageProperties = new QTabWidget(this);
    // Created without a parent; addTab below hands both pages to the tab widget, which then owns
    // them.
    auto* general = new QWidget;
    auto* advanced = new QWidget;

    lblTitle = new QLabel(QStringLiteral("&Page Description:"), general);
    txtTitle = new QLineEdit(general);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    lblTitle->setBuddy(txtTitle);
    chkUseDefault = new QCheckBox(QStringLiteral("&Use Default Background"), general);
    lblBackgroundColor = new QLabel(QStringLiteral("Background Color:"), general);
    picBackgroundColor = new ColorSwatch(general);
    picBackgroundColor->setFixedSize(16, 16);
    picBackgroundColor->setColor(Colors::White);
    cmdBackgroundColor = DialogParts::plainButton(QStringLiteral("&Palette..."), general);
    cmdBackgroundColor->setFont(DialogParts::uiFont(8.25));
    auto* g = new QGridLayout(general);
    g->addWidget(lblTitle, 0, 0, 1, 4);
    g->addWidget(txtTitle, 1, 0, 1, 4);
    g->addWidget(chkUseDefault, 2, 1, 1, 3);
    g->addWidget(lblBackgroundColor, 3, 1);
    g->addWidget(picBackgroundColor, 3, 2);
    g->addWidget(cmdBackgroundColor, 3, 3);
    g->setColumnStretch(0, 1);
    g->setRowStretch(4, 1);

    Label2 = new QLabel(QStringLiteral("&Default SVG Target frame for Links:"), advanced);
    Label2->setFont(DialogParts::uiFont(8.25));
    txtTargetFrame = new QLineEdit(advanced);
    txtTargetFrame->setObjectName(QStringLiteral("txtTargetFrame"));
    txtTargetFrame->setFont(DialogParts::uiFont(8.25));
    Label2->setBuddy(txtTargetFrame);
    auto* a = new QVBoxLayout(advanced);
    a->addWidget(Label2);
    a->addWidget(txtTargetFrame);
    a->addStretch(1);

    // General has to stay the first tab, since tabChanged recognises it by index 0.
    tabPageProperties->addTab(general, QStringLiteral("&General"));
    tabPageProperties->addTab(advanced, QStringLiteral("&Advanced"));
    const DialogParts::OkCancel row = DialogParts::layOutTabsWithOkCancel(this, tabPageProperties);
    cmdOk = row.ok;
    cmdCancel = row.cancel;
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setFont(DialogParts::uiFont(8.25));

    connect(chkUseDefault, &QCheckBox::toggled, this, &frmPageProperties::useDefaultClicked);
    connect(cmdBackgroundColor, &QPushButton::clicked, this, [this] { picBackgroundColor->pickColor(this); });
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged.
    connect(tabPageProperties, &QTabWidget::currentChanged, this, &frmPageProperties::tabChanged);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // Set before accept(), so the result is in place when the dialog finishes.
        bDialogResultOK = -1;
        accept();
    });
    // Cancel and Esc alike.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Listening to rejected instead of the button covers each way of rejecting the dialog and
    // replaces a -1 left from an earlier showing.
    connect(this, &QDialog::rejected, this, [this] { bDialogResultOK = 0; });
    // toggled fires only on a change, so the colour controls are matched to the initial unchecked
    // box by hand.
    useDefaultClicked();

    setFixedSize(499, 281); // 7485 x 4215 twips
}

// Can be switched either way, as title and OK are both set from the flag. With OK disabled, Cancel
// and Esc still close the dialog; the input fields aren't locked.
void frmPageProperties::setBrowserMode(bool bBrowserMode)
{
    setWindowTitle(CFormEffects().GetCaptionPrefix() + kCaption +
                   (bBrowserMode ? QStringLiteral(" [Browser Mode]") : QString()));
    cmdOk->setEnabled(!bBrowserMode);
}

// Runs on each change of the check box, from code as well as by the user. Code that fills the
// dialog must therefore set the box before the colour: clearing a checked box afterwards would
// reset the swatch to white.
void frmPageProperties::useDefaultClicked()
{
    const bool useDefault = chkUseDefault->isChecked();
    lblBackgroundColor->setEnabled(!useDefault);
    cmdBackgroundColor->setEnabled(!useDefault);
    picBackgroundColor->setVisible(!useDefault);
    // Unchecking starts again from white.
    if (!useDefault)
        picBackgroundColor->setColor(Colors::White);
}

void frmPageProperties::tabChanged(int index)
{
    if (index == 0)
        txtTitle->setFocus();
    else
        txtTargetFrame->setFocus();
}
