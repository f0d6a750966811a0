#include "MainPanes.h"

#include "DrawPlane.h"
#include "MainWinState.h"
#include "PageView.h"

#include "base/Colors.h"
#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "platform/SystemColors.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/ToolbarPropertyBag.h"
#include "toolbar/qvtToolbar.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <functional>
#include <utility>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr ColorValue kLabelText = Colors::SystemFlag | 7; // the palette's window text

int px(int twips)
{
    return roundHalfEven(double(twips) / MainWinState::TwipsPerPixel);
}

void fillColor(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

// A pane of the window's own light grey, whatever the desktop's palette: its labels take the
// text colour of a light ground with it, so that they stay readable on a dark desktop.
void lightPane(QWidget* w)
{
    fillColor(w, QColor(0xF8, 0xF8, 0xF8));
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, SystemColors::onLightGround(kLabelText));
    w->setPalette(pal);
}
// The picture that lies over the direction pad while it is disabled: it greys the pad and takes
// its clicks.
class CoverPicture : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(248, 248, 248, 140));
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};
// A label that runs a command when clicked.
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
} // namespace

void MainPanes::build(QWidget* window, MainWinState& state, PageRenderer& renderer, QWidget* linesControl)
{
    client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));

    picToolBar = new QWidget(client);
    picToolBar->setObjectName(QStringLiteral("picToolBar"));
    lightPane(picToolBar);

    picToolBox = new QWidget(client);
    picToolBox->setObjectName(QStringLiteral("picToolBox"));
    lightPane(picToolBox);
    ToolBox1 = new ToolBox(picToolBox);
    ToolBox1->setObjectName(QStringLiteral("ToolBox1"));
    ToolBox1->InitProperties();
    ToolBox1->setGeometry(QRect(QPoint(0, 0), ToolBox1->sizeHint()));

    buildToolbars();

    txtFilter = new QLineEdit(picToolBox);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setPlaceholderText(QStringLiteral("Search Filter"));
    txtFilter->setEnabled(false); // the search filter comes with Find
    const int filterTop = picDirection->geometry().bottom() + 8;
    txtFilter->setGeometry(4, filterTop, px(PaneLayout::ToolBoxWidth) - 8, 22);
    int labelTop = filterTop + 28;
    const std::pair<const char*, QLabel**> links[] = {{"Search Filter", &lblFilter},
                                                      {"File Explorer", &lblFileExplorer},
                                                      {"Web", &lblWebBrowser},
                                                      {"This PC", &lblMyComputer}};
    for (const auto& [text, label] : links) {
        auto* l = new QLabel(QString::fromLatin1(text), picToolBox);
        l->setObjectName(QStringLiteral("lblQuickLink"));
        *label = l;
        // Small enough that "Search Filter" fits the narrow pane.
        l->setStyleSheet(QStringLiteral("color: #404040; font-size: 7pt"));
        l->setGeometry(4, labelTop, px(PaneLayout::ToolBoxWidth) - 4, 18);
        labelTop += 20;
    }
    lblClearClipboard = new ClickLabel(QStringLiteral(" Clear Clipboard"), picToolBox, [this] {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->clear();
        lblClearClipboard->hide();
    });
    lblClearClipboard->setObjectName(QStringLiteral("lblClearClipboard"));
    lblClearClipboard->setToolTip(
        QStringLiteral("System resources are low. Clearing clipboard could free resources."));
    fillColor(lblClearClipboard, QColor(0xFF, 0, 0));
    lblClearClipboard->setGeometry(2, labelTop + 6, px(PaneLayout::ToolBoxWidth) - 4, 18);
    lblClearClipboard->hide();

    DrawBase = new PageView(client);
    drawPlane = new DrawPlane(state, renderer, DrawBase);
    DrawBase->setPlane(drawPlane);
    // Tab goes from the address box to the filter and on to the page (Shift+Tab the other way);
    // on the page Tab steps through the objects instead.
    QWidget::setTabOrder(LinkAddress, txtFilter);
    QWidget::setTabOrder(txtFilter, drawPlane);
    SelectStorage = new Select(drawPlane);
    SelectStorage->setObjectName(QStringLiteral("SelectStorage"));
    SelectStorage->InitProperties();
    if (QWidget* flow = linesControl) {
        flow->setParent(drawPlane);
        flow->stackUnder(SelectStorage);
    }

    StatusBar = new QWidget(client);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    fillColor(StatusBar, window->palette().color(QPalette::Window));
    StatusBar->hide();
}

