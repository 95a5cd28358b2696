/*
 * Checks the conversions between text, integers, TColor values and on-screen RGB values. Most
 * tests are tables of input and result, and the colour tables go through ColorToString and
 * StringToColor in both directions where the text is in the form ColorToString writes. The source
 * of system colours is shared by the whole program: onScreenColors relies on the default one, and
 * systemColorSource swaps it and puts it back.
 */
#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/IntegerText.h"

#include <QTest>

class TestColorText : public QObject {
    Q_OBJECT

private slots:
    void integerText_data();
    void integerText();
    void notAnInteger_data();
    void notAnInteger();
    void namedColorsRoundTrip();
    void colorToString_data();
    void colorToString();
    void stringToColor_data();
    void stringToColor();
    void onScreenColors();
    void systemColorSource();
};

void TestColorText::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::newRow("decimal") << "255" << 255;
    QTest::newRow("plus sign") << "+3" << 3;
    QTest::newRow("minus sign") << "-3" << -3;
    QTest::newRow("leading blanks") << "   42" << 42;
    QTest::newRow("leading zeros") << "0007" << 7;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider type.
    QTest::newRow("smallest") << "-2147483648" << qint32(-2147483647 - 1);
    QTest::newRow("dollar hex") << "$000000FF" << 255;
    QTest::newRow("0x hex") << "0xff" << 255;
    QTest::newRow("0X hex") << "0X1F" << 31;
    QTest::newRow("x hex") << "x4" << 4;
    QTest::newRow("X hex") << "X4" << 4;
    QTest::newRow("hex mixed case") << "$aBcD" << 0xABCD;
    // Hex digits give the 32-bit pattern rather than a magnitude, so $FFFFFFFF is -1 and $80000000
    // is the smallest integer.
    QTest::newRow("hex all ones is -1") << "$FFFFFFFF" << -1;
    QTest::newRow("hex high bit") << "$80000000" << qint32(0x80000000u);
    // The value is what must fit in 32 bits, not the number of digits: ten digits are fine here,
    // while $100000000 is refused below.
    QTest::newRow("hex leading zeros beyond 8 digits") << "$0000000001" << 1;
    QTest::newRow("blanks before hex") << "  $10" << 16;
}

void TestColorText::integerText()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(StrToInt(text), value);
}

// The refusals mark the edges of the rows above: blanks may lead but not trail, a tab is not a
// blank, and a sign does not go with a hex prefix.
void TestColorText::notAnInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("trailing blank") << "12 ";
    QTest::newRow("tab before") << "\t12";
    QTest::newRow("letters") << "twelve";
    QTest::newRow("digits then letters") << "12abc";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("blank after sign") << "- 1";
    QTest::newRow("minus before dollar") << "-$FF";
    QTest::newRow("minus before 0x") << "-0xFF";
    QTest::newRow("plus before dollar") << "+$FF";
    QTest::newRow("prefix without digits") << "$";
    QTest::newRow("0x without digits") << "0x";
    QTest::newRow("hex over 32 bits") << "$100000000";
    // One past the largest and, in the next row, one below the smallest value accepted above;
    // neither may wrap round.
    QTest::newRow("decimal overflow") << "2147483648";
    QTest::newRow("decimal underflow") << "-2147483649";
    QTest::newRow("bad hex digit") << "$FG";
    QTest::newRow("decimal point") << "1.5";
    // Unicode counts these characters as digits too, so a test such as QChar::isDigit would let
    // them through.
    QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12");
}

