#include "platform/PngFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/PngBand.h"
#include "platform/TaskThreads.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <vector>

namespace {

// Bands of about this many bytes of filtered rows are deflated at once, one
// a worker; a few of them in flight keep memory at a few megabytes.
constexpr qint64 BandBytes = 512 * 1024;
constexpr int MaxWorkers = 8;
// The bands of a plain gradient filter to almost nothing but zeros and
// deflate so fast that the workers of this many bands (one more is being
// painted) keep up with the painting, so only these take turns, and memory
// that is not needed is never touched; every band does once a band filters
// to more (dithering). Every worker starts at once all the same: no thread
// can start while the program loads a library, which it may be doing
// meanwhile.
constexpr size_t PlainGradientBands = 5;

// The zlib stream's header: deflate with a 32 KiB window, no dictionary,
// the fastest kind of compression (its check bits make it a multiple of 31).
constexpr png_byte ZlibHeader[2] = {0x78, 0x01};

// What libpng's callbacks reach through its pointers. Plain data: the
// callbacks run inside libpng's frames, where nothing may allocate or throw.
struct PngTarget {
    AtomicFile *file;
    bool writeFailed;
    char error[200];
};

// libpng's error handler must not return; it leaves through the jump buffer
// that the writing function set. The message is kept instead of printed.
[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    auto *target = static_cast<PngTarget *>(png_get_error_ptr(png));
    std::strncpy(target->error, message, sizeof target->error - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, size_t size)
{
    auto *target = static_cast<PngTarget *>(png_get_io_ptr(png));
    bool written = false;
    try {
        written = target->file->write(reinterpret_cast<const char *>(data), qint64(size));
    } catch (...) {
        // No exception may cross libpng's frames; it fails as a write.
    }
    if (!written) {
        target->writeFailed = true;
        png_error(png, "write failed");
    }
}

// Every write already reached the system.
void onFlush(png_structp) {}

// Frees libpng's structures however the encoding ends.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// The functions below are the only ones that call libpng, each false when it
// fails. Only libpng's calls and the callbacks below them jump back to their
// setjmp, and no object with a destructor lives in them, so the jump skips
// none.

// The signature, the header and the resolution.
bool writeHeader(png_structp png, png_infop info, int width, int height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, PicturePixelsPerMetre, PicturePixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    return true;
}

// The picture's size from the header of the file open as stream.
bool readHeader(png_structp png, png_infop info, FILE *stream, png_uint_32 &width, png_uint_32 &height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, stream);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

// One chunk made of the bytes of head, body and tail, one after the other.
struct ChunkParts {
    const png_byte *head;
    size_t headSize;
    const png_byte *body;
    size_t bodySize;
    const png_byte *tail;
    size_t tailSize;
};

bool writeChunk(png_structp png, png_const_bytep name, const ChunkParts &parts)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_chunk_start(png, name, png_uint_32(parts.headSize + parts.bodySize + parts.tailSize));
    png_write_chunk_data(png, parts.head, parts.headSize);
    png_write_chunk_data(png, parts.body, parts.bodySize);
    png_write_chunk_data(png, parts.tail, parts.tailSize);
    png_write_chunk_end(png);
    return true;
}

[[noreturn]] void throwEncodingError(const char *why)
{
    throw Exception(QCoreApplication::translate("Exception", "Cannot encode the picture as PNG: %1")
                        .arg(QString::fromUtf8(why)));
}

const png_byte IdatName[5] = {'I', 'D', 'A', 'T', 0};
const png_byte IendName[5] = {'I', 'E', 'N', 'D', 0};

// The image data as one zlib stream cut into bands: each band is filtered
// and deflated on a worker thread while the next rows are painted, ends on
// a byte boundary (all but the last with an empty stored block), and goes
// into the file as an IDAT chunk of its own, in order. The stream's check
// value is put together from the bands' own.
class BandedEncoder {
public:
    BandedEncoder(png_structp png, int width, int height)
        : m_png(png),
          m_width(width),
          m_height(height),
          m_bandRows(int(std::clamp<qint64>(BandBytes / PngBand::FilteredRowSize(width), 1, height))),
          m_bands(size_t(std::min(workerCount(), (height + m_bandRows - 1) / m_bandRows)) + 1)
    {
        for (size_t i = 0; i < m_plainTurn; ++i)
            m_bands[i].allocate(width, m_bandRows);
    }

