#include "painter/BlendedRamp.h"
#include "painter/FillPainter.h"
#include "painter/FillRaster.h"
#include "platform/Exceptions.h"
#include "render/RenderArguments.h"
#include "render/RenderCommand.h"
#include "settings/FillStore.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/FullDisk.h"
#include "testutil/ImageDifference.h"
#include "testutil/Sandbox.h"
#include "testutil/SpecialTarget.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <array>
#include <cmath>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>

// Ways to make the program's environment hostile. FailingFlush runs the
// program under strace, which makes every fdatasync fail with EIO.
enum class Limit { None, FileSize, AddressSpace, FullStandardOutput, FailingFlush };

namespace {

// Marks a row that wants no settings file at all, which is a different case from a file that
// exists with nothing in it. options() compares against this text before it writes either file.
const QByteArray NoSettings = "<none>";

// Room for the program and its libraries, not for a large picture held whole.
constexpr rlim_t AddressSpaceLimit = rlim_t(256) << 20;

// AddressSanitizer reserves terabytes of address space as it starts, so a
// program built with it cannot run under an address-space limit at all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
// GCC defines the macro tested above, while Clang answers through __has_feature. The call may
// stand only where that name is known, so it has a branch of its own behind the defined test.
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

// Both formats end in the same 32-bit layout, so a picture read from BMP can be compared with one
// read from PNG and with the expected one. Bytes that cannot be read give a null image.
QImage decoded(const QByteArray &bytes, const char *format)
{
    return QImage::fromData(bytes, format).convertToFormat(QImage::Format_RGB32);
}

// The full path found through PATH, or an empty string if there is none. straceUnavailable()
// relies on the empty string, and has to be asked before runTool is given FailingFlush.
QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// Why strace cannot make a program's calls fail here, or empty.
QString straceUnavailable()
{
    // Worked out on the first call and kept for the life of the test process, so the several rows
    // that need strace pay for the trial run once.
    static const QString reason = [] {
        if (strace().isEmpty())
            return QStringLiteral("strace is not installed");
        // Finding the executable is not enough, since a container or a kernel setting may forbid
        // tracing. The harmless program true is therefore really traced.
        QProcess process;
        // The options are those runTool passes: -f follows child processes, -qq silences strace's
        // own notices and -o sends the trace away from standard error.
        process.start(strace(), {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                 QStringLiteral("/dev/null"), QStringLiteral("true")});
        // The wait comes first because exit status and exit code mean something only after the
        // process has ended. A timeout, a crash and a nonzero exit all count as unable to trace.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QStringLiteral("strace cannot trace a program here");
        return QString();
    }();
    return reason;
}

// The outcome of one run. An exit code still at -1 means that the program did not start, did not
// finish in time or crashed, because runTool then returns this struct untouched; no test expects
// -1, so such a run cannot pass for an ordinary refusal.
struct ToolRun {
    int exitCode = -1;
    // Kept as raw bytes, since it may be a whole picture; the messages beside it are decoded as
    // UTF-8 text.
    QByteArray output;
    QString errors;
};

// Runs a copy of corvel-render placed in the sandbox, so the Corvel.ini
// beside it is the sandbox's. It gets no display and an unknown platform
// plugin: a program that needed a GUI application would not start.
// With a locale, the program runs in that language, whatever the test's.
ToolRun runTool(const Sandbox &sandbox, const QStringList &arguments, Limit limit = Limit::None,
                const QString &locale = QString())
{
    const QString program = sandbox.path(QStringLiteral("corvel-render"));
    if (!QFile::exists(program))
        QFile::copy(QStringLiteral(CORVEL_RENDER_PATH), program);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    if (!locale.isEmpty()) {
        for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("LANG"), locale);
    }
    // LeakSanitizer inspects the ending program through ptrace, which a
    // program that strace already traces refuses.
    if (limit == Limit::FailingFlush)
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(sandbox.path());
    if (limit == Limit::FullStandardOutput)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.setChildProcessModifier([limit] {
        if (limit == Limit::FileSize) {
            // A file may grow to 4 KiB, as on a nearly full disk.
            FileSizeLimit::apply(4096);
        } else if (limit == Limit::AddressSpace) {
            const rlimit space{AddressSpaceLimit, AddressSpaceLimit};
            setrlimit(RLIMIT_AS, &space);
        }
    });
    if (limit == Limit::FailingFlush) {
        process.start(strace(), QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                            QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                            QStringLiteral("inject=fdatasync:error=EIO"), program}
                                    + arguments);
    } else {
        process.start(program, arguments);
    }
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// An empty failure means Python ended normally with exit code 0, and only then does lines hold
// anything. Otherwise failure holds the reason, usually Python's own error text.
struct PillowRun {
    QString failure;
    QList<QByteArray> lines;
};

// Python's imaging library, whose PNG decoder shares no code with libpng or
// Qt, reads the file completely, prints its format, size, mode and dots per
// inch, then runs script on it as `im`.
PillowRun readWithPillow(const QString &fileName, const QString &script)
{
    QProcess python;
    // Image.open reads little more than the header, so im.load() is what makes a cut-off or
    // damaged file fail. Clearing MAX_IMAGE_PIXELS lifts Pillow's cap on large pictures. PNG
    // stores whole pixels per metre, so 96 dots per inch comes back as about 96.01 (3780 times
    // 0.0254) and is rounded; a file without a resolution raises an error. An empty script is
    // fine, as Python accepts a trailing semicolon.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys; from PIL import Image; Image.MAX_IMAGE_PIXELS = None; "
                                 "im = Image.open(sys.argv[1]); im.load(); "
                                 "print(im.format, im.size[0], im.size[1], im.mode, "
                                 "*[round(d) for d in im.info['dpi']]); ") + script,
                  fileName});
    if (!python.waitForFinished(60000))
        return {QStringLiteral("python3 did not finish"), {}};
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return {QString::fromUtf8(python.readAllStandardError()), {}};
    // The first entry is the line with format, size, mode and resolution, and the following ones
    // are what script printed. The output ends in a line break, so the list ends with an empty
    // entry: two printed lines give three entries.
    return {QString(), python.readAllStandardOutput().split('\n')};
}

// The rows of a data function are made before any sandbox exists, so they name its folder with a
// placeholder that is filled in here. The placeholder includes its slash, so the path put in has
// to bring its own. The list is taken by value and the caller's copy keeps the placeholder.
QStringList withSandboxPaths(QStringList arguments, const Sandbox &sandbox)
{
    for (QString &argument : arguments)
        argument.replace(QLatin1String("{dir}/"), sandbox.path());
    return arguments;
}

// Indexed by the numeric value of a BlendSpace, so the order must follow that enumeration. The
// words are also passed to --blend as they stand, not just shown in row names.
const std::array<const char *, 3> BlendNames = {"srgb", "linear", "oklab"};

// Where the fill of a picture lies, by the painter's rules: the step each
// pixel shows (-1 where no line covers it), and which pixels the frame takes.
struct FillMap {
    // Both vectors hold the picture row by row from the top, so a pixel's index is y times width
    // plus x.
    int width;
    std::vector<qint64> steps;
    std::vector<bool> frame;

    // With a width of 300 the pixel (5, 2) is entry 605. Nothing checks the range, so callers must
    // stay inside the picture.
    qint64 stepAt(int x, int y) const { return steps[size_t(y) * size_t(width) + size_t(x)]; }
    bool frameAt(int x, int y) const { return frame[size_t(y) * size_t(width) + size_t(x)]; }
};

// Lets the painter's own FillRaster lay out the fill, but hands it a function that returns the
// step number where a colour is expected. The painted result is then a map of steps that follows
// the painter's geometry without repeating it here. The frame is drawn on a second, separate
// buffer, so a framed pixel still keeps the step beneath it.
FillMap fillMapOf(const TFillSettings &fill, QSize size, QSize outer, bool framed)
{
    const int w = size.width(), h = size.height();
    // Has to be a number that no step reaches, as it is the only sign of an uncovered pixel. The
    // steps of these pictures are far smaller.
    constexpr Rgb32 NoStep = 0xFFFFFFFF;
    // The fill laid out with each step's number for its colour.
    const FillRaster raster(fill, w, h, outer.width(), outer.height(), w, [](qint64 step) { return Rgb32(step); });
    // Filled with the marker beforehand, because paintRow leaves the pixels that no line covers as
    // it finds them.
    std::vector<Rgb32> numbers(size_t(w) * size_t(h), NoStep);
    for (int y = 0; y < h; ++y)
        raster.paintRow(y, numbers.data() + size_t(y) * size_t(w));
    // Starts at zero everywhere, so whatever differs from zero after DrawFrame was drawn by it.
    // Without a frame it stays zero and no pixel counts as framed.
    std::vector<Rgb32> frame(size_t(w) * size_t(h), 0);
    if (framed) {
        TCanvas canvas(PixelBand{frame.data(), w, h, w, 0});
        DrawFrame(canvas, w, h);
    }
    FillMap map{w, {}, {}};
    for (size_t i = 0; i < numbers.size(); ++i) {
        map.steps.push_back(numbers[i] == NoStep ? -1 : qint64(numbers[i]));
        // This holds only as long as DrawFrame writes no pixel value that is itself zero.
        map.frame.push_back(frame[i] != 0);
    }
    return map;
}

