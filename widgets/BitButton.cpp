/*
 * Draws a push button whose icon sits at the left edge, apart from its caption. The constructor
 * borrows the caption from a temporary dialog button box, showEvent() fetches the icon, and
 * paintEvent() lets the style draw the bare button before placing both itself.
 */
#include "widgets/BitButton.h"

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int GlyphLeft = 2;

// A style that gives a dialog's standard buttons no icons, so that asking a
// button box for a caption does not read the icon theme.
class NoButtonIconsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The caption the platform gives a dialog's standard button, in the user's
// language.
QString standardCaption(QDialogButtonBox::StandardButton kind)
{
    // Declared before the box so that it is destroyed after it: setStyle() takes no ownership. It
    // is set before the buttons are made, as making them asks for the hint.
    NoButtonIconsStyle style;
    QDialogButtonBox box;
    box.setStyle(&style);
    box.setStandardButtons(kind);
    return box.button(kind)->text();
}

} // namespace

TBitBtn::TBitBtn(TBitBtnKind kind, QWidget *parent) : QPushButton(parent), m_kind(kind)
{
    setText(standardCaption(kind == TBitBtnKind::bkOK ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
}

void TBitBtn::showEvent(QShowEvent *event)
{
    // An icon already there is kept, so later showings skip the lookup.
    if (icon().isNull())
        setIcon(style()->standardIcon(m_kind == TBitBtnKind::bkOK ? QStyle::SP_DialogOkButton
                                                                   : QStyle::SP_DialogCancelButton));
    QPushButton::showEvent(event);
}

void TBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    // A copy without text and icon makes the style draw the frame alone; otherwise both would
    // appear twice.
    QStyleOptionButton bevel = option;
    bevel.text.clear();
    bevel.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, bevel);

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize glyphSize = option.iconSize;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QRect glyph(GlyphLeft, (height() - glyphSize.height()) / 2, glyphSize.width(), glyphSize.height());
    painter.drawPixmap(glyph, icon().pixmap(glyphSize, devicePixelRatio(), mode));

    QRect caption = content;
    // Only the left edge moves. With a 16-pixel-wide icon, glyph.right() is 2 + 16 - 1 = 17, so
    // the caption's area starts at 18.
    caption.setLeft(glyph.right() + 1);
    painter.drawItemText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
}
