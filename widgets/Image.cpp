#include "widgets/Image.h"

#include "widgets/WindowPixels.h"

#include "platform/RowBands.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <cstring>
#include <utility>

namespace {

// Copies picture's pixels within region (in picture pixels) to where painter
// paints, in bands of rows on a few threads, when it paints unscaled into an
// image whose pixels are the picture's: its first drawing into the window's
// buffer is mostly the system handing out that memory, which several threads
// take at once. False, copying nothing, when it paints otherwise.
bool copyOnThreads(QPainter &painter, const QImage &picture, const QRegion &region)
{
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    const QTransform transform = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || transform.type() > QTransform::TxTranslate)
        return false;
    const QPoint offset(qRound(transform.dx()), qRound(transform.dy()));
    if (QPointF(offset) != QPointF(transform.dx(), transform.dy()))
        return false;
    const auto &target = *static_cast<const QImage *>(device);
    // An RGB32 pixel is an opaque premultiplied ARGB32 one, bit for bit.
    const bool samePixels = picture.format() == QImage::Format_RGB32
                            && (target.format() == QImage::Format_RGB32
                                || target.format() == QImage::Format_ARGB32_Premultiplied);
    if (!samePixels)
        return false;
    // The painter's engine writes through this very pointer: a copy of the
    // image here would not be the one it paints.
    uchar *const targetBits = const_cast<uchar *>(target.constBits());
    const QRect shownArea = QRect(QPoint(0, 0), picture.size()).intersected(target.rect().translated(-offset));
    for (const QRect &rect : region) {
        const QRect shown = rect.intersected(shownArea);
        if (shown.isEmpty())
            continue;
        const size_t rowBytes = size_t(shown.width()) * sizeof(quint32);
        RunOnRowBands(shown.height(), [&](int first, int count) {
            for (int y = shown.top() + first; y < shown.top() + first + count; ++y)
                std::memcpy(targetBits + qsizetype(y + offset.y()) * target.bytesPerLine()
                                + qsizetype(shown.left() + offset.x()) * qsizetype(sizeof(quint32)),
                            picture.constScanLine(y) + qsizetype(shown.left()) * qsizetype(sizeof(quint32)), rowBytes);
        });
    }
    return true;
}

} // namespace

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    parent->installEventFilter(this);
}

void TImage::ClearPicture()
{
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
        const QSize pictureSize = PictureSize();
        const bool reused = m_spare.size() == pictureSize && m_spare.isDetached();
        if (reused) {
            m_picture = std::exchange(m_spare, QImage());
        } else {
            m_spare = QImage();
            m_picture = QImage(pictureSize, QImage::Format_RGB32);
        }
        if (white)
            m_picture.fill(Qt::white);
        m_canvas = std::make_unique<TImageCanvas>(m_picture, 0, !reused && !white);
    } else {
        m_canvas->Detach();
    }
    update();
    return *m_canvas;
}

void TImage::SetDevicePixels(bool on)
{
    m_devicePixels = on;
    update();
}

QSize TImage::PictureSize() const
{
    const qreal ratio = m_devicePixels ? devicePixelRatioF() : 1.0;
    if (ratio == 1.0)
        return size();
    const QPoint origin = mapTo(window(), QPoint(0, 0)) * ratio;
    const QSize shown = ShownClientPixels(*window()) - QSize(origin.x(), origin.y());
    return (size() * ratio).boundedTo(shown);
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

void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // In device pixels the bitmap is shown at the ratio the control has now,
    // so that a picture painted on another screen is still shown unscaled.
    const qreal ratio = m_devicePixels ? devicePixelRatioF() : 1.0;
    const QRectF picture(QPointF(0, 0), QSizeF(m_picture.size()) / ratio);
    // The background stops short of a picture edge that falls inside a unit;
    // the picture covers the rest.
    const QRect covered(QPoint(0, 0), QSize(int(picture.width()), int(picture.height())));
    for (const QRect &uncovered : QRegion(rect()).subtracted(covered))
        painter.fillRect(uncovered, palette().window());
    if (HasPicture() && (ratio != 1.0 || !copyOnThreads(painter, m_picture, event->region())))
        painter.drawImage(picture, m_picture);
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