// The sums of one channel over some pixels of the fill: what the picture
// shows and the exact ramp under it.
struct PixelSums {
    // Plain totals, so that dithering errors of opposite sign cancel out, which a sum of absolute
    // errors would not allow.
    double shown = 0;
    double exact = 0;
    int pixels = 0;

    void add(int shownValue, double exactValue)
    {
        shown += shownValue;
        exact += exactValue;
        ++pixels;
    }
    // The difference of the two means. Pixels shown as 10, 11, 10, 11 over an exact 10.5 sum to 42
    // on both sides and give 0. At least one pixel must have been added: with none, the division
    // gives NaN, which fails a comparison with an upper bound.
    double meanError() const { return std::abs(shown - exact) / pixels; }
};

// The two overloads put red, green and blue at the same indexes, so shown and exact values can be
// walked with one loop.
std::array<int, 3> channelsOf(QRgb pixel)
{
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

std::array<double, 3> channelsOf(const ExactColor &color)
{
    return {color.r, color.g, color.b};
}

// The options that ask corvel-render for fill at size, the corner kinds
// spread over outer, with or without the frame.
QStringList pictureArguments(const TFillSettings &fill, QSize size, QSize outer, bool frame)
{
    // Writes a size the way the options read it, for example 300x256.
    const auto side = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
    // Both sizes are spelled out because --size on its own would set the outer size too. The kind
    // goes in as its number. No OUTPUT is included: callers append a file name, or a dash for
    // standard output.
    QStringList arguments{QStringLiteral("--top"), ColorToString(fill.TopColor),
                          QStringLiteral("--bottom"), ColorToString(fill.BottomColor),
                          QStringLiteral("--kind"), QString::number(fill.Orientation),
                          QStringLiteral("--size"), side(size), QStringLiteral("--outer"), side(outer)};
    if (!frame)
        arguments << QStringLiteral("--no-frame");
    return arguments;
}

// The picture's pixels as bytes of red, green and blue, row after row.
QByteArray rgbBytes(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// What a program other than ours prints for fileName, or why it failed;
// empty when the program is not installed.
struct ToolOutput {
    bool installed = false;
    QByteArray output;
    QString failure;
};

ToolOutput runReader(const QString &name, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {true, {}, name + QStringLiteral(" did not finish")};
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {true, {}, name + QStringLiteral(": ") + QString::fromUtf8(process.readAll())};
    return {true, process.readAllStandardOutput(), QString()};
}

} // namespace

class RenderTest : public QObject {
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void pixels_data();
    void pixels();
    void pngReadByAnotherReader_data();
    void pngReadByAnotherReader();
    void pngOpensInEveryReader_data();
    void pngOpensInEveryReader();
    void pngStreamedUnderAddressSpaceLimit();
    void pngFullDiskKeepsTheOldPicture_data();
    void pngFullDiskKeepsTheOldPicture();
    void badInput_data();
    void badInput();
    void specialOutput_data();
    void specialOutput();
    void badSettingsColourGivesTheProgramsMessage_data();
    void badSettingsColourGivesTheProgramsMessage();
    void helpAndVersion();
    void colourForms_data();
    void colourForms();
    void messagesInTheUsersLanguage_data();
    void messagesInTheUsersLanguage();
    void loadsQtCoreAlone();
    void blendAndDitherOptions_data();
    void blendAndDitherOptions();
    void blendedAndDithered_data();
    void blendedAndDithered();
    void namesAsGiven_data();
    void namesAsGiven();
};

void RenderTest::options_data()
{
    // The names here are looked up as text by QFETCH and QTEST in options(), and the types must
    // agree too. Values are streamed into a row by position, so the order of the columns is the
    // order in each row.
    QTest::addColumn<QByteArray>("besideProgram");
    QTest::addColumn<QByteArray>("otherFile");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TFillSettings>("fill");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<bool>("frame");

    // The picture and outer size expected when neither --size nor --outer is given.
    const QSize full(1920, 1080);
    const QByteArray red = "TopColor=clRed\nBottomColor=$00123456\nOrientation=3\n";
    // Sets no BottomColor on purpose. Rows that read this file through --settings while Corvel.ini
    // holds the red fill expect clBlue, the default, and not 0x123456, which shows that the two
    // files are not merged.
    const QByteArray lime = "TopColor=clLime\nOrientation=4\n";
    const QStringList out{QStringLiteral("out.bmp")};
    // Puts the output name last, so the rows list just the options they are about.
    const auto args = [&out](std::initializer_list<const char *> list) {
        QStringList result;
        for (const char *a : list)
            result << QString::fromUtf8(a);
        return result + out;
    };

    QTest::newRow("no settings file: the first-start fill") << NoSettings << NoSettings << out
        << TFillSettings{clAqua, clBlue, 0} << full << full << true;
    QTest::newRow("Corvel.ini beside the program") << red << NoSettings << out
        << TFillSettings{clRed, 0x123456, 3} << full << full << true;
    // The file is lenient where the command line is not: 7 is brought down to 5 here, whereas
    // --kind 6 is refused in badInput_data().
    QTest::newRow("orientation beyond 4 in the file paints as 5") << QByteArray("Orientation=7\n") << NoSettings
        << out << TFillSettings{clAqua, clBlue, 5} << full << full << true;
    QTest::newRow("--settings instead of Corvel.ini") << red << lime << args({"--settings", "{dir}/other.ini"})
        << TFillSettings{clLime, clBlue, 4} << full << full << true;
    QTest::newRow("--top over the file") << red << NoSettings << args({"--top", "clNavy"})
        << TFillSettings{clNavy, 0x123456, 3} << full << full << true;
    QTest::newRow("--bottom over the file") << red << NoSettings << args({"--bottom", "$00FF8000"})
        << TFillSettings{clRed, 0xFF8000, 3} << full << full << true;
    QTest::newRow("--kind over the file") << red << NoSettings << args({"--kind", "1"})
        << TFillSettings{clRed, 0x123456, 1} << full << full << true;
    // 0xFF and 255 are the same colour written in hexadecimal and in decimal, so both ends come
    // out equal. Options override the named file even when they stand before --settings.
    QTest::newRow("all three over --settings") << red << lime
        << args({"--kind", "bottom-right", "--settings", "{dir}/other.ini", "--top", "0xFF", "--bottom", "255"})
        << TFillSettings{0xFF, 0xFF, 5} << full << full << true;
    QTest::newRow("colour name in any case with blanks") << NoSettings << NoSettings << args({"--top", "  CLnavy "})
        << TFillSettings{clNavy, clBlue, 0} << full << full << true;
    // The job keeps the system colour as the number it is, not turned into red, green and blue.
    QTest::newRow("system colour") << NoSettings << NoSettings << args({"--bottom", "clBtnFace"})
        << TFillSettings{clAqua, clBtnFace, 0} << full << full << true;
    QTest::newRow("kind vertical") << red << NoSettings << args({"--kind", "vertical"})
        << TFillSettings{clRed, 0x123456, 0} << full << full << true;
    QTest::newRow("kind horizontal") << NoSettings << NoSettings << args({"--kind", "horizontal"})
        << TFillSettings{clAqua, clBlue, 1} << full << full << true;
    QTest::newRow("kind top-left") << NoSettings << NoSettings << args({"--kind", "top-left"})
        << TFillSettings{clAqua, clBlue, 2} << full << full << true;
    QTest::newRow("kind top-right in capitals") << NoSettings << NoSettings << args({"--kind", "TOP-RIGHT"})
        << TFillSettings{clAqua, clBlue, 3} << full << full << true;
    QTest::newRow("kind bottom-left") << NoSettings << NoSettings << args({"--kind", "bottom-left"})
        << TFillSettings{clAqua, clBlue, 4} << full << full << true;
    QTest::newRow("kind 5") << NoSettings << NoSettings << args({"--kind", "5"})
        << TFillSettings{clAqua, clBlue, 5} << full << full << true;
    QTest::newRow("--size sets the outer size too") << NoSettings << NoSettings << args({"--size", "800x600"})
        << TFillSettings{clAqua, clBlue, 0} << QSize(800, 600) << QSize(800, 600) << true;
    // The opposite of the row above: the outer size alone leaves the picture at its default. The
    // capital X is accepted as the separator.
    QTest::newRow("--outer on its own") << NoSettings << NoSettings << args({"--outer", "3000X2000"})
        << TFillSettings{clAqua, clBlue, 0} << full << QSize(3000, 2000) << true;
    // 32767 is the last side accepted; badInput_data() has 32768 refused. Each of the four sides
    // is held to the limit by itself, so 32767x1 and 1x32767 may go together.
    QTest::newRow("largest size") << NoSettings << NoSettings << args({"--size", "32767x1", "--outer", "1x32767"})
        << TFillSettings{clAqua, clBlue, 0} << QSize(32767, 1) << QSize(1, 32767) << true;
    QTest::newRow("--no-frame") << NoSettings << NoSettings << args({"--no-frame"})
        << TFillSettings{clAqua, clBlue, 0} << full << full << false;
}

void RenderTest::options()
{
    QFETCH(QByteArray, besideProgram);
    QFETCH(QByteArray, otherFile);
    QFETCH(QStringList, arguments);
    QFETCH(TFillSettings, fill);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    if (besideProgram != NoSettings)
        sandbox.writeSettings(besideProgram);
    if (otherFile != NoSettings)
        sandbox.writeFile(QStringLiteral("other.ini"), "[WALL]\n" + otherFile);
    // Taken after the settings files are written and before anything is parsed, so a file created
    // or changed by parse() or job() would show up in the comparisons at the end.
    const QStringList before = sandbox.entries();
    const QByteArray settingsBefore = sandbox.settings();

    RenderArguments command;
    command.parse(QStringList{QStringLiteral("corvel-render")} + withSandboxPaths(arguments, sandbox));
    const TRenderJob job = command.job();

    QCOMPARE(job.Picture.Fill.TopColor, fill.TopColor);
    QCOMPARE(job.Picture.Fill.BottomColor, fill.BottomColor);
    QCOMPARE(job.Picture.Fill.Orientation, fill.Orientation);
    // QTEST compares with the column of that name in the current row, which saves fetching it.
    QTEST(job.Picture.Size, "size");
    QTEST(job.Picture.Outer, "outer");
    QTEST(job.Picture.Frame, "frame");
    QCOMPARE(job.Output, QStringLiteral("out.bmp"));
    // Reading the settings writes nothing.
    QCOMPARE(sandbox.entries(), before);
    QCOMPARE(sandbox.settings(), settingsBefore);
}

void RenderTest::pixels_data()
{
    QTest::addColumn<TFillSettings>("fill");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<bool>("frame");

    // The window's outer size is a little larger than its picture.
    const QSize picture(64, 48), window(70, 60);
    QTest::newRow("vertical") << TFillSettings{clAqua, clBlue, 0} << picture << window << true;
    QTest::newRow("horizontal") << TFillSettings{0x3080C0, 0xC08030, 1} << picture << window << true;
    QTest::newRow("top-left") << TFillSettings{clRed, clNavy, 2} << picture << window << true;
    QTest::newRow("top-right") << TFillSettings{clWhite, clBlack, 3} << picture << window << true;
    QTest::newRow("bottom-left") << TFillSettings{clYellow, clPurple, 4} << picture << window << true;
    QTest::newRow("bottom-right") << TFillSettings{clTeal, clMaroon, 5} << picture << window << true;
    QTest::newRow("no frame") << TFillSettings{clAqua, clBlue, 2} << picture << window << false;
    QTest::newRow("one colour") << TFillSettings{clGray, clGray, 3} << picture << window << true;
    // All three channels fall from top to bottom, green by a single unit from 150 to 149, so it
    // has just one change of value to place within 100 rows.
    QTest::newRow("counting down") << TFillSettings{RGBColor(200, 150, 90), RGBColor(100, 149, 0), 0}
        << QSize(31, 100) << QSize(31, 100) << true;
    QTest::newRow("system colours paint by their low bytes") << TFillSettings{clBtnFace, clInfoBk, 2}
        << picture << window << true;
    // The two colours differ from ordinary ones in their top byte, 0xFF and 0x7F. It must leave no
    // trace in the picture.
    QTest::newRow("high byte ignored") << TFillSettings{TColor(0xFF102030), TColor(0x7F405060), 1}
        << picture << window << true;
    // The outer size is smaller than the picture here, so a corner fill worked out from it does
    // not match the picture's own sides.
    QTest::newRow("corner kind taller than its extent") << TFillSettings{clLime, clBlue, 2}
        << QSize(50, 90) << QSize(30, 40) << true;
    QTest::newRow("bottom-left, outer lower than wide") << TFillSettings{clLime, clFuchsia, 4}
        << QSize(60, 40) << QSize(80, 20) << true;
    QTest::newRow("bottom-right, outer smaller") << TFillSettings{clOlive, clSilver, 5}
        << QSize(60, 40) << QSize(25, 15) << true;
    // The smallest pictures. With 1x5 across and 5x1 down the ramp has a single column or row to
    // run over, so there is no distance between its two ends.
    QTest::newRow("1x1") << TFillSettings{clAqua, clBlue, 2} << QSize(1, 1) << QSize(1, 1) << true;
    QTest::newRow("1x5 horizontal") << TFillSettings{clAqua, clBlue, 1} << QSize(1, 5) << QSize(1, 5) << true;
    QTest::newRow("5x1 vertical") << TFillSettings{clAqua, clBlue, 0} << QSize(5, 1) << QSize(5, 1) << false;
    // At three bytes a pixel a row of 333 pixels is 999 bytes, which BMP pads to a multiple of
    // four, here 1000.
    QTest::newRow("odd width, rows padded") << TFillSettings{RGBColor(1, 2, 3), RGBColor(250, 3, 128), 3}
        << QSize(333, 257) << QSize(345, 290) << true;
    // Megabytes: the file is flushed block by block while the rows are painted.
    QTest::newRow("several megabytes") << TFillSettings{RGBColor(10, 200, 30), clNavy, 2}
        << QSize(1301, 900) << QSize(1400, 1000) << true;
}

// The program's picture, written to a file in-process and by the program
// itself to standard output, equals the window's for the same fill and sizes.
void RenderTest::pixels()
{
    QFETCH(TFillSettings, fill);
    QFETCH(QSize, size);
    QFETCH(QSize, outer);
    QFETCH(bool, frame);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QStringList arguments = pictureArguments(fill, size, outer, frame);
    const QImage expected = ExpectedPicture(fill, size, outer, frame);

    // Takes the place of standard output in the in-process run, where the picture goes to a named
    // file instead.
    QBuffer standardOutput;
    standardOutput.open(QIODevice::WriteOnly);
    QString errors;
    QTextStream errorStream(&errors);
    const QString fileName = sandbox.path(QStringLiteral("picture.bmp"));
    // The list starts with a program name, as the arguments of a real program do.
    QCOMPARE(RunRenderCommand(QStringList{QStringLiteral("corvel-render")} + arguments + QStringList{fileName},
                              standardOutput, errorStream),
             RenderDone);
    QCOMPARE(errors, QString());
    const QByteArray file = sandbox.readFile(QStringLiteral("picture.bmp"));
    const QString fileDifference = ImageDifference(decoded(file, "BMP"), expected);
    QVERIFY2(fileDifference.isEmpty(), qPrintable(fileDifference));

    const ToolRun run = runTool(sandbox, arguments + QStringList{QStringLiteral("-")});
    // The messages are compared before the exit code, so that a failing run reports what the
    // program said and not just a number.
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    const QString outputDifference = ImageDifference(decoded(run.output, "BMP"), expected);
    QVERIFY2(outputDifference.isEmpty(), qPrintable(outputDifference));
    // Equal pixels are not enough: headers and padding must agree as well, so the way through
    // standard output may not differ from the file in any byte. The pixel comparison comes first
    // because its message says where a picture differs.
    QVERIFY(run.output == file);
}

void RenderTest::pngReadByAnotherReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TFillSettings>("fill");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<QSize>("size");

    QTest::newRow("top-left with frame, .png") << QStringLiteral("wall.png") << TFillSettings{clAqua, clBlue, 2}
        << true << QSize(40, 30);
    // The format follows the file name's ending in either case, so capitals must give a PNG too.
    QTest::newRow("horizontal, .PNG") << QStringLiteral("WALL.PNG") << TFillSettings{clRed, clYellow, 1}
        << false << QSize(40, 30);
    QTest::newRow("1x1") << QStringLiteral("dot.png") << TFillSettings{clAqua, clBlue, 2} << true << QSize(1, 1);
    QTest::newRow("odd width, bottom-right") << QStringLiteral("wall.png")
        << TFillSettings{RGBColor(1, 2, 3), RGBColor(250, 3, 128), 5} << true << QSize(333, 7);
    QTest::newRow("one column, vertical") << QStringLiteral("wall.png") << TFillSettings{clWhite, clBlack, 0}
        << false << QSize(1, 300);
    QTest::newRow("top-right, rows of both families") << QStringLiteral("wall.png")
        << TFillSettings{RGBColor(0, 128, 255), RGBColor(255, 128, 0), 3} << true << QSize(600, 400);
    QTest::newRow("bottom-left, no frame") << QStringLiteral("wall.png") << TFillSettings{clLime, clPurple, 4}
        << false << QSize(257, 131);
}