void MainPanes::buildToolbars()
{
    // A bar with its shipped settings and place; false when they cannot be read.
    const auto readStored = [](qvtToolbar* tb) {
        try {
            const ToolbarPropertyBag bag = ToolbarPropertyBag::loadMainToolbar(tb->objectName());
            tb->ReadProperties(bag);
            if (bag.placement)
                tb->setGeometry(px(bag.placement->left()), px(bag.placement->top()),
                                px(bag.placement->width()), px(bag.placement->height()));
            return true;
        } catch (const ZlError&) {
            return false;
        }
    };
    // Without them: captions instead of pictures. Each bar gets its height before its buttons, so
    // that the buttons size it along its row.
    const auto builtIn = [](qvtToolbar* tb, int height, const QStringList& keys, const QStringList& captions,
                            int fixedButton) {
        tb->InitProperties();
        tb->resize(800, height);
        if (fixedButton > 0) {
            tb->setStyle(tbtsFixed);
            tb->setFixedSize(float(fixedButton));
        }
        tb->setBackColor(0xF8F8F8u);
        tb->setAutoSize(true);
        tb->setBorderStyle(tbbsNone);
        for (int k = 0; k < keys.size(); ++k)
            tb->AddButtonEx(keys[k], tbbsButton, {}, keys[k], 0xFF00FFu, true, captions[k]);
    };
    const auto makeBar = [&](QWidget* parent, const QString& name, int height, const QStringList& keys,
                             const QStringList& captions, int fixedButton = 0) {
        auto* tb = new qvtToolbar(parent);
        tb->setObjectName(name);
        if (!readStored(tb))
            builtIn(tb, height, keys, captions, fixedButton);
        return tb;
    };

    const QStringList navigation{"Back", "Forward", "Up", "Stop", "Refresh", "Home", "Open", "Save"};
    const int barHeight = px(PaneLayout::ToolBarHeight) - 4;
    Toolbar1 = makeBar(picToolBar, QStringLiteral("Toolbar1"), barHeight, navigation, navigation);
    lblAddress = new QLabel(QStringLiteral("Address"), picToolBar);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    LinkAddress = new QComboBox(picToolBar);
    LinkAddress->setObjectName(QStringLiteral("LinkAddress"));
    LinkAddress->setEditable(true);
    Toolbar2 = makeBar(picToolBar, QStringLiteral("Toolbar2"), barHeight, {QStringLiteral("Go")},
                       {QStringLiteral("Go")});
    // Navigation comes with the documents half of the window; until then its buttons rest.
    for (qvtToolbar* tb : {Toolbar1, Toolbar2})
        for (int i = 1; i <= tb->ButtonCount(); ++i)
            tb->setButtonEnabled(i, false);
    picAnim = new QLabel(picToolBar);
    picAnim->setObjectName(QStringLiteral("picAnim"));
    fillColor(picAnim, QColor(0xE0, 0xE0, 0xE0));

    // The direction pad: the top row, the left and right buttons, the bottom row.
    picDirection = new QWidget(picToolBox);
    picDirection->setObjectName(QStringLiteral("picDirection"));
    const std::array<QStringList, 4> keys{QStringList{"NW", "N", "NE"}, QStringList{"W"}, QStringList{"E"},
                                          QStringList{"SW", "S", "SE"}};
    const std::array<QStringList, 4> arrows{
        QStringList{QStringLiteral("\u2196"), QStringLiteral("\u2191"), QStringLiteral("\u2197")},
        QStringList{QStringLiteral("\u2190")}, QStringList{QStringLiteral("\u2192")},
        QStringList{QStringLiteral("\u2199"), QStringLiteral("\u2193"), QStringLiteral("\u2198")}};
    bool storedPad = true;
    for (int i = 0; i < 4; ++i) {
        tbDirections[i] = new qvtToolbar(picDirection);
        tbDirections[i]->setObjectName(QStringLiteral("tbDirections%1").arg(i));
        if (!readStored(tbDirections[i])) {
            builtIn(tbDirections[i], 22, keys[i], arrows[i], 22);
            storedPad = false;
        }
    }
    const int w = px(PaneLayout::ToolBoxWidth);
    if (!storedPad) {
        const int rowH = tbDirections[0]->height();
        tbDirections[0]->move((w - tbDirections[0]->width()) / 2, 0);
        tbDirections[1]->move((w - tbDirections[0]->width()) / 2, rowH);
        tbDirections[2]->move((w + tbDirections[0]->width()) / 2 - tbDirections[2]->width(), rowH);
        tbDirections[3]->move((w - tbDirections[3]->width()) / 2, 2 * rowH);
    }
    int padHeight = 0;
    for (qvtToolbar* tb : tbDirections)
        padHeight = std::max(padHeight, tb->geometry().bottom() + 1);
    const int padTop = ToolBox1->geometry().bottom() + 6;
    picDirection->setGeometry(0, padTop, w, padHeight);
    picDirectionDisabled = new CoverPicture(picToolBox);
    picDirectionDisabled->setObjectName(QStringLiteral("picDirectionDisabled"));
    picDirectionDisabled->setGeometry(picDirection->geometry());
}

