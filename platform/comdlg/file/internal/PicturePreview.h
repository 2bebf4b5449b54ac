// The file dialog's picture preview (window class "HlvryComdlgPreview", private to comdlg): the
// BMP file chosen in the list, scaled down to fit the box with its aspect kept (a smaller picture
// at its own size), centred; blank for anything that is not a BMP file that loads. The picture
// is loaded and scaled once, when the file is set (PVM_SETFILE), and painted from that copy.
//
// Loading goes through gdi's BMP reader (a non-blocking open, regular files only) with limits
// of its own, PreviewLimits: a preview never reads or decodes more than 64 MiB, nor a picture
// wider or taller than 16384 pixels. Start at ensurePreviewClass and previewScaled.
#pragma once

#include "platform/gdi/internal/BmpFile.h"
#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

#include <cstdint>
#include <vector>

namespace comdlg {

inline constexpr char PreviewClassName[] = "HlvryComdlgPreview";

// lParam const char*: the file to show (null or "": none); TRUE when it shows a picture.
inline constexpr UINT PVM_SETFILE = WM_USER + 0x70;
// lParam RECT*: where the picture is drawn, in client coordinates; 0 when none is.
inline constexpr UINT PVM_GETPICTURERECT = WM_USER + 0x71;

inline constexpr gdi::BmpLimits PreviewLimits{16384, std::uint64_t(64) << 20,
                                              std::uint64_t(64) << 20};

bool ensurePreviewClass();

// A picture scaled for the preview: top-down rows of 0x00RRGGBB pixels.
struct ScaledPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// `image` fitted inside `boxWidth` by `boxHeight`, aspect kept, never enlarged; each pixel the
// mean of up to 4 by 4 samples of the part of the picture it covers. Empty for an empty box.
ScaledPicture previewScaled(const gdi::DibImage& image, int boxWidth, int boxHeight);

} // namespace comdlg
