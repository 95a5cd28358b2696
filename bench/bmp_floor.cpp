// The floors corvel-render is measured against: write a width x height 24-bit
// BMP file as fast as a program can, by filling one reused 1 MiB buffer with
// memset and writing it out block by block. Its pixels are meaningless.
//
//   corvel-bmp-floor [--durable] WIDTH HEIGHT FILE
//
// Plain, the bytes go straight into FILE (created or truncated). With
// --durable it does what any safe replace must: the bytes go into a new file
// beside FILE, which is flushed to the disk (fdatasync) and then renamed over
// FILE.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

int failed(const std::string &what)
{
    std::perror(what.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool durable = argc == 5 && std::strcmp(argv[1], "--durable") == 0;
    if (argc != 4 && !durable) {
        std::fprintf(stderr, "usage: corvel-bmp-floor [--durable] WIDTH HEIGHT FILE\n");
        return 2;
    }
    char **args = argv + (durable ? 2 : 1);
    const std::uint64_t width = std::strtoull(args[0], nullptr, 10);
    const std::uint64_t height = std::strtoull(args[1], nullptr, 10);
    const std::string target = args[2];
    const std::string file = durable ? target + ".floor-new" : target;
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

    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !writeAll(fd, header, sizeof header))
        return failed(file);
    std::vector<unsigned char> block(1 << 20);
    for (std::uint64_t left = pixelBytes; left > 0;) {
        const std::size_t size = std::size_t(left < block.size() ? left : block.size());
        std::memset(block.data(), int(left & 0xFF), size);
        if (!writeAll(fd, block.data(), size))
            return failed(file);
        left -= size;
    }
    if (durable && ::fdatasync(fd) != 0)
        return failed(file);
    if (::close(fd) != 0)
        return failed(file);
    if (durable && std::rename(file.c_str(), target.c_str()) != 0)
        return failed(target);
    return 0;
}