void MainPanes::place(const PaneGeometry& g)
{
    const int clientW = client->width();
    const int clientH = client->height();
    picToolBar->setGeometry(0, 0, clientW, px(PaneLayout::ToolBarHeight));
    const int boxH = 22;
    const int barTop = (px(PaneLayout::ToolBarHeight) - boxH) / 2;
    LinkAddress->setGeometry(px(g.LinkAddressLeft), barTop, px(g.LinkAddressWidth), boxH);
    Toolbar2->move(px(g.Toolbar2Left), std::max(0, (px(PaneLayout::ToolBarHeight) - Toolbar2->height()) / 2));
    picAnim->setGeometry(px(g.picAnimLeft), (px(PaneLayout::ToolBarHeight) - 20) / 2, 20, 20);
    picToolBox->setGeometry(0, px(g.picToolBoxTop), px(PaneLayout::ToolBoxWidth),
                            std::max(0, clientH - px(g.picToolBoxTop)));
    DrawBase->setGeometry(px(g.DrawBaseLeft), px(g.DrawBaseTop), px(g.DrawBaseWidth), px(g.DrawBaseHeight));
    DrawBase->applyGeometry(g);
    const int statusH = px(PaneLayout::StatusBarHeight);
    StatusBar->setGeometry(0, clientH - statusH, clientW, statusH);
}

QSize MainPanes::minimumClientSize() const
{
    constexpr int kAddressBoxWidth = 160; // a page's name still reads
    // A piece of the page with its scroll bars, beside the first tools of the tool box.
    constexpr int kPageWidth = 240;
    constexpr int kPageHeight = 200;
    // The strip as the layout places it: the label, the box, Toolbar2 and the lamp after Toolbar1.
    const int strip = Toolbar1->geometry().right() + 8 + addressLabelWidth() + 4 + kAddressBoxWidth + 2 +
                      Toolbar2->width() + 1 + 20 + 12;
    const int width = std::max(strip, px(PaneLayout::ToolBoxWidth) + kPageWidth);
    const int height = px(PaneLayout::ToolBarHeight) + kPageHeight + px(PaneLayout::StatusBarHeight);
    return {width, height};
}

// The label's whole word in its own font, whatever size the desktop gives it.
int MainPanes::addressLabelWidth() const
{
    return lblAddress->sizeHint().width();
}

void MainPanes::placeAddressLabel(PaneGeometry& g)
{
    lblAddress->setGeometry(Toolbar1->geometry().right() + 8, 0, addressLabelWidth(),
                            px(PaneLayout::ToolBarHeight));
    g.LinkAddressLeft = (lblAddress->geometry().right() + 4) * MainWinState::TwipsPerPixel;
    g.Toolbar2Width = Toolbar2->width() * MainWinState::TwipsPerPixel;
}
