#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The custom XML tab of the property dialogs: the fragment and the verdict of its check, made
// again on every change.
class CustomXmlPanel : public QWidget
{
    Q_OBJECT
public:
    static const QString kNoData;        // "No custom XML data."
    static const QString kWellFormed;    // "OK"
    static const QString kNotWellFormed; // "XML is not well-formed."

    explicit CustomXmlPanel(QWidget* parent = nullptr);

    // The verdict for a fragment; true for the OK picture.
    static QString verdict(const QString& fragment, bool* ok = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool verdictOk() const { return m_ok; }

    QPlainTextEdit* txtCustom;
    QLabel* imgValidate;
    QLabel* lblValidXML;

private:
    void check();
    bool m_ok = true;
};
