#pragma once

#include <libheif/heif.h>

#include <QString>

namespace quorbi::image {

// The libheif functions the decoder calls, from the library opened on first use. HEIF pictures
// come in only when the user imports one as an icon, and libheif brings its codecs (x265, aom,
// dav1d, de265) with it: linked to the program, all of them would be loaded at every start.
struct LibHeif {
    decltype(&heif_init) init = nullptr;
    decltype(&heif_deinit) deinit = nullptr;
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_set_maximum_image_size_limit) contextSetMaximumImageSizeLimit = nullptr;
    decltype(&heif_context_read_from_memory_without_copy) contextReadFromMemoryWithoutCopy = nullptr;
    decltype(&heif_context_get_primary_image_handle) contextGetPrimaryImageHandle = nullptr;
    decltype(&heif_image_handle_get_width) imageHandleGetWidth = nullptr;
    decltype(&heif_image_handle_get_height) imageHandleGetHeight = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) imageHandleHasAlphaChannel = nullptr;
    decltype(&heif_image_handle_is_premultiplied_alpha) imageHandleIsPremultipliedAlpha = nullptr;
    decltype(&heif_image_handle_release) imageHandleRelease = nullptr;
    decltype(&heif_decoding_options_alloc) decodingOptionsAlloc = nullptr;
    decltype(&heif_decoding_options_free) decodingOptionsFree = nullptr;
    decltype(&heif_decode_image) decodeImage = nullptr;
    decltype(&heif_image_get_primary_width) imageGetPrimaryWidth = nullptr;
    decltype(&heif_image_get_primary_height) imageGetPrimaryHeight = nullptr;
    decltype(&heif_image_get_plane_readonly) imageGetPlaneReadonly = nullptr;
    decltype(&heif_image_get_bits_per_pixel) imageGetBitsPerPixel = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;

    // The functions, loaded by the first call from any thread; null when the library or one of
    // them cannot be found. The library stays loaded for the rest of the run.
    static const LibHeif* functions();
    // Why functions() is null; empty when it is not.
    static QString loadError();
};

} // namespace quorbi::image
