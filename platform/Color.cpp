#include "platform/Color.h"

#include "platform/IntegerText.h"

#include <utility>

const std::array<NamedColor, 42> NamedColors = {{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clNone", clNone},
}};

namespace {

// Only the letters a to z fold; other characters must match exactly.
bool equalsIgnoringAsciiCase(const QString &text, const char *name)
{
    const QByteArrayView n(name);
    if (text.size() != n.size())
        return false;
    for (qsizetype i = 0; i < n.size(); ++i) {
        char16_t a = text[i].unicode();
        char16_t b = char16_t(n[i]);
        if (a >= u'A' && a <= u'Z')
            a += u'a' - u'A';
        if (b >= u'A' && b <= u'Z')
            b += u'a' - u'A';
        if (a != b)
            return false;
    }
    return true;
}

// Qt's standard palette, in system colour order.
constexpr std::array<Rgb32, 25> StandardSystemColors = {
    0xFFEFEFEF, // clScrollBar: button
    0xFFEFEFEF, // clBackground: window
    0xFF308CC6, // clActiveCaption: highlight
    0xFF308CC6, // clInactiveCaption: inactive highlight
    0xFFEFEFEF, // clMenu: window
    0xFFFFFFFF, // clWindow: base
    0xFF767676, // clWindowFrame: shadow
    0xFF000000, // clMenuText: window text
    0xFF000000, // clWindowText: text
    0xFFFFFFFF, // clCaptionText: highlighted text
    0xFFEFEFEF, // clActiveBorder: window
    0xFFEFEFEF, // clInactiveBorder: inactive window
    0xFFB8B8B8, // clAppWorkSpace: mid
    0xFF308CC6, // clHighlight: highlight
    0xFFFFFFFF, // clHighlightText: highlighted text
    0xFFEFEFEF, // clBtnFace: button
    0xFF9F9F9F, // clBtnShadow: dark
    0xFFBEBEBE, // clGrayText: disabled text
    0xFF000000, // clBtnText: button text
    0xFFFFFFFF, // clInactiveCaptionText: inactive highlighted text
    0xFFFFFFFF, // clBtnHighlight: light
    0xFF767676, // cl3DDkShadow: shadow
    0xFFCACACA, // cl3DLight: midlight
    0xFF000000, // clInfoText: tool tip text
    0xFFFFFFDC, // clInfoBk: tool tip base
};

Rgb32 standardSystemColor(int index)
{
    return StandardSystemColors[size_t(index)];
}

SystemColorSource systemColorSource = standardSystemColor;

// The index of a system colour, or -1 for any other value.
int systemColorIndex(TColor color)
{
    const quint32 index = quint32(color) - 0x80000000u;
    return index < StandardSystemColors.size() ? int(index) : -1;
}

} // namespace

QString ColorToString(TColor color)
{
    for (const NamedColor &named : NamedColors) {
        if (named.value == color)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString &text)
{
    for (const NamedColor &named : NamedColors) {
        if (equalsIgnoringAsciiCase(text, named.name))
            return named.value;
    }
    return StrToInt(text);
}

Rgb32 ColorToRgb(TColor color)
{
    if (const int index = systemColorIndex(color); index >= 0)
        return systemColorSource(index);
    return MakeRgb32(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor RgbToColor(Rgb32 rgb)
{
    return RGBColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

SystemColorSource SetSystemColorSource(SystemColorSource source)
{
    return std::exchange(systemColorSource, source ? source : standardSystemColor);
}