void RenderTest::pngReadByAnotherReader()
{
    QFETCH(QString, name);
    QFETCH(TFillSettings, fill);
    QFETCH(bool, frame);
    QFETCH(QSize, size);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ToolRun run = runTool(sandbox, pictureArguments(fill, size, size, frame) << name);
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);

    // One line of lower-case hexadecimal digits, the same form that QByteArray::toHex gives, with
    // the rows joined without padding.
    const PillowRun python = readWithPillow(sandbox.path(name), QStringLiteral("print(im.convert('RGB').tobytes().hex())"));
    QVERIFY2(python.failure.isEmpty(), qPrintable(python.failure));
    QVERIFY(python.lines.size() >= 2);
    // RGB as the mode means three channels with no palette and no alpha. The two last numbers are
    // the resolution in dots per inch across and down.
    QCOMPARE(python.lines[0], QStringLiteral("PNG %1 %2 RGB 96 96").arg(size.width()).arg(size.height()).toUtf8());

    const QImage expected = ExpectedPicture(fill, size, size, frame).convertToFormat(QImage::Format_RGB888);
    QByteArray expectedBytes;
    // QImage pads its rows to four bytes while Pillow's bytes have no gaps, so just the width
    // times three bytes are taken from each row: 999 of 1000 for a width of 333.
    for (int y = 0; y < size.height(); ++y)
        expectedBytes.append(reinterpret_cast<const char *>(expected.constScanLine(y)), size.width() * 3);
    QCOMPARE(python.lines[1], expectedBytes.toHex());
}

