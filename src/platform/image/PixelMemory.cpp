#include "platform/image/PixelMemory.h"

#include <QImage>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

namespace quorbi::image {

namespace {

// The size of a huge page on x86-64 and arm64 with 4 KiB pages; elsewhere the advice is only
// taken where it fits.
constexpr std::size_t hugePage = 2 * 1024 * 1024;
// Far beyond any screen; a larger picture is made the ordinary way.
constexpr qsizetype maxBytes = qsizetype(1) << 30;

struct Mapping {
    void* address = nullptr;
    std::size_t length = 0;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
}

// An anonymous mapping of `length` bytes starting on a huge page boundary, so the kernel can
// back it with huge pages from its first byte.
void* mapAligned(std::size_t length)
{
    const std::size_t padded = length + hugePage;
    void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = start + padded;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    return reinterpret_cast<void*>(aligned);
}

} // namespace

void PixelMemory::mapForWriting(const QImage& image)
{
    if (image.isNull() || image.sizeInBytes() <= 0)
        return;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    // Only whole pages inside the pixels: the pages at either end may hold someone else's memory,
    // which is mapped in by its own first touch.
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto start = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t end = start + static_cast<std::uintptr_t>(image.sizeInBytes());
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last <= first)
        return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

QImage PixelMemory::allocate(QSize size, QImage::Format format)
{
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return {};
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    if (bytesPerLine > std::numeric_limits<int>::max() || bytesPerLine > maxBytes / size.height())
        return {};
    const auto length = static_cast<std::size_t>(bytesPerLine * size.height());
    void* address = mapAligned(length);
    if (!address)
        return {};
    // Where huge pages are not given for the asking, the advice is ignored and the pages are
    // mapped in one call all the same.
    madvise(address, length, MADV_HUGEPAGE);
    madvise(address, length, MADV_POPULATE_WRITE);
    auto* mapping = new Mapping{address, length};
    QImage image(static_cast<uchar*>(address), size.width(), size.height(), bytesPerLine, format, unmap, mapping);
    if (image.isNull()) {
        unmap(mapping);
        return {};
    }
    return image;
}

} // namespace quorbi::image
