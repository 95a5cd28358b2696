#include "platform/Color.h"

#include "platform/IntegerText.h"

#include <QGuiApplication>
#include <QPalette>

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

// QtGui's standard palette: what a GUI application's palette is built from when
// the desktop supplies none. QtGui exports it as public ABI but declares it in
// no installed header. A default-constructed QPalette would not do: without an
// application it is derived from black.
QPalette qt_fusionPalette();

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

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// What each system colour means in a Qt palette, in system colour order.
constexpr std::array<PaletteEntry, 25> SystemPalette = {{
    {QPalette::Active, QPalette::Button},            // clScrollBar
    {QPalette::Active, QPalette::Window},            // clBackground
    {QPalette::Active, QPalette::Highlight},         // clActiveCaption
    {QPalette::Inactive, QPalette::Highlight},       // clInactiveCaption
    {QPalette::Active, QPalette::Window},            // clMenu
    {QPalette::Active, QPalette::Base},              // clWindow
    {QPalette::Active, QPalette::Shadow},            // clWindowFrame
    {QPalette::Active, QPalette::WindowText},        // clMenuText
    {QPalette::Active, QPalette::Text},              // clWindowText
    {QPalette::Active, QPalette::HighlightedText},   // clCaptionText
    {QPalette::Active, QPalette::Window},            // clActiveBorder
    {QPalette::Inactive, QPalette::Window},          // clInactiveBorder
    {QPalette::Active, QPalette::Mid},               // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},         // clHighlight
    {QPalette::Active, QPalette::HighlightedText},   // clHighlightText
    {QPalette::Active, QPalette::Button},            // clBtnFace
    {QPalette::Active, QPalette::Dark},              // clBtnShadow
    {QPalette::Disabled, QPalette::Text},            // clGrayText
    {QPalette::Active, QPalette::ButtonText},        // clBtnText
    {QPalette::Inactive, QPalette::HighlightedText}, // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},             // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},            // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},          // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},       // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},       // clInfoBk
}};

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

bool IsSystemColor(TColor color)
{
    const quint32 index = quint32(color) - 0x80000000u;
    return index < SystemPalette.size();
}

QRgb ColorToRgb(TColor color)
{
    if (IsSystemColor(color)) {
        const PaletteEntry entry = SystemPalette[quint32(color) - 0x80000000u];
        // qGuiApp would be a mere cast of a window-free application object.
        const bool guiApplication = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
        static const QPalette standardPalette = qt_fusionPalette();
        const QPalette palette = guiApplication ? QGuiApplication::palette() : standardPalette;
        return palette.color(entry.group, entry.role).rgb();
    }
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor RgbToColor(QRgb rgb)
{
    return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
