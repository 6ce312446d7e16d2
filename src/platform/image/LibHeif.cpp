/*
 * Opens libheif at run time and fills a table of function pointers from it, all or nothing. The
 * outcome, table or error text, is kept in one static object that both public functions read, so a
 * failed load is not tried again during the run.
 */
#include "platform/image/LibHeif.h"

#include <dlfcn.h>

#include <type_traits>

namespace quorbi::image {

namespace {

// The major version the headers were written for.
constexpr const char* libraryName = "libheif.so.1";

struct Loaded {
    LibHeif functions;
    QString error;
    bool complete = false;
};

Loaded load()
{
    Loaded loaded;
    // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols from being used to resolve those of libraries loaded later.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror() describes the latest failure, so it is read before any other dl call.
        loaded.error = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    bool found = true;
    const auto resolve = [&](auto& function, const char* name) {
        // The cast takes its type from the member, but nothing checks that the name belongs to it:
        // a wrong pair would compile and call the wrong function.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        // Only the first missing name is kept; later lookups still run but leave the error as it
        // is.
        if (!function && found) {
            found = false;
            loaded.error = QStringLiteral("%1 has no %2").arg(QLatin1String(libraryName), QLatin1String(name));
        }
    };
    LibHeif& heif = loaded.functions;
    resolve(heif.init, "heif_init");
    resolve(heif.deinit, "heif_deinit");
    resolve(heif.contextAlloc, "heif_context_alloc");
    resolve(heif.contextFree, "heif_context_free");
    resolve(heif.contextSetMaximumImageSizeLimit, "heif_context_set_maximum_image_size_limit");
    resolve(heif.contextReadFromMemoryWithoutCopy, "heif_context_read_from_memory_without_copy");
    resolve(heif.contextGetPrimaryImageHandle, "heif_context_get_primary_image_handle");
    resolve(heif.imageHandleGetWidth, "heif_image_handle_get_width");
    resolve(heif.imageHandleGetHeight, "heif_image_handle_get_height");
    resolve(heif.imageHandleHasAlphaChannel, "heif_image_handle_has_alpha_channel");
    resolve(heif.imageHandleIsPremultipliedAlpha, "heif_image_handle_is_premultiplied_alpha");
    resolve(heif.imageHandleRelease, "heif_image_handle_release");
    resolve(heif.decodingOptionsAlloc, "heif_decoding_options_alloc");
    resolve(heif.decodingOptionsFree, "heif_decoding_options_free");
    resolve(heif.decodeImage, "heif_decode_image");
    resolve(heif.imageGetPrimaryWidth, "heif_image_get_primary_width");
    resolve(heif.imageGetPrimaryHeight, "heif_image_get_primary_height");
    resolve(heif.imageGetPlaneReadonly, "heif_image_get_plane_readonly");
    resolve(heif.imageGetBitsPerPixel, "heif_image_get_bits_per_pixel");
    resolve(heif.imageRelease, "heif_image_release");
    loaded.complete = found;
    return loaded;
}

const Loaded& loaded()
{
    // Made once, by whichever thread comes first; the others wait for it.
    static const Loaded library = load();
    return library;
}

} // namespace

const LibHeif* LibHeif::functions()
{
    // Points into the static, so callers may keep the pointer and do not own it. A partly filled
    // table is never given out.
    return loaded().complete ? &loaded().functions : nullptr;
}

QString LibHeif::loadError()
{
    return loaded().error;
}

} // namespace quorbi::image
