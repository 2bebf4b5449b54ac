// Icons: an image with a transparency mask, made from an icon resource (RT_GROUP_ICON naming
// RT_ICON images of several sizes) and drawn into a device context.
//
// LoadIconA picks the image that best fits the standard icon size (32 x 32) and returns a
// shared icon that lasts as long as the program (DestroyIcon leaves it alone);
// LookupIconIdFromDirectoryEx and CreateIconFromResourceEx load an image of any other size as
// an icon of the caller's own, which DestroyIcon ends. DrawIconEx combines the AND mask and the
// colour image with the destination as icons always did: pixels where the mask is set keep the
// destination (inverted where the colour is not black), the others take the colour.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/LoadImage.h"
#include "platform/kernel/Types.h"

inline constexpr int StandardIconSize = 32;
inline constexpr int SmallIconSize = 16;

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;
inline constexpr DWORD IconResourceVersion = 0x00030000;

// The icon resource `name` of the program, at the standard size; null when there is none.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// Of the images an RT_GROUP_ICON directory lists, the RT_ICON number of the one that fits
// `width` x `height` best (0 for the standard size): the same size, else the nearest larger,
// else the nearest smaller, more colours winning ties. 0 when the directory is not valid.
int LookupIconIdFromDirectoryEx(const BYTE* directory, BOOL icon, int width, int height,
                                UINT flags);
// A new icon from one RT_ICON image (its bytes and size), owned by the caller.
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int width,
                               int height, UINT flags);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Draw at (x, y) with the size `width` x `height` (0 for the icon's own, or with DI_DEFAULTSIZE
// the standard size), stretched by nearest pixel when it differs. `step` and `flicker` are
// accepted and unused: every icon here has one frame and is drawn straight into `dc`.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                UINT flags);