// The PNG writer chooses a filter for each row and a coding for each band;
// whatever it chose, the file passes pngcheck, and Qt, Pillow and
// ImageMagick each read from it the pixels of the BMP file of the same
// picture.
void RenderTest::pngOpensInEveryReader_data()
{
    QTest::addColumn<QStringList>("arguments");

    const auto args = [](std::initializer_list<const char *> list) {
        QStringList result;
        for (const char *a : list)
            result << QString::fromUtf8(a);
        return result;
    };
    QTest::newRow("corner ramp in many run-length coded bands") << args({"--kind", "2", "--size", "1500x2000"});
    QTest::newRow("horizontal ramp: every row but the frame's repeats the one above")
        << args({"--kind", "1", "--size", "640x1500"});
    QTest::newRow("vertical ramp without frame: every row differs")
        << args({"--kind", "0", "--size", "700x1100", "--no-frame"});
    QTest::newRow("dithered OKLab: Huffman coded bands")
        << args({"--kind", "0", "--size", "800x900", "--dither", "--blend", "oklab"});
    QTest::newRow("dithered corner ramp with frame, linear light")
        << args({"--kind", "4", "--size", "1200x700", "--dither", "--blend", "linear"});
    QTest::newRow("one row, one band") << args({"--kind", "3", "--size", "300x1"});
    // 1747 pixels make 5242 bytes a filtered row: bands of 100 rows.
    QTest::newRow("a last band of one row") << args({"--kind", "5", "--size", "1747x201"});
    QTest::newRow("wide rows, dithered") << args({"--kind", "2", "--size", "16000x40", "--dither"});
}

void RenderTest::pngOpensInEveryReader()
{
    QFETCH(QStringList, arguments);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    for (const char *name : {"out.bmp", "out.png"}) {
        const ToolRun run = runTool(sandbox, arguments + QStringList{QString::fromLatin1(name)});
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
    }
    const QString png = sandbox.path(QStringLiteral("out.png"));
    const QImage expected(sandbox.path(QStringLiteral("out.bmp")), "BMP");
    QVERIFY(!expected.isNull());
    const QByteArray expectedHash = sha256(rgbBytes(expected));

    const QImage qt(png, "PNG");
    const QString difference = ImageDifference(qt.convertToFormat(QImage::Format_RGB32),
                                               expected.convertToFormat(QImage::Format_RGB32));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    const PillowRun pillow =
        readWithPillow(png, QStringLiteral("import hashlib; print(hashlib.sha256(im.tobytes()).hexdigest())"));
    QVERIFY2(pillow.failure.isEmpty(), qPrintable(pillow.failure));
    QCOMPARE(pillow.lines.value(0),
             QStringLiteral("PNG %1 %2 RGB 96 96").arg(expected.width()).arg(expected.height()).toUtf8());
    QCOMPARE(pillow.lines.value(1), expectedHash);

    const bool ci = !qEnvironmentVariableIsEmpty("CI");
    const ToolOutput magick = runReader(QStringLiteral("convert"), {QStringLiteral("PNG:") + png, QStringLiteral("-depth"),
                                                                     QStringLiteral("8"), QStringLiteral("RGB:-")});
    if (!magick.installed && !ci)
        QSKIP("ImageMagick's convert is not installed");
    QVERIFY2(magick.failure.isEmpty(), qPrintable(magick.failure));
    QCOMPARE(sha256(magick.output), expectedHash);

    const ToolOutput check = runReader(QStringLiteral("pngcheck"), {png});
    if (!check.installed && !ci)
        QSKIP("pngcheck is not installed");
    QVERIFY2(check.failure.isEmpty(), qPrintable(check.failure));
    QVERIFY2(check.output.startsWith("OK: "), check.output.constData());
}

// PNG is written row by row: a picture that, held whole at 4 bytes a pixel,
// would take more than the whole address space the program is allowed is
// written completely under that limit.
void RenderTest::pngStreamedUnderAddressSpaceLimit()
{
    if (AddressSanitizer)
        QSKIP("an address-space limit cannot hold a program built with AddressSanitizer");
    const QSize size(8200, 8200);
    // Guards the test's premise: 8200 times 8200 times 4 is 268,960,000 bytes, just above the
    // limit of 268,435,456. If either number is changed so that the picture would fit, this fails
    // instead of letting the test prove nothing.
    QVERIFY(rlim_t(size.width()) * rlim_t(size.height()) * 4 > AddressSpaceLimit);

    Sandbox sandbox;
    const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const ToolRun run = runTool(sandbox, {QStringLiteral("--kind"), QStringLiteral("2"), QStringLiteral("--size"),
                                          sizeText, QStringLiteral("big.png")},
                                Limit::AddressSpace);
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    // The complete listing, with the program's copy counted in, shows that no temporary file stays
    // behind.
    QCOMPARE(sandbox.entries(), QStringList({QStringLiteral("big.png"), QStringLiteral("corvel-render")}));

    // Pillow decodes all the rows while loading, without an address-space limit. With an empty
    // script only the line about the format is compared, not the pixels.
    const PillowRun python = readWithPillow(sandbox.path(QStringLiteral("big.png")), QString());
    QVERIFY2(python.failure.isEmpty(), qPrintable(python.failure));
    QCOMPARE(python.lines.value(0), QStringLiteral("PNG %1 %2 RGB 96 96").arg(size.width()).arg(size.height()).toUtf8());
}

void RenderTest::pngFullDiskKeepsTheOldPicture_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("over the older picture") << QStringLiteral("old.png");
    QTest::newRow("through a symlink to it") << QStringLiteral("link.png");
}

// The disk fills up part way through a PNG: the picture it would have
// replaced stays as it was, and nothing else is left.
void RenderTest::pngFullDiskKeepsTheOldPicture()
{
    QFETCH(QString, output);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString oldName = QStringLiteral("old.png");
    // The older picture is made by a run without limits, which also puts the program's copy into
    // the sandbox before the listing is taken.
    QCOMPARE(runTool(sandbox, {QStringLiteral("--kind"), QStringLiteral("3"), QStringLiteral("--size"),
                               QStringLiteral("40x30"), oldName})
                 .exitCode,
             0);
    // Made for both rows, so the folder looks the same whether the output is the file itself or
    // the link.
    QVERIFY(QFile::link(sandbox.path(oldName), sandbox.path(QStringLiteral("link.png"))));
    const QByteArray old = sandbox.readFile(oldName);
    const QStringList before = sandbox.entries();

    // Even compressed, far more than the 4 KiB a file may grow to.
    const ToolRun run = runTool(sandbox, {QStringLiteral("--kind"), QStringLiteral("2"), QStringLiteral("--size"),
                                          QStringLiteral("4000x3000"), output},
                                Limit::FileSize);
    // The message names the output as it was given, so for the second row it is the link and not
    // the file behind it.
    QCOMPARE(run.errors, QStringLiteral("corvel-render: Stream write error while writing %1\n").arg(output));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(sandbox.entries(), before);
    QCOMPARE(sandbox.readFile(oldName), old);
    // The link must still be a link. Putting a regular file in its place would leave the list of
    // names unchanged.
    QVERIFY(QFileInfo(sandbox.path(QStringLiteral("link.png"))).isSymLink());
    const PillowRun python = readWithPillow(sandbox.path(oldName), QString());
    QVERIFY2(python.failure.isEmpty(), qPrintable(python.failure));
    QCOMPARE(python.lines.value(0), QByteArray("PNG 40 30 RGB 96 96"));
}

