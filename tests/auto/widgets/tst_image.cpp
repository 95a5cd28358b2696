#include "platform/Canvas.h"
#include "widgets/Image.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

// The picture control: its bitmap, made white for every new picture, keeps
// its pixel memory from one picture to the next of the same size, and it is
// shown unscaled with the control's background around it.
class TestImage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPictureOfSameSizeIsWhiteInSameMemory();
    void canvasToPaintOverSkipsTheWhite();
    void copyTakenBeforeKeepsItsPixels();
    void otherSizeGetsWhitePictureOfThatSize_data();
    void otherSizeGetsWhitePictureOfThatSize();
    void showsPictureUnscaledWithBackgroundAround_data();
    void showsPictureUnscaledWithBackgroundAround();
    void windowShowsEveryPixelWhereItIs_data();
    void windowShowsEveryPixelWhereItIs();

private:
    // Paints the whole canvas in one colour.
    static void paintAll(TCanvas &canvas, TColor colour);

    // The control needs a parent; these tests set its size themselves.
    std::unique_ptr<QWidget> m_parent;
    // Owned by m_parent, so it is valid only between init() and cleanup().
    TImage *m_image = nullptr;
};

void TestImage::init()
{
    m_parent = std::make_unique<QWidget>();
    m_image = new TImage(m_parent.get());
    // The tests rely on this size: 60,45 is the middle of the picture, and the images compared
    // with it are 120x90.
    m_image->resize(120, 90);
}

void TestImage::cleanup()
{
    m_parent.reset();
}

void TestImage::paintAll(TCanvas &canvas, TColor colour)
{
    const PixelBand &band = canvas.Band();
    canvas.Pen.Color = colour;
    // One horizontal line through the middle is made thick enough to cover all rows: at height 90
    // the pen is 182 wide, reaching 91 to either side of row 45.
    canvas.Pen.Width = 2 * band.height + 2;
    canvas.MoveTo(0, band.height / 2);
    canvas.LineTo(band.width, band.height / 2);
}

void TestImage::newPictureOfSameSizeIsWhiteInSameMemory()
{
    paintAll(m_image->Canvas(), clRed);
    // constBits() does not detach, whereas bits() on a shared image could copy the pixels and give
    // another address. The pointer is later compared, never read through.
    const uchar *pixels = m_image->Picture().constBits();
    QCOMPARE(m_image->Picture().pixel(60, 45), qRgb(255, 0, 0));

    m_image->ClearPicture();
    QVERIFY(!m_image->HasPicture());
    // Memory given up would be what the next allocation of its size gets.
    QImage other(120, 90, QImage::Format_RGB32);
    // This image stays alive to the end of the test, so its memory cannot be handed to the new
    // picture.
    other.fill(Qt::black);
    // Called for its effect: after ClearPicture() it is the request for a canvas that makes the
    // white picture.
    m_image->Canvas();
    QCOMPARE(m_image->Picture().constBits(), pixels);
    QImage white(120, 90, QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(m_image->Picture(), white);
}

void TestImage::canvasToPaintOverSkipsTheWhite()
{
    paintAll(m_image->Canvas(), clRed);
    m_image->ClearPicture();
    // The old red remains, so a caller must paint every pixel itself.
    m_image->CanvasToPaintOver();
    QVERIFY(m_image->HasPicture());
    QCOMPARE(m_image->Picture().pixel(60, 45), qRgb(255, 0, 0));
}

void TestImage::copyTakenBeforeKeepsItsPixels()
{
    paintAll(m_image->Canvas(), clRed);
    // QImage copies share pixels until one is written, so reusing the memory now would change this
    // copy too. The control has to take other memory here.
    const QImage copy = m_image->Picture();
    m_image->ClearPicture();
    paintAll(m_image->Canvas(), clBlue);

    QVERIFY(m_image->Picture().constBits() != copy.constBits());
    QCOMPARE(copy.pixel(60, 45), qRgb(255, 0, 0));
    QCOMPARE(m_image->Picture().pixel(60, 45), qRgb(0, 0, 255));
}

void TestImage::otherSizeGetsWhitePictureOfThatSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("smaller") << QSize(70, 40);
    QTest::newRow("larger") << QSize(300, 200);
}

