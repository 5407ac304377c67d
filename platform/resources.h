#pragma once
// Bitmaps, icons and cursors from the program's resources, and the system cursors.
//
// A resource named NAME (or numbered N) is the Qt resource ":/bitmaps/NAME.png",
// ":/icons/NAME.png" or ":/cursors/NAME.png" (".bmp" is taken too). A cursor's hot spot is
// read from the image's text keys "hotspot_x" and "hotspot_y", else its centre.

#include "platform/clipboard.h"
#include "platform/types.h"

class QImage;

// The system cursors and icons, loaded with a null module.
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(30001);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(30002);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(30003);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(30004);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(30005);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(30006);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(30007);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(30008);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(30009);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCE(30010);
inline const LPCSTR IDC_NO = MAKEINTRESOURCE(30011);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCE(30012);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCE(30013);
inline const LPCSTR IDC_HELP = MAKEINTRESOURCE(30014);

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(30101);
inline const LPCSTR IDI_ERROR = MAKEINTRESOURCE(30102);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(30103);
inline const LPCSTR IDI_WARNING = MAKEINTRESOURCE(30104);
inline const LPCSTR IDI_INFORMATION = MAKEINTRESOURCE(30105);
inline const LPCSTR IDI_HAND = IDI_ERROR;
inline const LPCSTR IDI_EXCLAMATION = IDI_WARNING;
inline const LPCSTR IDI_ASTERISK = IDI_INFORMATION;

// Null when the program has no such resource. Bitmaps are deleted with DeleteObject; icons
// and cursors are shared and live as long as the program.
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);
HICON LoadIcon(HINSTANCE module, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE module, LPCSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// Sets the mouse cursor; the wait cursor shows over every window of the program until
// another cursor is set. Answers the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The resource name (or "#N") a cursor was loaded by, for tests.
const char* cursor_name(HCURSOR cursor);

// Raw bitmap resources: a loaded RT_BITMAP resource is a packed DIB (BITMAPINFOHEADER,
// colour table, rows bottom-up); an image with a colour table gives an 8-bit DIB, any
// other a 24-bit one.
struct ResourceObject;
using HRSRC = ResourceObject*;
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
void* LockResource(HGLOBAL data);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);
// The packed DIB of an image, as LoadResource gives it (the caller frees it with
// GlobalFree); null when there is no image.
HGLOBAL pack_dib(const QImage& image);