void RenderTest::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Limit>("limit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *name, QStringList arguments, Limit limit, int exitCode, const char *message) {
        QTest::newRow(name) << arguments << limit << exitCode << QString::fromUtf8(message);
    };
    const auto withSize = [](const char *size) {
        return QStringList{QStringLiteral("--size"), QString::fromUtf8(size), QStringLiteral("out.bmp")};
    };

    row("unknown option", {"--colour", "red", "out.bmp"}, Limit::None, 2,
        "Unknown option 'colour'. See corvel-render --help for the options.");
    row("no output", {"--kind", "2"}, Limit::None, 2,
        "no OUTPUT given; name the picture file to write, or - for standard output");
    row("empty output", {"--size", "10x10", ""}, Limit::None, 2,
        "OUTPUT is empty; name the picture file to write, or - for standard output");
    row("two outputs", {"a.bmp", "out.bmp"}, Limit::None, 2, "only one OUTPUT may be given, not: a.bmp out.bmp");
    row("size without its value", {"out.bmp", "--size"}, Limit::None, 2,
        "Missing value after '--size'. See corvel-render --help for the options.");
    row("size without height", withSize("1920"), Limit::None, 2,
        "--size: '1920' is not a size; write it as WIDTHxHEIGHT, for example 1920x1080");
    row("size with words", withSize("wide x high"), Limit::None, 2,
        "--size: 'wide x high' is not a size; write it as WIDTHxHEIGHT, for example 1920x1080");
    row("size with three sides", withSize("1x2x3"), Limit::None, 2,
        "--size: '1x2x3' is not a size; write it as WIDTHxHEIGHT, for example 1920x1080");
    row("zero width", withSize("0x10"), Limit::None, 2,
        "--size: '0x10' has a side of zero or less; both sides must be at least 1");
    row("negative height", withSize("10x-5"), Limit::None, 2,
        "--size: '10x-5' has a side of zero or less; both sides must be at least 1");
    row("zero outer size for a corner kind", {"--kind", "2", "--outer", "0x0", "out.bmp"}, Limit::None, 2,
        "--outer: '0x0' has a side of zero or less; both sides must be at least 1");
    row("wider than 32767", withSize("32768x10"), Limit::None, 2,
        "--size: '32768x10' is too large; a side may be at most 32767 pixels");
    row("height beyond any integer", withSize("10x99999999999999999999"), Limit::None, 2,
        "--size: '10x99999999999999999999' is too large; a side may be at most 32767 pixels");
    const auto notAColour = [&row](const char *name, const char *option, const char *text) {
        const QByteArray message = QByteArray(option) + ": '" + text + "' is not a colour; give #RRGGBB, #RGB or a "
                                   "CSS name such as navy, or the program's own clNavy or a number in its byte order "
                                   "$00BBGGRR, such as $00800000 or 0x800000";
        row(name, {option, text, "out.bmp"}, Limit::None, 2, message.constData());
    };
    notAColour("bad top colour", "--top", "clNavyBlue");
    notAColour("sign before a hex prefix", "--bottom", "-$FF");
    notAColour("empty colour", "--top", "");
    notAColour("five hex digits after #", "--top", "#12345");
    notAColour("seven hex digits after #", "--top", "#1234567");
    notAColour("a sign after #", "--top", "#+12345");
    notAColour("# alone", "--bottom", "#");
    notAColour("hex digits without #", "--top", "ff8000");
    notAColour("CSS rgb() function", "--top", "rgb(16,32,48)");
    notAColour("unknown CSS name", "--bottom", "navyblue");
    notAColour("CSS name with a sign that folds to an ASCII letter", "--bottom", "\u212Ahaki");
    row("kind 6", {"--kind", "6", "out.bmp"}, Limit::None, 2,
        "--kind: '6' is not a fill kind; give 0 to 5 or vertical, horizontal, top-left, top-right, "
        "bottom-left, bottom-right");
    row("kind by an unknown name", {"--kind", "diagonal", "out.bmp"}, Limit::None, 2,
        "--kind: 'diagonal' is not a fill kind; give 0 to 5 or vertical, horizontal, top-left, top-right, "
        "bottom-left, bottom-right");
    row("settings file missing", {"--settings", "{dir}/missing.ini", "out.bmp"}, Limit::None, 2,
        "--settings: {dir}/missing.ini does not exist");
    row("settings file unreadable", {"--settings", "{dir}/folder", "out.bmp"}, Limit::None, 2,
        "--settings: {dir}/folder cannot be read");
    row("settings file of 1 TiB, sparse", {"--settings", "{dir}/huge.ini", "out.bmp"}, Limit::None, 2,
        "--settings: {dir}/huge.ini is larger than a settings file can be (1048576 bytes)");
    row("settings file of 50 MB of blank lines", {"--settings", "{dir}/blank-lines.ini", "out.bmp"}, Limit::None, 2,
        "--settings: {dir}/blank-lines.ini is larger than a settings file can be (1048576 bytes)");
    row("output folder missing", {"{dir}/no/such/out.bmp"}, Limit::None, 1,
        "Cannot create file {dir}/no/such/out.bmp: No such file or directory");
    row("output named with a screen-clearing escape and a line break", {"{dir}/no/such/\x1b[2J\nout.bmp"},
        Limit::None, 1, "Cannot create file {dir}/no/such/\\e[2J\\nout.bmp: No such file or directory");
    row("PNG in a missing folder", {"{dir}/no/such/out.png"}, Limit::None, 1,
        "Cannot create file {dir}/no/such/out.png: No such file or directory");
    row("output folder is a file", {"{dir}/a.bmp/out.bmp"}, Limit::None, 1,
        "Cannot create file {dir}/a.bmp/out.bmp: Not a directory");
    row("output is a folder", {"{dir}/folder.bmp"}, Limit::None, 1,
        "Cannot create file {dir}/folder.bmp: Is a directory");
    const auto notAFormat = [&row](const char *name, const char *output) {
        const QByteArray message = QByteArray("OUTPUT ") + output + ": corvel-render writes only BMP and PNG files; "
                                   "name one ending in .bmp or .png, or - for BMP on standard output";
        row(name, {"--size", "4x4", output}, Limit::None, 2, message.constData());
    };
    notAFormat("JPEG name", "out.jpg");
    notAFormat("GIF name", "{dir}/out.gif");
    notAFormat("no extension", "out");
    notAFormat("a folder without an extension", "{dir}/folder");
    notAFormat("bmp without its dot", "outbmp");
    row("disk full, replacing a picture", {"--size", "1000x1000", "a.bmp"}, Limit::FileSize, 1,
        "Stream write error while writing a.bmp");
    row("disk full, PNG", {"--size", "1000x1000", "--kind", "3", "out.png"}, Limit::FileSize, 1,
        "Stream write error while writing out.png");
    row("standard output full", {"-"}, Limit::FullStandardOutput, 1,
        "Stream write error while writing standard output");
    row("help into a full standard output", {"--help"}, Limit::FullStandardOutput, 1,
        "Stream write error while writing standard output");
    row("version into a full standard output", {"--version"}, Limit::FullStandardOutput, 1,
        "Stream write error while writing standard output");
    row("flush fails, replacing a picture", {"--size", "10x10", "a.bmp"}, Limit::FailingFlush, 1,
        "Stream write error while writing a.bmp");
    row("flush fails, new PNG", {"--size", "10x10", "out.png"}, Limit::FailingFlush, 1,
        "Stream write error while writing out.png");
    row("unknown blend space", {"--blend", "lab", "out.bmp"}, Limit::None, 2,
        "--blend: 'lab' is not a blend space; give srgb, linear or oklab");
    row("blend without its value", {"out.bmp", "--blend"}, Limit::None, 2,
        "Missing value after '--blend'. See corvel-render --help for the options.");
    row("dither with a value", {"--dither=yes", "out.bmp"}, Limit::None, 2,
        "Unexpected value after '--dither'. See corvel-render --help for the options.");
    row("dither and no dither", {"--dither", "--no-dither", "out.bmp"}, Limit::None, 2,
        "--dither and --no-dither cannot both be given");
}

// A clear one-line message, the exit status, and no file: neither the
// picture nor a temporary one, and a picture of that name from before stays.
void RenderTest::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(Limit, limit);
    QFETCH(QString, message);
    if (limit == Limit::FailingFlush && !straceUnavailable().isEmpty())
        QSKIP(qPrintable(straceUnavailable()));

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QDir(sandbox.path()).mkdir(QStringLiteral("folder.bmp")));
    sandbox.writeFile(QStringLiteral("a.bmp"), "an older picture");
    if (arguments.contains(QLatin1String("{dir}/huge.ini"))) {
        sandbox.writeFile(QStringLiteral("huge.ini"), "[WALL]\nTopColor=clRed\n");
        QVERIFY(QFile::resize(sandbox.path(QStringLiteral("huge.ini")), qint64(1) << 40));
    }
    if (arguments.contains(QLatin1String("{dir}/blank-lines.ini")))
        sandbox.writeFile(QStringLiteral("blank-lines.ini"), "[WALL]\nTopColor=clRed\n" + QByteArray(50'000'000, '\n'));
    runTool(sandbox, {QStringLiteral("--version")});
    const QStringList before = sandbox.entries();

    const ToolRun run = runTool(sandbox, withSandboxPaths(arguments, sandbox), limit);
    QCOMPARE(run.errors, QStringLiteral("corvel-render: %1\n").arg(message.replace(QLatin1String("{dir}/"), sandbox.path())));
    QTEST(run.exitCode, "exitCode");
    QCOMPARE(run.output, QByteArray());
    QCOMPARE(sandbox.entries(), before);
    QCOMPARE(sandbox.readFile(QStringLiteral("a.bmp")), QByteArray("an older picture"));
}

