/*
 * Decodes in stages, cheapest checks first: byte count and brand are tested before libheif is even
 * loaded, and the declared size before any pixels are decoded. The decoded picture is then
 * measured again and copied row by row into a QImage that owns its pixels. Each libheif object is
 * held by a guard declared after the ones it depends on, so every early return releases them in
 * reverse order. Errors from the library and from the checks here end in the same Error value.
 */
#include "platform/image/HeifImageDecoder.h"

#include "platform/image/LibHeif.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace quorbi::image {

namespace {

// Brands of HEIF images and image sequences; 'mif1' and 'msf1' are the generic ones that files
// with a vendor's major brand list as compatible.
constexpr std::array<const char*, 10> heifBrands{"heic", "heix", "heim", "heis", "hevc",
                                                 "hevx", "hevm", "hevs", "mif1", "msf1"};

// Compares exactly four bytes and needs no terminator, so the caller must make sure that four
// bytes can be read.
bool isHeifBrand(const char* brand)
{
    return std::any_of(heifBrands.begin(), heifBrands.end(),
                       [brand](const char* known) { return std::memcmp(brand, known, 4) == 0; });
}

// The library counts its users; the last one out releases its decoders.
class LibraryUse {
public:
    explicit LibraryUse(const LibHeif& heif)
        : m_heif(heif)
        , m_error(heif.init(nullptr))
    {
    }
    ~LibraryUse()
    {
        // Only a successful init is paired with a deinit, which keeps the library's count of users
        // even.
        if (ok())
            m_heif.deinit();
    }
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;

