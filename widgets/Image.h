#pragma once

#include "widgets/ImageCanvas.h"

#include <QImage>
#include <QWidget>

#include <memory>

enum class TAlign { alNone, alClient };

// A picture control: shows its bitmap unscaled at its top-left corner, and
// its background colour where the bitmap does not reach. Asking for the
// canvas while it has no picture first makes a white bitmap of exactly the
// control's current size. With alClient it keeps covering its parent's whole
// client area.
//
// By default a pixel of the bitmap is a pixel of the control's own units, and
// on a high-density screen the bitmap is shown scaled up, as designed pictures
// are. With device pixels on, a new bitmap has the screen's pixels: the
// control's size times its device pixel ratio, rounded as the window's backing
// store is and cut to what the window shows on screen, and it is shown one to
// one.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent);

    bool HasPicture() const { return !m_picture.isNull(); }
    const QImage &Picture() const { return m_picture; }
    // Drops the picture (Picture := nil). Its pixel memory is kept for the
    // next bitmap Canvas() makes, when that has the same size and no copy of
    // the picture still shares the pixels: a picture the size of a large
    // screen costs more to place in fresh memory than to paint.
    void ClearPicture();
    // The canvas of the picture; the caller draws on it and the control
    // shows the result on its next repaint.
    TCanvas &Canvas();
    // The same, for a caller that paints every pixel of a new picture: the
    // bitmap it makes is not made white first, and holds whatever its memory
    // held.
    TCanvas &CanvasToPaintOver();

    void SetDevicePixels(bool on);
    // The size of the bitmap Canvas() makes: the control's size, in device
    // pixels when those are on.
    QSize PictureSize() const;

    void SetAlign(TAlign align);
    void SetWidth(int width);
    void SetHeight(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TCanvas &canvas(bool white);
    void fitToParent();

    TAlign m_align = TAlign::alNone;
    bool m_devicePixels = false;
    QImage m_picture;
    // The pixels of the picture last dropped, for the next one.
    QImage m_spare;
    std::unique_ptr<TImageCanvas> m_canvas;
};