void RenderTest::specialOutput_data()
{
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString bmp = QStringLiteral("out.bmp"), png = QStringLiteral("out.png");
    const QString cannotCreate = QStringLiteral("Cannot create file %1: %2");
    const QString writeError = QStringLiteral("Stream write error while writing %1");
    QTest::newRow("BMP into a named pipe with a reader") << SpecialFile::NamedPipe << bmp << 0 << QString();
    QTest::newRow("PNG into a named pipe with a reader") << SpecialFile::NamedPipe << png << 0 << QString();
    QTest::newRow("BMP into a symlink to a named pipe") << SpecialFile::NamedPipeLink << bmp << 0 << QString();
    // Refused after the program has waited a few seconds for a reader.
    QTest::newRow("BMP into a named pipe nobody reads") << SpecialFile::NamedPipeNoReader << bmp << 1
        << cannotCreate.arg(bmp, QStringLiteral("No such device or address"));
    QTest::newRow("BMP into the null device") << SpecialFile::NullDevice << bmp << 0 << QString();
    QTest::newRow("PNG into a symlink to the null device") << SpecialFile::NullDeviceLink << png << 0 << QString();
    QTest::newRow("BMP into the full device") << SpecialFile::FullDevice << bmp << 1 << writeError.arg(bmp);
    QTest::newRow("PNG into the full device") << SpecialFile::FullDevice << png << 1 << writeError.arg(png);
    QTest::newRow("BMP into a Unix socket") << SpecialFile::Socket << bmp << 1
        << cannotCreate.arg(bmp, QStringLiteral("Operation not supported"));
    QTest::newRow("PNG into a block device") << SpecialFile::BlockDevice << png << 1
        << cannotCreate.arg(png, QStringLiteral("Operation not supported"));
}

// OUTPUT names a special file: a pipe or a character device gets the very
// bytes the program writes into a regular file; anything else is refused.
// The special file stays what it was, and nothing is added beside it.
void RenderTest::specialOutput()
{
    QFETCH(SpecialFile, kind);
    QFETCH(QString, name);
    QFETCH(QString, message);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // More than a pipe holds, so the reader must take it while it is written.
    const QStringList arguments{QStringLiteral("--size"), QStringLiteral("200x120"), QStringLiteral("--kind"),
                                QStringLiteral("2")};
    // The same ending as the target's name makes the program choose the same format for the
    // regular file that serves as the model.
    const QString expectedName = QStringLiteral("expected.") + QFileInfo(name).suffix();
    QCOMPARE(runTool(sandbox, arguments + QStringList{expectedName}).exitCode, 0);
    // Created after the model picture and before the listing. It lives until the end of the test,
    // because the reader of a pipe has to be there during the run and is asked for its bytes
    // afterwards.
    SpecialTarget target(kind, sandbox.path(name));
    // A kind of file that cannot be made on this machine skips the row, whereas an error in
    // setting it up fails it.
    if (!target.skipReason().isEmpty())
        QSKIP(qPrintable(target.skipReason()));
    QVERIFY2(target.error().isEmpty(), qPrintable(target.error()));
    const QStringList before = TypedEntries(sandbox.path());

    const ToolRun run = runTool(sandbox, arguments + QStringList{name});
    QCOMPARE(run.errors, message.isEmpty() ? QString() : QStringLiteral("corvel-render: %1\n").arg(message));
    QTEST(run.exitCode, "exitCode");
    QCOMPARE(run.output, QByteArray());
    QCOMPARE(TypedEntries(sandbox.path()), before);
    // Only the pipes with a reader give back what was written; for a device the exit code, the
    // message and the listing have to do. Sizes are compared first, as two numbers say more in a
    // failure than two unequal blocks of bytes.
    if (kind == SpecialFile::NamedPipe || kind == SpecialFile::NamedPipeLink) {
        const QByteArray received = target.received();
        const QByteArray expected = sandbox.readFile(expectedName);
        QCOMPARE(received.size(), expected.size());
        QVERIFY(received == expected);
    }
}

void RenderTest::badSettingsColourGivesTheProgramsMessage_data()
{
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<QByteArray>("lines");

    QTest::newRow("bad TopColor in Corvel.ini") << true << QByteArray("TopColor=clNavyBlue\n");
    QTest::newRow("sign before a hex prefix in BottomColor") << true << QByteArray("BottomColor=-$FF\n");
    QTest::newRow("bad TopColor in the --settings file") << false << QByteArray("TopColor=  not a colour  \n");
}

void RenderTest::badSettingsColourGivesTheProgramsMessage()
{
    QFETCH(bool, besideProgram);
    QFETCH(QByteArray, lines);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // The same bad line is tried in both places a fill can come from; the flag picks Corvel.ini
    // beside the program or a file named on the command line.
    const QString fileName = besideProgram ? sandbox.settingsPath() : sandbox.path(QStringLiteral("other.ini"));
    sandbox.writeFile(QFileInfo(fileName).fileName(), "[WALL]\n" + lines);

    // What the program shows when it loads the same file at start-up.
    QString programMessage;
    // If loading throws nothing, the message stays empty and the check after the block fails, so
    // the comparison further down cannot pass on two empty texts.
    try {
        TFillSettings fill;
        LoadFillSettings(fill, fileName);
    } catch (const EConvertError &error) {
        programMessage = error.Message();
    }
    QVERIFY(!programMessage.isEmpty());

    QStringList arguments{QStringLiteral("out.bmp")};
    if (!besideProgram)
        arguments << QStringLiteral("--settings") << fileName;
    const QByteArray settingsBefore = sandbox.readFile(QFileInfo(fileName).fileName());
    const ToolRun run = runTool(sandbox, arguments);
    // Both texts go into one call of arg(), which replaces the markers in a single pass. In two
    // calls, a percent sign with a digit in the file name could be taken for the second marker.
    QCOMPARE(run.errors, QStringLiteral("corvel-render: %1: %2\n").arg(fileName, programMessage));
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!QFile::exists(sandbox.path(QStringLiteral("out.bmp"))));
    QCOMPARE(sandbox.readFile(QFileInfo(fileName).fileName()), settingsBefore);
}

void RenderTest::helpAndVersion()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ToolRun help = runTool(sandbox, {QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.errors, QString());
    for (const char *option : {"--settings <FILE>", "--top <COLOR>", "--bottom <COLOR>", "--kind <KIND>",
                               "--size <WxH>", "--outer <WxH>", "--no-frame", "--set-wallpaper", "--version", "OUTPUT"})
        QVERIFY2(help.output.contains(option), option);
    for (const char *option : {"--blend <SPACE>", "--dither"})
        QVERIFY2(help.output.contains(option), option);
    // The colour forms, and which byte order the numbers are in.
    const QByteArray oneLine = help.output.simplified();
    for (const char *form : {"#RRGGBB", "#RGB", "CSS colour name", "clNavy", "$00BBGGRR, blue first", ".bmp", ".png"})
        QVERIFY2(oneLine.contains(form), form);

    const ToolRun version = runTool(sandbox, {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output, QByteArray("corvel-render 1.0.0\n"));
}

void RenderTest::colourForms_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("shown");

    QTest::newRow("#RRGGBB") << QStringLiteral("#102030") << QColor(16, 32, 48);
    QTest::newRow("#RRGGBB in capitals") << QStringLiteral("#ABCDEF") << QColor(0xAB, 0xCD, 0xEF);
    QTest::newRow("#RGB, each digit doubled") << QStringLiteral("#f80") << QColor(255, 136, 0);
    QTest::newRow("CSS name") << QStringLiteral("navy") << QColor(0, 0, 128);
    QTest::newRow("CSS name in mixed case") << QStringLiteral("SkyBlue") << QColor(135, 206, 235);
    QTest::newRow("CSS name added last") << QStringLiteral("rebeccapurple") << QColor(102, 51, 153);
    QTest::newRow("#RGB with blanks around") << QStringLiteral("  #fff ") << QColor(255, 255, 255);
    // The program's own forms keep their meaning: numbers are $00BBGGRR.
    QTest::newRow("program's name") << QStringLiteral("clNavy") << QColor(0, 0, 128);
    QTest::newRow("program's $ number") << QStringLiteral("$00FF8000") << QColor(0, 128, 255);
    QTest::newRow("0x number, blue first") << QStringLiteral("0xff8000") << QColor(0, 128, 255);
    QTest::newRow("0xFF is red") << QStringLiteral("0xFF") << QColor(255, 0, 0);
    QTest::newRow("decimal number") << QStringLiteral("8388608") << QColor(0, 0, 128);
    QTest::newRow("system colour, by its low bytes") << QStringLiteral("clBtnFace") << QColor(15, 0, 0);
}

// Every form of colour paints the colour it names, read back from the file.
void RenderTest::colourForms()
{
    QFETCH(QString, colour);
    QFETCH(QColor, shown);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ToolRun run = runTool(sandbox, {QStringLiteral("--size"), QStringLiteral("3x2"), QStringLiteral("--no-frame"),
                                          QStringLiteral("--top"), colour, QStringLiteral("--bottom"), colour,
                                          QStringLiteral("out.bmp")});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    const QImage picture = decoded(sandbox.readFile(QStringLiteral("out.bmp")), "BMP");
    QCOMPARE(picture.size(), QSize(3, 2));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(picture.pixelColor(x, y), shown);
    }
}

