#pragma once

#include <QDialog>

class QFrame;
class QLabel;

// The about box: a borderless, slightly translucent window with the logo, the version and a
// picture; Esc or a click on "OK" closes it, the logo opens the maker's web site and the small
// picture the author's profile page. The window can be dragged by its body.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    // The addresses behind the logo and the small picture.
    frmAbout(const QString& sWebSite, const QString& sAuthorProfile, QWidget* parent = nullptr);

    QLabel* Image2;
    QLabel* imgLogo;
    QLabel* lblVersion;
    QFrame* frameLower;
    QLabel* Image1;
    QLabel* lblOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void dragWindow();

    QString m_webSite;
    QString m_authorProfile;
};
