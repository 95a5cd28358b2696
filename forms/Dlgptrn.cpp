#include "forms/Dlgptrn.h"

#include "forms/SaveGlyph.h"
#include "painter/Picture.h"
#include "widgets/Application.h"
#include "widgets/BitButton.h"
#include "widgets/ImageCanvas.h"
#include "widgets/Image.h"
#include "widgets/SpeedButton.h"
#include "widgets/WindowPixels.h"
#include "settings/FillStore.h"
#include "settings/ProgramDir.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <utility>

// Null until main builds the dialog. main's unique_ptr owns it; this pointer only refers to it.
TDlgPattern *DlgPattern = nullptr;

namespace {

// The list entries, in fill kind order.
const QStringList FillKindCaptions = {
    QStringLiteral("Вертикально"),
    QStringLiteral("Горизонтально"),
    QStringLiteral("Диагональ (слева-сверху)"),
    QStringLiteral("Диагональ (справа-сверху)"),
    QStringLiteral("Диагональ (слева-снизу)"),
    QStringLiteral("Диагональ (справа-снизу)"),
};

QFont dialogFont()
{
    // The style hint guides the choice of a substitute where this family is not installed. The
    // size is in pixels because the controls are laid out at fixed pixel positions.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

QToolButton *makeSpeedButton(QWidget *parent, const QString &name, const QString &caption, const QRect &bounds,
                             const QKeySequence &shortcut)
{
    auto *button = new TSpeedButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setGeometry(bounds);
    button->SetShortcut(shortcut);
    return button;
}

// A group box's caption starts this far in from its left edge.
constexpr int GroupBoxCaptionInset = 8;

// The application's style, with a left-aligned group box caption set in by
// GroupBoxCaptionInset where the style puts it at the very edge.
class GroupBoxCaptionStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Passing the style's name makes the proxy create a base style of its own. Passing the
    // QApplication::style() object instead would hand the proxy ownership of the style the whole
    // application uses.
    GroupBoxCaptionStyle() : QProxyStyle(QApplication::style()->name()) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        // The cast gives null for options of other controls, hence the test of box. With the box
        // at 0, a caption the style puts at 0 moves to 8, while one already at 12 stays there.
        // moveLeft keeps the width.
        if (control == CC_GroupBox && box && (part == SC_GroupBoxLabel || part == SC_GroupBoxCheckBox) &&
            (box->textAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft)
            rect.moveLeft(std::max(rect.left(), box->rect.left() + GroupBoxCaptionInset));
        return rect;
    }
};

QLabel *makeSwatch(QWidget *parent, const QString &name, const QRect &bounds)
{
    auto *swatch = new QLabel(parent);
    swatch->setObjectName(name);
    // Without this the label would not fill itself with the Window colour that showSwatch sets.
    swatch->setAutoFillBackground(true);
    swatch->setGeometry(bounds);
    return swatch;
}

void showSwatch(QLabel &swatch, TColor color)
{
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(ColorToRgb(color)));
    swatch.setPalette(palette);
}

} // namespace

TDlgPattern::TDlgPattern(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPattern"));
    setWindowTitle(QStringLiteral("Выбор градиентной заливки"));
    setFont(dialogFont());
    setFixedSize(ClientSize);
    // Everything lies on one page of the designed size, which a screen too
    // small for the dialog shows scrolled (fitScreen).
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("Page"));
    m_page->setFixedSize(ClientSize);

    // The caption comes when the dialog is first polished (see event()).
    GroupBox1 = new QGroupBox(m_page);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *captionStyle = new GroupBoxCaptionStyle;
    captionStyle->setParent(GroupBox1);
    GroupBox1->setStyle(captionStyle);
    GroupBox1->setGeometry(0, 0, 634, 395);
    Image1 = new TImage(GroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(2, 15), PreviewSize));

    Label1 = new QLabel(QStringLiteral("Тип заливки = "), m_page);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(80, 404, 91, 13);

    CB1 = new QComboBox(m_page);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setEditable(false);
    CB1->addItems(FillKindCaptions);
    CB1->setGeometry(176, 400, 225, 21);

    // The speed buttons take no focus: the keyboard presses them by these.
    SpeedButton1 = makeSpeedButton(m_page, QStringLiteral("SpeedButton1"), QStringLiteral("Цвет N 1"), {416, 400, 97, 25},
                                   QKeySequence(Qt::ALT | Qt::Key_1));
    SpeedButton2 = makeSpeedButton(m_page, QStringLiteral("SpeedButton2"), QStringLiteral("Цвет N 2"), {528, 400, 97, 25},
                                   QKeySequence(Qt::ALT | Qt::Key_2));
    LabelColor1 = makeSwatch(m_page, QStringLiteral("LabelColor1"), {416, 424, 97, 13});
    LabelColor2 = makeSwatch(m_page, QStringLiteral("LabelColor2"), {528, 424, 97, 13});
    SpeedButton3 = makeSpeedButton(m_page, QStringLiteral("SpeedButton3"), QStringLiteral("Сохранить, как файл"),
                                   {192, 428, 209, 25}, QKeySequence(Qt::CTRL | Qt::Key_S));
    SpeedButton3->setIcon(SaveToFileGlyph());
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    OKBtn = new TBitBtn(TBitBtnKind::bkOK, m_page);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(8, 428, 77, 25);
    OKBtn->setDefault(true);
    CancelBtn = new TBitBtn(TBitBtnKind::bkCancel, m_page);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(100, 428, 77, 25);

    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, CB1);

    SD1.Title = QStringLiteral("Сохранить заливку, как файл-картинку");
    SD1.Filter = QStringLiteral("Файлы BMP|*.BMP");
    SD1.DefaultExt = QStringLiteral("BMP");
    SD1.Options = TSaveDialog::ofOverwritePrompt | TSaveDialog::ofCreatePrompt;

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CB1, &QComboBox::activated, this, [this] { Guarded([this] { CB1Change(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton3Click(); }); });
}

