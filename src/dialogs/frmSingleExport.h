#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Export for Web Browser": a file name or the clipboard as the target of an SVG export. The
// outcome is the Export button's tag: "Save" after Export, empty after Cancel or the close box.
class frmSingleExport : public QDialog
{
    Q_OBJECT
public:
    explicit frmSingleExport(QWidget* parent = nullptr);

    QString exportTag() const { return m_exportTag; }
    QString fileName() const;
    void setFileName(const QString& name);
    // 0 the file, 1 the clipboard.
    int target() const;

    void cmdBrowse_Click();
    void optTarget_Click(int index);

    QLabel* lblFileName = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QGroupBox* FrameTarget = nullptr;
    QRadioButton* optTarget[2] = {nullptr, nullptr};
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_exportTag;
};
