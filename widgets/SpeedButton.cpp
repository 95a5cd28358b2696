#include "widgets/SpeedButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// The space the style leaves between a tool button's glyph and its caption.
constexpr int GlyphSpacing = 4;

} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetShortcut(const QKeySequence &keys)
{
    setShortcut(keys);
    setToolTip(QStringLiteral("%1 (%2)").arg(text(), keys.toString(QKeySequence::NativeText)));
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);

    QStyleOptionToolButton bevel = option;
    bevel.text.clear();
    bevel.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, bevel);

    // The style lays a glyph and caption out from the left edge of the rect
    // it is given: given one just wide enough for both, centred, they are
    // centred together.
    int contentWidth = option.fontMetrics.horizontalAdvance(option.text);
    if (!option.icon.isNull() && option.toolButtonStyle == Qt::ToolButtonTextBesideIcon)
        contentWidth += option.iconSize.width() + GlyphSpacing;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    QStyleOptionToolButton label = option;
    label.rect = rect().adjusted(frame, frame, -frame, -frame);
    if (contentWidth < label.rect.width()) {
        label.rect.setLeft(label.rect.left() + (label.rect.width() - contentWidth) / 2);
        label.rect.setWidth(contentWidth);
    }
    painter.drawControl(QStyle::CE_ToolButtonLabel, label);
}
