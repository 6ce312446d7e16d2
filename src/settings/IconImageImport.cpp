/*
 * Turns an image file into PNG icon data and describes the dialog for choosing one. An import
 * yields either the data or an error, never both.
 */
#include "settings/IconImageImport.h"

#include "services/IconCache.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace quorbi {

IconImageImport::Outcome IconImageImport::importImage(const QString& path)
{
    const QFileInfo info(path);
    // Missing paths and folders fail here, and the size is checked before decoding; a file of
    // exactly maxFileBytes still passes.
    if (!info.isFile() || info.size() > maxFileBytes)
        return {std::nullopt, loadFailed};
    QImageReader reader(path);
    // The format is judged by the bytes, so a JPEG named photo.png still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {std::nullopt, loadFailed};
    auto png = IconCache::resizedPNGData(image, iconSize, iconSize);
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