void TestImage::otherSizeGetsWhitePictureOfThatSize()
{
    QFETCH(QSize, size);
    paintAll(m_image->Canvas(), clRed);
    m_image->resize(size);
    // Resizing leaves the picture as it was.
    QCOMPARE(m_image->Picture().size(), QSize(120, 90));

    // The new size takes effect from here, with the next canvas.
    m_image->ClearPicture();
    m_image->Canvas();
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(m_image->Picture(), white);
}

void TestImage::showsPictureUnscaledWithBackgroundAround_data()
{
    QTest::addColumn<QSize>("control");
    QTest::newRow("picture fills the control") << QSize(120, 90);
    QTest::newRow("control wider and higher") << QSize(200, 150);
    QTest::newRow("control narrower and lower") << QSize(80, 50);
}

void TestImage::showsPictureUnscaledWithBackgroundAround()
{
    QFETCH(QSize, control);
    paintAll(m_image->Canvas(), clRed);
    m_image->resize(control);

    // Brought to the format of opaque pixels, so that they compare directly with qRgb values.
    const QImage shown = m_image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), control);
    const QRgb background = m_image->palette().window().color().rgb();
    for (int y = 0; y < control.height(); ++y)
        for (int x = 0; x < control.width(); ++x) {
            // The picture sits at the top left: in the 200x150 control, pixel 119,89 is red and
            // 120,89 is background. In the 80x50 one every pixel is red, the rest of the picture
            // being cut off.
            const QRgb expected = x < 120 && y < 90 ? qRgb(255, 0, 0) : background;
            if (shown.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(shown.pixel(x, y), 0, 16)));
        }
}

void TestImage::windowShowsEveryPixelWhereItIs_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QList<QRect>>("repainted");
    // Tall enough to be copied to the window in several bands of rows.
    QTest::newRow("at the window's corner, all repainted") << QPoint(0, 0) << QList<QRect>{QRect(0, 0, 301, 700)};
    QTest::newRow("inside the window, all repainted") << QPoint(13, 7) << QList<QRect>{QRect(0, 0, 301, 700)};
    QTest::newRow("inside the window, two parts repainted")
        << QPoint(13, 7) << QList<QRect>{QRect(5, 3, 40, 500), QRect(100, 520, 201, 180)};
}

// Every pixel of the picture reaches the window's buffer at its own place,
// and a repaint of a part changes that part alone.
void TestImage::windowShowsEveryPixelWhereItIs()
{
    QFETCH(QPoint, position);
    QFETCH(QList<QRect>, repainted);
    const QSize size(301, 700);
    m_parent->resize(size + QSize(position.x(), position.y()) + QSize(9, 11));
    m_image->setGeometry(QRect(position, size));
    const PixelBand band = m_image->CanvasToPaintOver().Band();
    const auto paint = [&band](int salt) {
        for (int y = 0; y < band.height; ++y)
            for (int x = 0; x < band.width; ++x)
                band.row(y)[x] = MakeRgb32(x & 0xFF, y & 0xFF, (x >> 8) | (y >> 8) << 2 | salt);
    };
    paint(0);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent.get()));
    m_image->repaint();
    // The new pixels go into the picture's memory behind the control's back,
    // and only the parts repainted are shown again.
    paint(0x80);
    QRegion region;
    for (const QRect &rect : repainted)
        region += rect;
    m_image->repaint(region);

    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(m_parent->winId()).toImage();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int salt = region.contains(QPoint(x, y)) ? 0x80 : 0;
            const QRgb expected = qRgb(x & 0xFF, y & 0xFF, (x >> 8) | (y >> 8) << 2 | salt);
            const QRgb pixel = shown.pixel(position + QPoint(x, y)) & 0xFFFFFF;
            if (pixel != (expected & 0xFFFFFF))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                     .arg(x).arg(y).arg(pixel, 0, 16).arg(expected & 0xFFFFFF, 0, 16)));
        }
}

QTEST_MAIN(TestImage)
#include "tst_image.moc"