bool TDlgPattern::event(QEvent *event)
{
    // Measuring the group box's caption loads the font database, which the
    // program's first picture does not need: the caption comes when the
    // dialog is first polished, as it is shown, measured or grabbed, and not
    // as soon as the event loop runs, which Qt asks for of a widget made
    // under a polished parent.
    if (event->type() == QEvent::PolishRequest && !isVisible())
        return true;
    if (event->type() == QEvent::Polish && GroupBox1->title().isEmpty())
        GroupBox1->setTitle(QStringLiteral("Заливка : "));
    return QDialog::event(event);
}

TFillSettings TDlgPattern::Fill() const
{
    return {TopColor, BottomColor, Orientation};
}

bool TDlgPattern::Execute()
{
    SD1.InitialDir = SaveDialogDir();

    TFillSettings fill;
    const qint32 storedKind = LoadFillSettings(fill);
    TopColor = fill.TopColor;
    BottomColor = fill.BottomColor;
    Orientation = fill.Orientation;

    // The list shows the kind as stored: nothing is selected when it is
    // missing or out of range, although the preview shows the clamped kind.
    CB1->setCurrentIndex(storedKind >= 0 && storedKind < CB1->count() ? storedKind : -1);
    showSwatch(*LabelColor1, TopColor);
    showSwatch(*LabelColor2, BottomColor);
    DrawPreview();

    fitScreen();
    placeOnFirstShow();
    OKBtn->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    SaveFillSettings(Fill());
    return true;
}

QMargins TDlgPattern::frameToCome()
{
    // The frame the window manager really draws, where it tells it in
    // advance; the designed one elsewhere.
    const QMargins designedFrame(0, 0, OuterSize.width() - ClientSize.width(),
                                 OuterSize.height() - ClientSize.height());
    return FrameToCome(*this).value_or(designedFrame);
}

void TDlgPattern::fitScreen()
{
    const QSize room = screen()->availableGeometry().size().shrunkBy(frameToCome());
    const bool fits = room.width() >= ClientSize.width() && room.height() >= ClientSize.height();
    if (fits == !m_scroller)
        return;
    if (fits) {
        // The page goes back to being the dialog's whole client area.
        m_page->setParent(this);
        m_page->move(0, 0);
        m_page->show();
        delete std::exchange(m_scroller, nullptr);
        setFixedSize(ClientSize);
        m_placed = false;
        return;
    }
    // Scrolled, the page keeps its layout; it opens scrolled to its buttons,
    // the preview's top out of view, so that OK and Cancel are on the screen.
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("PageScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidget(m_page);
    // Room for the page beside the scroll bar of each side that is cut.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroller);
    const QSize bars(room.height() < ClientSize.height() ? bar : 0, room.width() < ClientSize.width() ? bar : 0);
    setFixedSize((ClientSize + bars).boundedTo(room));
    m_scroller->setGeometry(rect());
    m_scroller->show();
    m_scroller->ensureWidgetVisible(OKBtn);
    m_placed = false;
}

void TDlgPattern::placeOnFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    const QMargins frame = frameToCome();
    QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
    // A dialog scrolled to fit is placed within the screen's free area.
    outer.moveCenter(m_scroller ? screen()->availableGeometry().center() : screen()->geometry().center());
    // The window exists now, so it is placed by its client area's corner.
    move(outer.topLeft() + QPoint(frame.left(), frame.top()));
}

void TDlgPattern::DrawPreview()
{
    // The top-left part of the picture a dialog window of the designed outer
    // size would show.
    PaintPicture(Image1->Canvas(), PictureDescription{Fill(), OuterSize, OuterSize, true, Smoothing});
}

void TDlgPattern::CB1Change()
{
    const int index = CB1->currentIndex();
    // An index outside the kinds, such as -1 for no selection, keeps the present Orientation.
    if (index >= fkVertical && index <= fkBottomRight)
        Orientation = TFillKind(index);
    DrawPreview();
}

// color refers to TopColor or BottomColor itself, so it must be assigned before DrawPreview, which
// reads the fields. A cancelled choice changes nothing.
void TDlgPattern::pickColor(TColor &color, QLabel &swatch)
{
    // Both colour buttons share CD, so it is set to the colour being edited each time.
    CD.Color = color;
    if (!CD.Execute(this))
        return;
    color = CD.Color;
    showSwatch(swatch, color);
    DrawPreview();
}

void TDlgPattern::SpeedButton1Click()
{
    pickColor(TopColor, *LabelColor1);
}

void TDlgPattern::SpeedButton2Click()
{
    pickColor(BottomColor, *LabelColor2);
}

void TDlgPattern::SpeedButton3Click()
{
    if (!SD1.Execute(this))
        return;
    BmpFileName = SD1.FileName;
    // Writes the picture held by the preview image. The name is recorded afterwards, so an
    // exception thrown while saving would leave it unrecorded.
    SaveBitmapToFile(Image1->Picture(), BmpFileName);
    RecordBmpFileName(BmpFileName);
}

#include "Dlgptrn.moc"