    // Paints and encodes every row; false when libpng fails to write.
    bool encode(const RowSource &rows)
    {
        size_t next = 0;
        const PngBand *above = nullptr;
        for (int first = 0; first < m_height; first += m_bandRows) {
            if (m_inTurn < m_bands.size() && m_turn.load(std::memory_order_acquire) == Turn::Every)
                m_inTurn = m_bands.size();
            PngBand &band = m_bands[next];
            if (!finish(band))
                return false;
            const int count = std::min(m_bandRows, m_height - first);
            band.start(first, count, first + count == m_height);
            if (above)
                band.copyRowAbove(*above);
            else
                band.clearRowAbove();
            for (int y = 0; y < count; ++y)
                rows(first + y, band.row(y));
            m_pending[next] = encodeAside(band);
            above = &band;
            next = (next + 1) % m_inTurn;
        }
        // The oldest band still under way is the one the next would reuse.
        for (size_t i = 0; i < m_inTurn; ++i)
            if (!finish(m_bands[(next + i) % m_inTurn]))
                return false;
        return true;
    }

private:
    // Readies the bands that join the turn, on the worker that found it
    // must widen, while the painting goes on. They join at the turn's end,
    // where the next band is still the oldest one under way.
    void widenTurn()
    {
        Turn plain = Turn::Plain;
        if (!m_turn.compare_exchange_strong(plain, Turn::Widening))
            return;
        for (size_t i = m_plainTurn; i < m_bands.size(); ++i)
            m_bands[i].allocate(m_width, m_bandRows);
        m_turn.store(Turn::Every, std::memory_order_release);
    }

    static int workerCount() { return std::clamp(QThread::idealThreadCount(), 1, MaxWorkers); }

    std::future<bool> encodeAside(PngBand &band)
    {
        auto task = std::make_shared<std::packaged_task<bool()>>([this, &band] {
            band.filter();
            if (!band.almostAllZeros())
                widenTurn();
            return band.deflateRows();
        });
        std::future<bool> done = task->get_future();
        m_workers.run([task] { (*task)(); });
        return done;
    }

    // Waits for the band's encoding, if it has one under way, and writes it.
    bool finish(PngBand &band)
    {
        std::future<bool> &pending = m_pending[&band - m_bands.data()];
        if (!pending.valid())
            return true;
        if (!pending.get())
            throwEncodingError(band.failure());
        const bool first = band.firstRow() == 0;
        const bool last = band.isLast();
        m_check = first ? band.check() : adler32_combine(m_check, band.check(), band.filteredSize());
        png_byte checkBytes[4];
        qToBigEndian(quint32(m_check), checkBytes);
        const ChunkParts parts{ZlibHeader, first ? sizeof ZlibHeader : 0, band.deflated(), band.deflatedSize(),
                               checkBytes, last ? sizeof checkBytes : 0};
        if (!writeChunk(m_png, IdatName, parts))
            return false;
        return !last || writeChunk(m_png, IendName, ChunkParts{});
    }

    png_structp m_png;
    int m_width;
    int m_height;
    int m_bandRows;
    std::vector<PngBand> m_bands;
    // The bands that take turns, the first ones: those of a plain gradient
    // until every band does.
    const size_t m_plainTurn = std::min(m_bands.size(), PlainGradientBands);
    size_t m_inTurn = m_plainTurn;
    uLong m_check = 0;
    std::vector<std::future<bool>> m_pending{m_bands.size()};
    // Whether every band takes turns: once a band filters to more than
    // zeros, and its worker readied the others.
    enum class Turn { Plain, Widening, Every };
    std::atomic<Turn> m_turn = Turn::Plain;
    // Declared last, so that they are gone, every encoding finished, before
    // the bands they use.
    TaskThreads m_workers{int(m_bands.size()) - 1};
};

} // namespace

void SavePngFile(const QString &fileName, int width, int height, const RowSource &rows)
{
    AtomicFile file(fileName);
    if (!file.open())
        throw EFCreateError(fileName, file.openError());

    PngTarget target{&file, false, {}};
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, onError, onWarning);
    if (writer.png)
        writer.info = png_create_info_struct(writer.png);
    if (!writer.info)
        throw std::bad_alloc();
    png_set_write_fn(writer.png, &target, onWrite, onFlush);
    if (!writeHeader(writer.png, writer.info, width, height) || !BandedEncoder(writer.png, width, height).encode(rows)) {
        if (target.writeFailed)
            throw EWriteError();
        throwEncodingError(target.error);
    }
    if (!file.commit())
        throw EWriteError();
}

std::optional<QSize> PngPictureSize(const QString &fileName)
{
    const std::unique_ptr<FILE, decltype(&std::fclose)> stream(
        std::fopen(QFile::encodeName(fileName).constData(), "rbe"), &std::fclose);
    if (!stream)
        return std::nullopt;
    PngTarget target{nullptr, false, {}};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &target, onError, onWarning);
    if (reader.png)
        reader.info = png_create_info_struct(reader.png);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // libpng refuses sizes above a million pixels, so both fit an int.
    if (!reader.info || !readHeader(reader.png, reader.info, stream.get(), width, height))
        return std::nullopt;
    return QSize(int(width), int(height));
}