    bool ok() const { return m_error.code == heif_error_Ok; }
    const heif_error& error() const { return m_error; }

private:
    const LibHeif& m_heif;
    heif_error m_error;
};

// Only made once the library is loaded.
struct ContextFree {
    // functions() is used without a null check here: a context exists only after decode() has
    // found the library complete. The same holds for the other deleters.
    void operator()(heif_context* context) const { LibHeif::functions()->contextFree(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { LibHeif::functions()->imageHandleRelease(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { LibHeif::functions()->imageRelease(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { LibHeif::functions()->decodingOptionsFree(options); }
};

using Failure = HeifImageDecoder::Failure;
using Error = HeifImageDecoder::Error;

Error libraryError(const heif_error& error)
{
    // A limit enforced inside the library is reported like one enforced here, so callers see
    // tooLarge either way. The message is copied into the QString and does not depend on the
    // library's memory.
    const Failure failure =
        error.subcode == heif_suberror_Security_limit_exceeded ? Failure::tooLarge : Failure::undecodable;
    return {failure, QString::fromUtf8(error.message)};
}

bool withinLimits(int width, int height, const HeifImageDecoder::Limits& limits)
{
    // Sides alone are not enough: 16384 x 16384 passes both default side checks but has 268435456
    // pixels, eight times the default maxPixels. The product is widened first so that it cannot
    // overflow an int. Only upper bounds are tested; zero and negative sizes must be refused by
    // the caller.
    return width <= limits.maxSide && height <= limits.maxSide && qint64(width) * height <= limits.maxPixels;
}

Error tooLargePicture(int width, int height)
{
    return {Failure::tooLarge, QStringLiteral("The picture is too large (%1 x %2)").arg(width).arg(height)};
}

} // namespace

bool HeifImageDecoder::isHeif(const QByteArray& bytes)
{
    // box size, 'ftyp', major brand, minor version, then compatible brands to the end of the box
    constexpr qsizetype headerSize = 16;
    if (bytes.size() < headerSize || std::memcmp(bytes.constData() + 4, "ftyp", 4) != 0)
        return false;
    // The size counts the whole box, header included, so a value below 16 cannot hold the fields
    // read here. This also refuses 0 and 1, which the container format uses for "to the end of the
    // file" and "64-bit size follows".
    const quint32 boxSize = qFromBigEndian<quint32>(bytes.constData());
    if (boxSize < headerSize)
        return false;
    if (isHeifBrand(bytes.constData() + 8))
        return true;
    // A box may claim more than the data holds, so the search ends at whichever comes first. With
    // a box size of 24 the brands at 16 and 20 are tested; with 22 only the one at 16, since 20 +
    // 4 is past the end.
    const qsizetype end = std::min<qsizetype>(qsizetype(boxSize), bytes.size());
    for (qsizetype at = headerSize; at + 4 <= end; at += 4) {
        if (isHeifBrand(bytes.constData() + at))
            return true;
    }
    return false;
}

base::Result<QImage, HeifImageDecoder::Error> HeifImageDecoder::decode(const QByteArray& bytes, const Limits& limits)
{
    if (bytes.size() > limits.maxBytes)
        return Error{Failure::tooLarge, QStringLiteral("The file is larger than %1 bytes").arg(limits.maxBytes)};
    if (!isHeif(bytes))
        return Error{Failure::notHeif, QStringLiteral("The file is no HEIF picture")};

    const LibHeif* heif = LibHeif::functions();
    if (!heif)
        return Error{Failure::undecodable,
                     QStringLiteral("HEIF pictures cannot be read here: %1").arg(LibHeif::loadError())};
    // Declared before every libheif object below, so it is destroyed last and the library stays
    // initialised while they are released.
    const LibraryUse library(*heif);
    if (!library.ok())
        return libraryError(library.error());
    const std::unique_ptr<heif_context, ContextFree> context(heif->contextAlloc());
    if (!context)
        return Error{Failure::undecodable, QStringLiteral("The decoder could not be set up")};
    // Has to come before the read: the library parses the file before the sizes can be checked
    // here.
    heif->contextSetMaximumImageSizeLimit(context.get(), limits.maxSide);
    // The bytes outlive the context, so the library need not copy them.
    heif_error error =
        heif->contextReadFromMemoryWithoutCopy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr);
    if (error.code != heif_error_Ok)
        return libraryError(error);

    heif_image_handle* primary = nullptr;
    error = heif->contextGetPrimaryImageHandle(context.get(), &primary);
    // Takes ownership before the error is looked at, so a handle is released on the error path
    // too; a null one never reaches the deleter.
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    if (error.code != heif_error_Ok)
        return libraryError(error);
    const int declaredWidth = heif->imageHandleGetWidth(handle.get());
    const int declaredHeight = heif->imageHandleGetHeight(handle.get());
    if (declaredWidth <= 0 || declaredHeight <= 0)
        return Error{Failure::undecodable, QStringLiteral("The picture has no size")};
    // Refused on the declared size, before the decoder spends memory on the pixels.
    if (!withinLimits(declaredWidth, declaredHeight, limits))
        return tooLargePicture(declaredWidth, declaredHeight);

    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif->decodingOptionsAlloc());
    if (!options)
        return Error{Failure::undecodable, QStringLiteral("The decoder could not be set up")};
    // Pictures with more than 8 bits a channel are reduced, as the plane check and the QImage
    // formats below take one byte a channel.
    options->convert_hdr_to_8bit = 1;
    // Alpha decides the chroma asked for, the bytes per pixel and the QImage format; the three
    // must stay in step.
    const bool hasAlpha = heif->imageHandleHasAlphaChannel(handle.get()) != 0;
    const bool premultiplied = hasAlpha && heif->imageHandleIsPremultipliedAlpha(handle.get()) != 0;
    heif_image* decoded = nullptr;
    error = heif->decodeImage(handle.get(), &decoded, heif_colorspace_RGB,
                              hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    const std::unique_ptr<heif_image, ImageRelease> picture(decoded);
    if (error.code != heif_error_Ok)
        return libraryError(error);

    const int width = heif->imageGetPrimaryWidth(picture.get());
    const int height = heif->imageGetPrimaryHeight(picture.get());
    const int bytesPerPixel = hasAlpha ? 4 : 3;
    int stride = 0;
    const uint8_t* plane = heif->imageGetPlaneReadonly(picture.get(), heif_channel_interleaved, &stride);
    // The copy below relies on all of this: 24 or 32 bits a pixel, and rows at least as long as
    // their pixels. A width of 101 without alpha needs a stride of 303 or more.
    if (!plane || width <= 0 || height <= 0
        || heif->imageGetBitsPerPixel(picture.get(), heif_channel_interleaved) != bytesPerPixel * 8
        || stride < width * bytesPerPixel)
        return Error{Failure::undecodable, QStringLiteral("The decoder gave no 8-bit picture")};
    if (!withinLimits(width, height, limits))
        return tooLargePicture(width, height);

    const QImage::Format format = !hasAlpha ? QImage::Format_RGB888
        : premultiplied                     ? QImage::Format_RGBA8888_Premultiplied
                                            : QImage::Format_RGBA8888;
    QImage image(width, height, format);
    // A QImage is null when its memory cannot be had, which is reported as too large.
    if (image.isNull())
        return tooLargePicture(width, height);
    // Row by row, because the two strides can differ: 101 RGB pixels take 303 bytes, QImage pads
    // the line to 304, and the library may pad by another amount. The offset is computed in
    // qsizetype so that tall pictures do not overflow an int.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), plane + qsizetype(y) * stride, size_t(width) * size_t(bytesPerPixel));
    return image;
}

} // namespace quorbi::image
