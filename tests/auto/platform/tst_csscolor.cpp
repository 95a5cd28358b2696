#include "platform/CssColor.h"

#include <QColor>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<TColor>)

// The colour texts corvel-render takes as CSS writes them. Qt's own parser of
// the same texts (QColor, a window library the platform layer does not link)
// is the reference for the names.
class TestCssColor : public QObject {
    Q_OBJECT

private slots:
    void namesAgreeWithQt();
    void texts_data();
    void texts();
};

void TestCssColor::namesAgreeWithQt()
{
    for (const QString &name : QColor::colorNames()) {
        if (name == QLatin1String("transparent"))
            continue; // a CSS keyword, not a named colour: pictures are opaque
        const QColor qt = QColor::fromString(name);
        const TColor expected = RGBColor(qt.red(), qt.green(), qt.blue());
        for (const QString &written : {name, name.toUpper(), name.left(1).toUpper() + name.mid(1)})
            QVERIFY2(CssTextToColor(written) == expected, qPrintable(written));
    }
}

void TestCssColor::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<TColor>>("color");

    const std::optional<TColor> none;
    QTest::newRow("#RRGGBB, red first") << QStringLiteral("#102030") << std::optional(RGBColor(0x10, 0x20, 0x30));
    QTest::newRow("#RRGGBB in capitals") << QStringLiteral("#FF8000") << std::optional(RGBColor(255, 128, 0));
    QTest::newRow("#RGB doubles each digit") << QStringLiteral("#f80") << std::optional(RGBColor(255, 136, 0));
    QTest::newRow("#000") << QStringLiteral("#000") << std::optional(clBlack);
    QTest::newRow("the name added after SVG's") << QStringLiteral("RebeccaPurple")
                                                << std::optional(RGBColor(102, 51, 153));
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("# alone") << QStringLiteral("#") << none;
    QTest::newRow("four digits") << QStringLiteral("#1234") << none;
    QTest::newRow("eight digits, with alpha") << QStringLiteral("#10203040") << none;
    QTest::newRow("a sign among the digits") << QStringLiteral("#+12") << none;
    QTest::newRow("a blank among the digits") << QStringLiteral("#12 456") << none;
    QTest::newRow("not hex") << QStringLiteral("#12345g") << none;
    QTest::newRow("digits without #") << QStringLiteral("102030") << none;
    QTest::newRow("blanks around a name: trimmed by the caller") << QStringLiteral(" navy") << none;
    QTest::newRow("the program's own name") << QStringLiteral("clNavy") << none;
    QTest::newRow("unknown name") << QStringLiteral("navyblue") << none;
    QTest::newRow("transparent") << QStringLiteral("transparent") << none;
    // KELVIN SIGN folds to k in Unicode, but CSS names are ASCII.
    QTest::newRow("a letter outside ASCII") << QStringLiteral("\u212Ahaki") << none;
}

void TestCssColor::texts()
{
    QFETCH(QString, text);
    QTEST(CssTextToColor(text), "color");
}

QTEST_GUILESS_MAIN(TestCssColor)
#include "tst_csscolor.moc"
