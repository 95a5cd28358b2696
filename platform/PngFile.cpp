#include "platform/PngFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// What libpng's callbacks reach through its pointers. Plain data: the
// callbacks run inside libpng's frames, where nothing may allocate or throw.
struct PngTarget {
    AtomicFile *file;
    bool writeFailed;
    char error[200];
};

// libpng's error handler must not return; it leaves through the jump buffer
// that encode() set. The message is kept instead of printed.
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

// Encodes the picture; false when libpng fails. Only libpng's calls and the
// callbacks below them can jump back here, and no object with a destructor
// lives in this function, so the jump skips none. An exception from rows is
// thrown from here, outside libpng's frames.
bool encode(png_structp png, png_infop info, int width, int height, const RowSource &rows,
            Rgb32 *pixels, png_bytep rgb)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, PicturePixelsPerMetre, PicturePixelsPerMetre, PNG_RESOLUTION_METER);
    // Every pixel of a gradient repeats the one left of it or the one above
    // it, or steps from the last by as much as those two differ, so the
    // Paeth filter leaves rows of zeros, and run-length coding packs them as
    // tightly as zlib's slowest search, in half the time of libpng's defaults.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        rows(y, pixels);
        png_bytep out = rgb;
        for (int x = 0; x < width; ++x) {
            const Rgb32 p = pixels[x];
            *out++ = png_byte(p >> 16);
            *out++ = png_byte(p >> 8);
            *out++ = png_byte(p);
        }
        png_write_row(png, rgb);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

void SavePngFile(const QString &fileName, int width, int height, const RowSource &rows)
{
    std::vector<Rgb32> pixels(size_t(std::max(width, 0)));
    std::vector<png_byte> rgb(pixels.size() * 3);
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
    if (!encode(writer.png, writer.info, width, height, rows, pixels.data(), rgb.data())) {
        if (target.writeFailed)
            throw EWriteError();
        throw Exception(QCoreApplication::translate("Exception", "Cannot encode the picture as PNG: %1")
                            .arg(QString::fromUtf8(target.error)));
    }
    if (!file.commit())
        throw EWriteError();
}
