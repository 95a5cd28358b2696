#pragma once

#include <QString>

#include <array>

// A colour value $00BBGGRR: red in the lowest byte. A high byte of $80 names a
// system colour, resolved through the current system colour source when drawn.
using TColor = qint32;

// An opaque on-screen colour as one pixel of a 32-bit picture row: $FFRRGGBB,
// the layout of Qt's QRgb and of a Format_RGB32 image's rows, which can
// therefore be painted on directly.
using Rgb32 = quint32;
constexpr Rgb32 MakeRgb32(int r, int g, int b) { return 0xFF000000u | quint32(r) << 16 | quint32(g) << 8 | quint32(b); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor SystemColor(int index) { return TColor(0x80000000u + unsigned(index)); }
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clNone = 0x1FFFFFFF;

struct NamedColor {
    const char *name;
    TColor value;
};

// The 42 named colours in their fixed order: 16 plain, 25 system, clNone.
extern const std::array<NamedColor, 42> NamedColors;

// The channels of the low three bytes, whatever the high byte holds.
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
constexpr TColor RGBColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// A named colour's name, otherwise "$" and 8 upper-case hex digits.
QString ColorToString(TColor color);
// A colour name (ASCII letters compared without case) or an integer text;
// anything else fails with EConvertError.
TColor StringToColor(const QString &text);

// The opaque colour a TColor shows on screen: system colours from the system
// colour source, everything else from its low three bytes.
Rgb32 ColorToRgb(TColor color);
// The TColor of an on-screen colour (high byte zero).
TColor RgbToColor(Rgb32 rgb);

// Gives the on-screen colour of system colour `index` (0 to 24, in the order of
// the constants above). Without one, system colours show as in Qt's standard
// palette, the one a windowed application gets on a desktop without a colour
// theme; the windowed layer installs one that reads the live palette.
using SystemColorSource = Rgb32 (*)(int index);
// Installs source (nullptr: the standard palette) and returns the previous one.
SystemColorSource SetSystemColorSource(SystemColorSource source);
