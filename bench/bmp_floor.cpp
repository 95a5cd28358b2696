// The floor corvel-render is measured against: writes a width x height 24-bit
// BMP file as fast as a program can, by filling one reused 1 MiB buffer with
// memset and writing it out block by block. Its pixels are meaningless.
//
//   corvel-bmp-floor WIDTH HEIGHT FILE

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void put32(unsigned char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

bool writeAll(int fd, const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: corvel-bmp-floor WIDTH HEIGHT FILE\n");
        return 2;
    }
    const std::uint64_t width = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t height = std::strtoull(argv[2], nullptr, 10);
    const std::uint64_t pixelBytes = (width * 3 + 3) / 4 * 4 * height;

    unsigned char header[54] = {'B', 'M'};
    put32(header + 2, std::uint32_t(54 + pixelBytes));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, std::uint32_t(width));
    put32(header + 22, std::uint32_t(height));
    header[26] = 1;
    header[28] = 24;
    put32(header + 34, std::uint32_t(pixelBytes));

    const int fd = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !writeAll(fd, header, sizeof header)) {
        std::perror(argv[3]);
        return 1;
    }
    std::vector<unsigned char> block(1 << 20);
    for (std::uint64_t left = pixelBytes; left > 0;) {
        const std::size_t size = std::size_t(left < block.size() ? left : block.size());
        std::memset(block.data(), int(left & 0xFF), size);
        if (!writeAll(fd, block.data(), size)) {
            std::perror(argv[3]);
            return 1;
        }
        left -= size;
    }
    return ::close(fd) == 0 ? 0 : 1;
}
