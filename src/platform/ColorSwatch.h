#pragma once

#include "base/Colors.h"

#include <QFrame>

// A borderless colour field of the property dialogs. It can be dragged onto another swatch, which
// then takes its colour. Tag is empty, or "No Color" while the swatch stands for colours that
// differ between several objects.
class ColorSwatch : public QFrame
{
    Q_OBJECT
public:
    static constexpr char kMimeType[] = "application/x-zenlattice-swatch";

    explicit ColorSwatch(QWidget* parent = nullptr);

    ColorValue color() const { return m_color; }
    void setColor(ColorValue color);

    QString Tag;

    // The colour dialog from this swatch's colour. A chosen colour that differs from the old one
    // is taken, clears Tag and shows the swatch. True when the user chose a colour at all.
    bool pickColor(QWidget* dialogParent);

signals:
    // Another swatch was dropped here; this one has taken its colour.
    void colorDropped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ColorValue m_color = 0;
};
