// The scale the compositor shows a window at, where Qt draws at another:
// fractional output scales, which Qt 6.4 draws at the whole ratio above, and
// the whole ones it draws as they are.
#include "forms/OutputPixels.h"

#include <QtTest>

class TestOutputPixels : public QObject {
    Q_OBJECT

private slots:
    void shrinkingScale_data();
    void shrinkingScale();
};

void TestOutputPixels::shrinkingScale_data()
{
    QTest::addColumn<QSize>("outputPixels");
    QTest::addColumn<QSize>("screenUnits");
    QTest::addColumn<qreal>("ratio");
    // 0: Qt's ratio is the output's own.
    QTest::addColumn<qreal>("scale");
    // A window of `window` units has `shown` real pixels at that scale.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("shown");

    // wlroots cuts 1280 / 1.5 to 853 units.
    QTest::newRow("1.5, screen size cut to whole units (sway)")
        << QSize(1280, 800) << QSize(853, 533) << 2.0 << 1280.0 / 853 << QSize(849, 506) << QSize(1274, 759);
    QTest::newRow("1.5, screen size exact (KWin)")
        << QSize(1920, 1200) << QSize(1280, 800) << 2.0 << 1.5 << QSize(849, 506) << QSize(1274, 759);
    QTest::newRow("1.25") << QSize(1280, 800) << QSize(1024, 640) << 2.0 << 1.25 << QSize(1024, 640)
                          << QSize(1280, 800);
    QTest::newRow("1.75") << QSize(2240, 1400) << QSize(1280, 800) << 2.0 << 1.75 << QSize(1280, 800)
                          << QSize(2240, 1400);
    QTest::newRow("1.5, output turned a quarter")
        << QSize(800, 1280) << QSize(533, 853) << 2.0 << 1280.0 / 853 << QSize(506, 849) << QSize(759, 1274);
    QTest::newRow("scale 1") << QSize(1280, 800) << QSize(1280, 800) << 1.0 << 0.0 << QSize() << QSize();
    QTest::newRow("scale 2") << QSize(2560, 1600) << QSize(1280, 800) << 2.0 << 0.0 << QSize() << QSize();
    QTest::newRow("scale 2, odd mode cut to whole units")
        << QSize(1281, 801) << QSize(640, 400) << 2.0 << 0.0 << QSize() << QSize();
    QTest::newRow("scale 3, screen size rounded up")
        << QSize(1280, 800) << QSize(427, 267) << 3.0 << 0.0 << QSize() << QSize();
    QTest::newRow("Qt's own scale factor 1.5 on an output at 1")
        << QSize(1280, 800) << QSize(853, 533) << 1.5 << 0.0 << QSize() << QSize();
    QTest::newRow("no mode announced") << QSize() << QSize(853, 533) << 2.0 << 0.0 << QSize() << QSize();
}

void TestOutputPixels::shrinkingScale()
{
    QFETCH(QSize, outputPixels);
    QFETCH(QSize, screenUnits);
    QFETCH(qreal, ratio);
    QFETCH(qreal, scale);
    QFETCH(QSize, window);
    QFETCH(QSize, shown);

    const std::optional<qreal> found = ShrinkingScale(outputPixels, screenUnits, ratio);
    if (scale == 0) {
        QVERIFY2(!found, qPrintable(QStringLiteral("scale %1").arg(found.value_or(0))));
        return;
    }
    QVERIFY(found);
    QCOMPARE(*found, scale);
    QCOMPARE((QSizeF(window) * *found).toSize(), shown);
}

QTEST_GUILESS_MAIN(TestOutputPixels)
#include "tst_outputpixels.moc"