void RenderTest::messagesInTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown option, in Qt's words, and the hint") << QStringList{"--colour", "red", "out.bmp"}
        << QStringLiteral("Неизвестный параметр «colour». Параметры описывает corvel-render --help.");
    QTest::newRow("not a colour") << QStringList{"--top", "rgb", "out.bmp"}
        << QStringLiteral("--top: «rgb» — не цвет; укажите #RRGGBB, #RGB или имя цвета CSS, например navy, либо "
                          "собственное имя программы, например clNavy, или число в её порядке байтов $00BBGGRR, "
                          "например $00800000 или 0x800000");
    QTest::newRow("the program's message with the system's reason") << QStringList{"{dir}/no/such/out.bmp"}
        << QStringLiteral("Не удаётся создать файл {dir}/no/such/out.bmp: Файл или каталог не существует");
    QTest::newRow("a format it does not write") << QStringList{"out.jpg"}
        << QStringLiteral("OUTPUT out.jpg: corvel-render пишет только файлы BMP и PNG; назовите файл, "
                          "оканчивающийся на .bmp или .png, или - для BMP в стандартный вывод");
}

// Under a Russian locale the messages and the help are Russian, whether
// they are the program's own or Qt's.
void RenderTest::messagesInTheUsersLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString russian = QStringLiteral("ru_RU.UTF-8");

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ToolRun run = runTool(sandbox, withSandboxPaths(arguments, sandbox), Limit::None, russian);
    const QString shown = message.replace(QLatin1String("{dir}/"), sandbox.path());
    QCOMPARE(run.errors, QStringLiteral("corvel-render: %1\n").arg(shown));
    QVERIFY(run.exitCode != 0);
    QVERIFY(!QFile::exists(sandbox.path(QStringLiteral("out.bmp"))));

    const QString help = QString::fromUtf8(runTool(sandbox, {QStringLiteral("--help")}, Limit::None, russian).output);
    QVERIFY2(help.contains(QStringLiteral("Показывает эту справку и завершает работу.")), qPrintable(help));
    QVERIFY2(help.contains(QStringLiteral("Параметры:")), qPrintable(help));
}

// Start-up time is mostly the libraries loaded: no library linked in may
// bring in the window half of Qt.
void RenderTest::loadsQtCoreAlone()
{
    QProcess loader;
    // With the variable below set, the loader prints the list and ends without entering the
    // program, so the argument --version never takes effect. The list covers what is linked in,
    // directly or through other libraries, not what a program would load later by itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The dynamic loader lists every library the program loads, then stops.
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QStringLiteral(CORVEL_RENDER_PATH), {QStringLiteral("--version")});
    QVERIFY(loader.waitForFinished(30000));
    const QByteArray libraries = loader.readAllStandardOutput();
    // Has to come before the search for unwanted names: an empty listing would contain none of
    // them and pass.
    QVERIFY2(libraries.contains("libQt6Core.so"), libraries.constData());
    // No window library; and the desktop background's X protocol and D-Bus
    // come only with its module, which a picture does not load.
    for (const char *library : {"libQt6Gui", "libQt6Widgets", "libQt6OpenGL", "libGL", "libEGL", "libX11", "libxcb",
                                "libxkbcommon", "libwayland", "libQt6DBus", "libdbus"})
        QVERIFY2(!libraries.contains(library), library);
}

void RenderTest::blendAndDitherOptions_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<BlendSpace>("blend");
    QTest::addColumn<bool>("dither");

    const auto args = [](std::initializer_list<const char *> list) {
        QStringList result;
        for (const char *a : list)
            result << QString::fromUtf8(a);
        return result << QStringLiteral("out.bmp");
    };
    // An empty entry makes blendAndDitherOptions() write no settings file.
    const QByteArray none;
    const QByteArray smooth = "Blend=oklab\nDither=1\n";
    QTest::newRow("neither: the program's own ramp") << none << args({}) << BlendSpace::Srgb << false;
    QTest::newRow("--blend srgb") << none << args({"--blend", "srgb"}) << BlendSpace::Srgb << false;
    QTest::newRow("--blend linear") << none << args({"--blend", "linear"}) << BlendSpace::Linear << false;
    QTest::newRow("--blend OKLab in any case") << none << args({"--blend", "OKLab"}) << BlendSpace::OkLab << false;
    QTest::newRow("--dither alone") << none << args({"--dither"}) << BlendSpace::Srgb << true;
    // Also mixes the two ways to give a value, as the next argument and after an equals sign.
    QTest::newRow("both, the last --blend counts") << none << args({"--blend", "linear", "--dither", "--blend=oklab"})
        << BlendSpace::OkLab << true;
    QTest::newRow("the program's stored choice") << smooth << args({}) << BlendSpace::OkLab << true;
    QTest::newRow("options override the stored choice") << smooth << args({"--blend", "srgb", "--no-dither"})
        << BlendSpace::Srgb << false;
    // The two choices are overridden one by one: naming a blend space leaves the stored dithering
    // alone.
    QTest::newRow("--blend keeps the stored dithering") << smooth << args({"--blend", "linear"})
        << BlendSpace::Linear << true;
    // A stored lab falls back to the default without a message, while --blend lab is refused in
    // badInput_data().
    QTest::newRow("unknown stored values read as the defaults") << QByteArray("Blend=lab\nDither=yes\n")
        << args({}) << BlendSpace::Srgb << false;
}

void RenderTest::blendAndDitherOptions()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, arguments);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    if (!stored.isEmpty())
        sandbox.writeSettings(stored);
    RenderArguments command;
    command.parse(QStringList{QStringLiteral("corvel-render")} + arguments);
    const TRenderJob job = command.job();
    QTEST(job.Picture.Smoothing.Blend, "blend");
    QTEST(job.Picture.Smoothing.Dither, "dither");
    // The inner parentheses are needed because the preprocessor would take the commas between the
    // braces for separators of the macro's arguments. The stored lines hold no colours or kind, so
    // the fill must be the first-start one.
    QCOMPARE(job.Picture.Fill, (TFillSettings{clAqua, clBlue, 0}));
}

void RenderTest::blendedAndDithered_data()
{
    QTest::addColumn<TFillSettings>("fill");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<BlendSpace>("blend");
    QTest::addColumn<bool>("dither");

    struct Picture {
        const char *name;
        TColor top, bottom;
        QSize size, outer;
        bool frame;
    };
    // The sides are 200 to 300 pixels long, because the last check of blendedAndDithered() needs
    // stretches of one step of at least 150 pixels and fails if it finds none.
    const Picture pictures[] = {
        {"aqua to blue, 300x256", clAqua, clBlue, QSize(300, 256), QSize(300, 256), true},
        {"every channel, one falling, corner extent larger, no frame", RGBColor(200, 150, 90), RGBColor(10, 40, 250),
         QSize(257, 300), QSize(280, 320), false},
        {"corner extent smaller, white left uncovered", RGBColor(0, 255, 7), RGBColor(255, 0, 200), QSize(300, 260),
         QSize(200, 150), true},
        {"one colour", clGray, clGray, QSize(300, 200), QSize(300, 200), true},
    };
    // The index is the kind's number, so the order must be that of kinds 0 to 5.
    const char *kinds[] = {"vertical", "horizontal", "top-left", "top-right", "bottom-left", "bottom-right"};
    // Four pictures, six kinds, three blend spaces and dithering off or on make 144 rows.
    for (const Picture &picture : pictures)
        for (TFillKind kind = 0; kind < 6; ++kind)
            for (BlendSpace blend : {BlendSpace::Srgb, BlendSpace::Linear, BlendSpace::OkLab})
                for (bool dither : {false, true})
                    QTest::addRow("%s, %s%s, %s", kinds[kind], BlendNames[size_t(blend)], dither ? ", dithered" : "",
                                  picture.name)
                        << TFillSettings{picture.top, picture.bottom, kind} << picture.size << picture.outer
                        << picture.frame << blend << dither;
}

