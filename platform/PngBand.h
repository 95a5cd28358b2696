#pragma once

#include "platform/Color.h"

#include <zlib.h>

#include <memory>

// A band of a PNG picture's rows on its way from pixels to deflated bytes.
// The rows are painted into it on one thread, then filter() and
// deflateRows() encode them on another: a row equal to the one above takes
// the Up filter, which leaves only zeros; any other the Paeth filter, which
// leaves zeros wherever a pixel continues the steps of its neighbours. What
// the filters left is deflated by run-length coding when it is mostly zeros
// (gradients), and by Huffman coding alone when it is not (dithering, whose
// small residuals have no runs for a search to find).
//
// The band's part of the zlib stream is raw deflate ending on a byte
// boundary, the last band's with the final block. Its check value is
// Adler-32 over the band's filtered bytes alone, for the caller to combine.
class PngBand {
public:
    static qint64 FilteredRowSize(int width) { return 1 + 3 * qint64(width); }

    PngBand() = default;
    ~PngBand();
    PngBand(const PngBand &) = delete;
    PngBand &operator=(const PngBand &) = delete;

    // Makes room for up to maxRows rows of width pixels. Every allocation
    // happens here, so that encoding allocates nothing. Fails with
    // std::bad_alloc.
    void allocate(int width, int maxRows);

    // Starts the band's next use: rows from firstRow on, last when they end
    // the picture.
    void start(int firstRow, int rows, bool last);
    // The row above the band: the one above the picture, all zeros...
    void clearRowAbove();
    // ...or the last row of the band above.
    void copyRowAbove(const PngBand &above);
    // Where the band's row y (0 for its first) is painted.
    Rgb32 *row(int y) { return m_pixels.get() + (1 + size_t(y)) * size_t(m_width); }

    // Filters the rows, then deflateRows() deflates what that left; false
    // when zlib fails, with its message in failure().
    void filter();
    bool deflateRows();
    // Whether at most one of every 64 bytes that filter() left was not zero.
    bool almostAllZeros() const { return m_almostAllZeros; }
    const char *failure() const { return m_used->msg ? m_used->msg : "zlib failed"; }

    int firstRow() const { return m_firstRow; }
    bool isLast() const { return m_last; }
    const unsigned char *deflated() const { return m_deflated.get(); }
    size_t deflatedSize() const { return size_t(m_used->total_out); }
    uLong check() const { return m_check; }
    z_off_t filteredSize() const { return z_off_t(m_rows) * z_off_t(FilteredRowSize(m_width)); }

private:
    const Rgb32 *pixelRow(int y) const { return m_pixels.get() + (1 + size_t(y)) * size_t(m_width); }
    // Filters row y of the band into out, from the row above it in
    // m_rgbAbove, leaves the row's own bytes there, and adds the filtered
    // row to m_check. Returns how many of its bytes are zeros.
    qint64 filterRow(int y, unsigned char *out);

    int m_width = 0;
    int m_firstRow = 0;
    int m_rows = 0;
    bool m_last = false;
    bool m_almostAllZeros = false;
    // Left uninitialised: a page the band never uses is never touched.
    // The row above the band, then the band's rows.
    std::unique_ptr<Rgb32[]> m_pixels;
    std::unique_ptr<unsigned char[]> m_rgbAbove;
    std::unique_ptr<unsigned char[]> m_rgbRow;
    std::unique_ptr<unsigned char[]> m_filtered;
    std::unique_ptr<unsigned char[]> m_deflated;
    size_t m_deflatedCapacity = 0;
    uLong m_check = 0;
    // The check value of a row of zeros, which the Up filter makes of a
    // repeated row.
    uLong m_zeroRowCheck = 0;
    // A stream for each coding, for each needs memory of its own size:
    // run-length coding is fastest with a small hash table, which it never
    // reads but zlib keeps up to date, and Huffman coding packs best with
    // long blocks.
    z_stream m_runLength{};
    z_stream m_huffman{};
    int m_openStreams = 0;
    z_stream *m_used = &m_runLength;
};