void TestColorText::notAnInteger()
{
    QFETCH(QString, text);
    // The same text goes through both forms: TryStrToInt reports failure by its result, StrToInt
    // by an exception that quotes the text unchanged, blanks and tabs included.
    QVERIFY(!TryStrToInt(text));
    try {
        StrToInt(text);
        QFAIL("no exception");
    } catch (const EConvertError &e) {
        QCOMPARE(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestColorText::namedColorsRoundTrip()
{
    // The order of the table is fixed: 16 plain colours at 0 to 15, 25 system colours at 16 to 40,
    // then clNone at 41. Entry 16 + i must hold 0x80000000 + i, so the last system colour is
    // 0x80000018.
    QCOMPARE(NamedColors.size(), size_t(42));
    QCOMPARE(NamedColors[15].value, clWhite);
    for (size_t i = 0; i < 25; ++i)
        QCOMPARE(NamedColors[16 + i].value, TColor(0x80000000u + i));
    QCOMPARE(NamedColors[41].value, clNone);
    for (const NamedColor &named : NamedColors) {
        // Demanding the same name back means no two entries may share a value.
        QCOMPARE(ColorToString(named.value), QString::fromLatin1(named.name));
        QCOMPARE(StringToColor(QString::fromLatin1(named.name)), named.value);
    }
}

void TestColorText::colorToString_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("named plain") << clAqua << "clAqua";
    QTest::newRow("named system") << clBtnFace << "clBtnFace";
    QTest::newRow("none") << clNone << "clNone";
    // Red sits in the lowest byte, so red 40, green 80, blue 20 are written in the order blue,
    // green, red.
    QTest::newRow("unnamed") << RGBColor(0x40, 0x80, 0x20) << "$00208040";
    QTest::newRow("unnamed small") << TColor(1) << "$00000001";
    // One past the last listed system colour, 0x80000018, so there is no name to give and the hex
    // form is used.
    QTest::newRow("system colour beyond the list") << TColor(0x80000019) << "$80000019";
    QTest::newRow("negative") << TColor(-2) << "$FFFFFFFE";
}

void TestColorText::colorToString()
{
    QFETCH(TColor, color);
    QFETCH(QString, text);
    QCOMPARE(ColorToString(color), text);
    QCOMPARE(StringToColor(text), color);
}

// These spellings are not what ColorToString would write, so they are checked in one direction.
void TestColorText::stringToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TColor>("color");
    QTest::newRow("lower-case name") << "clred" << clRed;
    QTest::newRow("upper-case name") << "CLBTNFACE" << clBtnFace;
    QTest::newRow("dollar hex") << "$000000FF" << clRed;
    QTest::newRow("0x hex") << "0xFF" << clRed;
    QTest::newRow("decimal") << "255" << clRed;
    QTest::newRow("negative decimal") << "-1" << TColor(-1);
}

void TestColorText::systemColorSource()
{
    // Puts the index it is asked for into the blue byte, so the result shows which index
    // ColorToRgb passed: 0 for clScrollBar, 0x18 (24) for clInfoBk.
    const SystemColorSource byIndex = [](int index) { return Rgb32(0xFF000000u + quint32(index)); };
    const SystemColorSource previous = SetSystemColorSource(byIndex);
    QCOMPARE(ColorToRgb(clScrollBar), Rgb32(0xFF000000));
    QCOMPARE(ColorToRgb(clInfoBk), Rgb32(0xFF000018));
    // A plain colour must not consult the source: with it, the result could not have red at FF.
    QCOMPARE(ColorToRgb(clRed), Rgb32(0xFFFF0000));
    SetSystemColorSource(previous);
    // The standard shade returns, which shows that the value handed back by SetSystemColorSource
    // was the default source.
    QCOMPARE(ColorToRgb(clBtnShadow), Rgb32(0xFF9F9F9F));
}

void TestColorText::stringToColor()
{
    QFETCH(QString, text);
    QFETCH(TColor, color);
    QCOMPARE(StringToColor(text), color);
}

void TestColorText::onScreenColors()
{
    // Without a window, system colours show as in Qt's standard palette.
    QCOMPARE(ColorToRgb(clBtnShadow), Rgb32(0xFF9F9F9F));
    QCOMPARE(ColorToRgb(clBtnFace), Rgb32(0xFFEFEFEF));
    QCOMPARE(ColorToRgb(clInfoBk), Rgb32(0xFFFFFFDC));
    // Plain colours and clNone show their low three bytes; $8000001A is past
    // the last system colour.
    QCOMPARE(ColorToRgb(RGBColor(1, 2, 3)), Rgb32(0xFF010203));
    QCOMPARE(ColorToRgb(clNone), Rgb32(0xFFFFFFFF));
    // The low three bytes are 00, 00, 1A from the top, and the lowest is red, so 1A lands in the
    // red place of the RGB value.
    QCOMPARE(ColorToRgb(TColor(0x8000001A)), Rgb32(0xFF1A0000));
    QCOMPARE(RgbToColor(0xFF102030), RGBColor(0x10, 0x20, 0x30));
    // Names compare without case for a to z only: the Kelvin sign is not a k.
    QVERIFY_THROWS_EXCEPTION(EConvertError, StringToColor(QStringLiteral("clBlac\u212A")));
}

QTEST_MAIN(TestColorText)
#include "tst_colortext.moc"
