/*
 * Keeps a verdict on an XML fragment in step with the box it is edited in. Every change of the
 * box, by typing or by setText(), reaches check() through textChanged. check() takes the words and
 * the flag from verdict(), and the flag, kept in m_ok, picks the picture.
 */
#include "CustomXmlPanel.h"

#include "PlainTextBox.h"
#include "xml/CSimpleXML.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

const QString CustomXmlPanel::kNoData = QStringLiteral("No custom XML data.");
const QString CustomXmlPanel::kWellFormed = QStringLiteral("OK");
const QString CustomXmlPanel::kNotWellFormed = QStringLiteral("XML is not well-formed.");

CustomXmlPanel::CustomXmlPanel(QWidget* parent) : QWidget(parent)
{
    txtCustom = new PlainTextBox(this);
    txtCustom->setObjectName(QStringLiteral("txtCustom"));
    txtCustom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCustom->setTabChangesFocus(false);
    imgValidate = new QLabel(this);
    imgValidate->setFixedSize(32, 32);
    lblValidXML = new QLabel(this);
    lblValidXML->setTextFormat(Qt::PlainText);
    QFont bold(QStringLiteral("Segoe UI"), 10);
    bold.setBold(true);
    lblValidXML->setFont(bold);

    auto* verdictRow = new QHBoxLayout;
    verdictRow->addWidget(imgValidate);
    verdictRow->addWidget(lblValidXML, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtCustom, 1);
    layout->addLayout(verdictRow);

    // Connected once both labels exist, because check() writes to them. The direct call gives the
    // still empty box its verdict, as no change has been signalled yet.
    connect(txtCustom, &QPlainTextEdit::textChanged, this, &CustomXmlPanel::check);
    check();
}

QString CustomXmlPanel::verdict(const QString& fragment, bool* ok)
{
    // An empty fragment is good: it gets kNoData and a true flag, so the OK picture stands beside
    // it. Blanks alone are not empty and go to the validation.
    bool good = true;
    QString text = kNoData;
    if (!fragment.isEmpty()) {
        good = CSimpleXML::SimpleValidation(fragment);
        text = good ? kWellFormed : kNotWellFormed;
    }
    if (ok)
        *ok = good;
    return text;
}

QString CustomXmlPanel::text() const
{
    // The box keeps paragraphs; fragments keep the CR LF line ends of the page.
    return txtCustom->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void CustomXmlPanel::setText(const QString& text)
{
    // This emits textChanged, so the verdict is renewed before the call returns.
    txtCustom->setPlainText(text);
}

void CustomXmlPanel::check()
{
    // The check reads the box directly, with bare LF line ends, not the CR LF form text() hands
    // out.
    lblValidXML->setText(verdict(txtCustom->toPlainText(), &m_ok));
    const QStyle::StandardPixmap picture =
        m_ok ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical;
    imgValidate->setPixmap(style()->standardIcon(picture).pixmap(32, 32));
}
