#pragma once
// Graphics objects on the clipboard: a bitmap (CF_BITMAP) or an enhanced metafile (CF_ENHMETAFILE)
// given to SetClipboardData belongs to the clipboard from then on and is deleted when replaced. The
// bitmap also goes to the desktop's clipboard as an image, the metafile as its bytes.
#include "platform/wintypes.h"

bool clipboard_gdi_format(UINT format);
HANDLE clipboard_gdi_set(UINT format, HANDLE object);
HANDLE clipboard_gdi_get(UINT format);
void clipboard_gdi_empty();
