/*
 * Shows a bitmap that callers draw through a canvas. The canvas is made on first request and kept
 * until ClearPicture, which parks the bitmap so that the next canvas of the same size can reuse
 * its memory. With alClient the widget follows its parent's contents rectangle through the event
 * filter.
 */
#include "platform/ui/Image.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

#include <utility>

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    // Qt no longer erases the background, so paintEvent has to fill whatever the picture leaves
    // uncovered.
    setAttribute(Qt::WA_OpaquePaintEvent);
    parent->installEventFilter(this);
}

void TImage::ClearPicture()
{
    // The canvas was made on m_picture, so it goes before the bitmap is moved out.
    m_canvas.reset();
    m_spare = std::exchange(m_picture, QImage());
    update();
}

TCanvas &TImage::Canvas()
{
    return canvas(true);
}

TCanvas &TImage::CanvasToPaintOver()
{
    return canvas(false);
}

TCanvas &TImage::canvas(bool white)
{
    if (!m_canvas) {
        // Reused only when no copy shares it: drawing would copy it first.
        const bool reused = m_spare.size() == size() && m_spare.isDetached();
        if (reused) {
            m_picture = std::exchange(m_spare, QImage());
        } else {
            m_spare = QImage();
            m_picture = QImage(width(), height(), QImage::Format_RGB32);
        }
        if (white)
            m_picture.fill(Qt::white);
        // The last argument is true only for a new, unfilled bitmap, whose pixels QImage leaves
        // uninitialised.
        m_canvas = std::make_unique<TImageCanvas>(m_picture, 0, !reused && !white);
    } else {
        m_canvas->Detach();
    }
    update();
    return *m_canvas;
}

void TImage::SetAlign(TAlign align)
{
    m_align = align;
    fitToParent();
}

void TImage::SetWidth(int width)
{
    resize(width, height());
    fitToParent();
}

void TImage::SetHeight(int height)
{
    resize(width(), height);
    fitToParent();
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect picture(QPoint(0, 0), m_picture.size());
    for (const QRect &uncovered : QRegion(rect()).subtracted(picture))
        painter.fillRect(uncovered, palette().window());
    if (HasPicture())
        painter.drawImage(0, 0, m_picture);
}

bool TImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToParent();
    return QWidget::eventFilter(watched, event);
}

void TImage::fitToParent()
{
    if (m_align == TAlign::alClient && parentWidget())
        setGeometry(parentWidget()->contentsRect());
}
