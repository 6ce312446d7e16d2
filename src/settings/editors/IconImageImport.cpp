/*
 * Turns a picture file into icon-sized PNG bytes, or into one of two error messages. The file is
 * measured, read into memory up to a limit, decoded by Qt or else by the HEIF decoder, then
 * resized and encoded. The dialog request is a separate step that only describes how to ask for a
 * path.
 */
#include "settings/editors/IconImageImport.h"

#include "platform/image/HeifImageDecoder.h"
#include "services/IconCache.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace quorbi {

namespace {

// Qt's readers first; Qt has no HEIF reader here, so HEIC pictures go to our own decoder.
QImage decodePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (buffer.open(QIODevice::ReadOnly)) {
        QImageReader reader(&buffer);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    if (!image::HeifImageDecoder::isHeif(bytes))
        return {};
    image::HeifImageDecoder::Limits limits;
    limits.maxBytes = IconImageImport::maxFileBytes;
    auto decoded = image::HeifImageDecoder::decode(bytes, limits);
    // A failed decode becomes a null image, so the caller has one test for both decoders.
    return decoded ? std::move(decoded).value() : QImage();
}

} // namespace

IconImageImport::Outcome IconImageImport::importImage(const QString& path)
{
    const QFileInfo info(path);
    // Folders and missing paths fail here too; a file of exactly the limit passes.
    if (!info.isFile() || info.size() > maxFileBytes)
        return {std::nullopt, loadFailed};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, loadFailed};
    // One byte past the limit tells a file that grew since it was measured.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    // An empty file and a failed read both give no bytes.
    if (bytes.isEmpty() || bytes.size() > maxFileBytes)
        return {std::nullopt, loadFailed};
    const QImage image = decodePicture(bytes);
    if (image.isNull())
        return {std::nullopt, loadFailed};
    auto png = IconCache::resizedPNGData(image, iconSize, iconSize);
    // The picture was decoded by now, so a failure here gets its own message.
    if (!png)
        return {std::nullopt, processFailed};
    return {std::move(png), std::nullopt};
}

FileDialogRequest IconImageImport::dialogRequest(const QString& title, QWidget* parent)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::openFile;
    request.title = title;
    request.acceptLabel = QStringLiteral("Choose");
    request.nameFilters = {QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff)")};
    request.canCreateFolders = false;
    request.parent = parent;
    return request;
}

} // namespace quorbi