// Every kind in every blend space, dithered or not, written as BMP (rows
// asked for bottom up) and as PNG (top down), which show the same pixels.
// Not dithered, each pixel is its step's exact colour rounded: in the sRGB
// space today's picture, byte for byte. Dithered, each channel is the floor or
// the ceiling of the exact value, the pixels of each step average it within
// 0.02 and the whole fill averages the exact ramp within 0.01. The frame and
// the pixels no line covers stay as they are.
void RenderTest::blendedAndDithered()
{
    QFETCH(TFillSettings, fill);
    QFETCH(QSize, size);
    QFETCH(QSize, outer);
    QFETCH(bool, frame);
    QFETCH(BlendSpace, blend);
    QFETCH(bool, dither);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QStringList arguments = pictureArguments(fill, size, outer, frame);
    QStringList smoothing{QStringLiteral("--blend"), QString::fromLatin1(BlendNames[size_t(blend)])};
    if (dither)
        smoothing << QStringLiteral("--dither");
    // Returns the file's bytes, or nothing if the run ended badly or printed a message. The
    // callers must not take two empty results for equal pictures, which is why the first two are
    // checked for content before any comparison.
    const auto render = [&](const QStringList &options, const QString &name) {
        QBuffer standardOutput;
        standardOutput.open(QIODevice::WriteOnly);
        QString errors;
        QTextStream errorStream(&errors);
        const RenderExit exit = RunRenderCommand(QStringList{QStringLiteral("corvel-render")} + arguments + options
                                                     + QStringList{sandbox.path(name)},
                                                 standardOutput, errorStream);
        return exit == RenderDone && errors.isEmpty() ? sandbox.readFile(name) : QByteArray();
    };
    const QByteArray bmpFile = render(smoothing, QStringLiteral("picture.bmp"));
    const QByteArray pngFile = render(smoothing, QStringLiteral("picture.png"));
    QVERIFY(!bmpFile.isEmpty() && !pngFile.isEmpty());
    const QImage picture = decoded(bmpFile, "BMP");
    const QString formatDifference = ImageDifference(decoded(pngFile, "PNG"), picture);
    QVERIFY2(formatDifference.isEmpty(), qPrintable(formatDifference));

    // The picture without blending options. It serves the plain sRGB case as a whole, and the
    // other cases for the pixels that belong to the frame or that no line covers.
    const QImage today = ExpectedPicture(fill, size, outer, frame);
    // Asking for the default by name must give the same file as not asking. The remaining five
    // combinations of blend space and dithering go on to the comparison with the exact ramp.
    if (blend == BlendSpace::Srgb && !dither) {
        QVERIFY(bmpFile == render({}, QStringLiteral("today.bmp")));
        const QString difference = ImageDifference(picture, today);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        return;
    }

    const FillMap map = fillMapOf(fill, size, outer, frame);
    // Worked out from the same kind and sizes as the map, since a step number read from the map
    // means the right colour only on a ramp of the same extent.
    const qint64 extent = FillRaster::extentOf(fill.Orientation, size.width(), size.height(), outer.width());
    const BlendedRamp ramp(fill.TopColor, fill.BottomColor, extent, blend);
    std::array<PixelSums, 3> whole;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb shown = picture.pixel(x, y);
            const qint64 step = map.stepAt(x, y);
            // These pixels are compared with the unblended picture and then left out of the sums,
            // because the ramp says nothing about them.
            if (map.frameAt(x, y) || step < 0) {
                if (shown != today.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, not today's %4")
                                         .arg(x).arg(y).arg(shown, 8, 16).arg(today.pixel(x, y), 8, 16)));
                continue;
            }
            const std::array<double, 3> exact = channelsOf(ramp.exactAt(step));
            const std::array<int, 3> channels = channelsOf(shown);
            for (size_t c = 0; c < 3; ++c) {
                const double e = exact[c];
                const int v = channels[c];
                // For an exact 10.3 a dithered pixel may show 10 or 11 and an undithered one only
                // 10. When the exact value is whole, floor and ceiling are the same, so dithering
                // must not change it.
                const bool right = dither ? v == std::floor(e) || v == std::ceil(e) : v == std::lrint(e);
                if (!right)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2), step %3, channel %4: %5 for exactly %6")
                                         .arg(x).arg(y).arg(step).arg(c).arg(v).arg(e, 0, 'f', 6)));
                whole[c].add(v, e);
            }
        }
    }
    // The averages make sense only with dithering. Without it a step at 10.4 shows 10 in all its
    // pixels and stays 0.4 off, however many there are.
    if (!dither)
        return;
    for (size_t c = 0; c < 3; ++c)
        QVERIFY2(whole[c].meanError() <= 0.01,
                 qPrintable(QStringLiteral("channel %1: the fill's mean is %2 off").arg(c).arg(whole[c].meanError())));

    // Each run of one step along a row or a column (all of a row of the
    // vertical kind, of a column of the horizontal one, an arm of a corner
    // kind's step) shares one exact value, and averages it within 0.02.
    // Some 140 pixels are needed for that: along a line the pattern lifts at
    // most 2.8 pixels too many or too few, however long the run.
    constexpr int ShortestRun = 150;
    // Counts the stretches that were long enough. Since a lifted pixel is off by at most one unit,
    // 2.8 pixels too many over 150 give a mean error of 0.0187, within the 0.02 allowed.
    int runsChecked = 0;
    for (const bool alongRows : {true, false}) {
        const int lines = alongRows ? size.height() : size.width();
        const int length = alongRows ? size.width() : size.height();
        // Lets one loop serve both directions: line is the row or the column, and i is the
        // position along it.
        const auto at = [&](int line, int i) { return alongRows ? QPoint(i, line) : QPoint(line, i); };
        // Frame pixels count as having no step, so the frame ends a stretch just as an uncovered
        // pixel does.
        const auto stepOf = [&](QPoint p) { return map.frameAt(p.x(), p.y()) ? -1 : map.stepAt(p.x(), p.y()); };
        for (int line = 0; line < lines; ++line) {
            // Declared outside the loop over begin, because each round starts where the last
            // stretch ended.
            int end = 0;
            for (int begin = 0; begin < length; begin = end) {
                const qint64 step = stepOf(at(line, begin));
                // The empty loop moves end to the first pixel with another step, so end itself is
                // not part of the stretch: steps 4, 4, 4, 5 from 0 give an end of 3. Starting one
                // past begin makes each round advance by at least one pixel.
                for (end = begin + 1; end < length && stepOf(at(line, end)) == step; ++end) {
                }
                // Passes over the frame, the uncovered pixels and the stretches too short for
                // their mean to be that close.
                if (step < 0 || end - begin < ShortestRun)
                    continue;
                ++runsChecked;
                const std::array<double, 3> exact = channelsOf(ramp.exactAt(step));
                std::array<PixelSums, 3> run;
                for (int i = begin; i < end; ++i) {
                    const std::array<int, 3> channels = channelsOf(picture.pixel(at(line, i)));
                    for (size_t c = 0; c < 3; ++c)
                        run[c].add(channels[c], exact[c]);
                }
                // The message gives the last pixel as end minus one, so the range it shows
                // includes both ends.
                for (size_t c = 0; c < 3; ++c)
                    QVERIFY2(run[c].meanError() <= 0.02,
                             qPrintable(QStringLiteral("%1 %2, pixels %3 to %4, channel %5: the mean is %6 off")
                                            .arg(alongRows ? "row" : "column").arg(line).arg(begin).arg(end - 1)
                                            .arg(c).arg(run[c].meanError())));
            }
        }
    }
    // Without this the test would pass unnoticed if a change to the sizes or the map left no
    // stretch long enough to check.
    QVERIFY(runsChecked > 0);
}

namespace {

// The names in folder as the file system keeps them: bytes, whatever they
// decode to.
QList<QByteArray> rawEntries(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the sandbox's copy of corvel-render with arguments given as bytes,
// in a UTF-8 locale: a shell's printf makes them, as QProcess would pass
// only what its text encodes to.
ToolRun runWithBytes(const Sandbox &sandbox, const QList<QByteArray> &arguments)
{
    QByteArray script = "exec ./corvel-render";
    for (const QByteArray &argument : arguments) {
        script += " \"$(printf '";
        for (const char byte : argument)
            script += '\\' + QByteArray::number(uchar(byte), 8).rightJustified(3, '0');
        script += "')\"";
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(sandbox.path());
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

void RenderTest::namesAsGiven_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("errors");
    const QString refused = QStringLiteral("corvel-render: '%1' is not valid UTF-8, the encoding of names here, and a "
                                           "file is written or read only under the name given; rename it or give "
                                           "another\n");
    QTest::newRow("OUTPUT not UTF-8: refused") << QList<QByteArray>{"\xff\xfe.bmp"} << QByteArray()
                                               << refused.arg("\\xff\\xfe.bmp");
    QTest::newRow("another such OUTPUT, which would have named the same file")
        << QList<QByteArray>{"\xfe\xff.bmp"} << QByteArray() << refused.arg("\\xfe\\xff.bmp");
    QTest::newRow("a PNG OUTPUT with a broken character among good ones")
        << QList<QByteArray>{"\xd1\x84\xd1.png"} << QByteArray() << refused.arg("ф\\xd1.png");
    QTest::newRow("--settings not UTF-8: refused") << QList<QByteArray>{"--settings", "\xff.ini", "out.bmp"}
                                                   << QByteArray() << refused.arg("\\xff.ini");
    QTest::newRow("a name in Cyrillic: written under exactly it") << QList<QByteArray>{"рисунок.bmp"}
                                                                   << QByteArray("рисунок.bmp") << QString();
    QTest::newRow("a name holding U+FFFD itself: written under exactly it")
        << QList<QByteArray>{"\xef\xbf\xbd.bmp"} << QByteArray("\xef\xbf\xbd.bmp") << QString();
}

void RenderTest::namesAsGiven()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, written);
    QFETCH(QString, errors);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QCOMPARE(runTool(sandbox, {QStringLiteral("--size"), QStringLiteral("4x4"), QStringLiteral("first.bmp")}).exitCode,
             0);
    const QList<QByteArray> before = rawEntries(sandbox.path());

    const ToolRun run = runWithBytes(sandbox, QList<QByteArray>{"--size", "4x4"} + arguments);
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.exitCode, errors.isEmpty() ? 0 : 2);
    QList<QByteArray> expected = before;
    if (!written.isEmpty()) {
        expected << written;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sandbox.readFile(QFile::decodeName(written)), sandbox.readFile(QStringLiteral("first.bmp")));
    }
    QCOMPARE(rawEntries(sandbox.path()), expected);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included after the definition.
QTEST_MAIN(RenderTest)
#include "tst_render.moc"
