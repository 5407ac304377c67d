/*
 * Fills and runs the About dialog. build_about_author restores the author line from a masked table
 * into about_author, and must run before the dialog opens. On opening, the dialog is centred over
 * the frame, its picture squared at the top, a sound played, and the title, version and author
 * lines written. OK and Cancel both close it.
 */
#include "shell/about.h"

#include "platform/win.h"

#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/startup.h"

#include <cstdio>

char about_author[15];

// Kept scrambled so that the line is not a plain string in the program file.
static const unsigned char author_table[14] = {
    'V' ^ 0x5a, 'E' ^ 0x5a, 'L' ^ 0x5a, 'M' ^ 0x5a, ' ' ^ 0x5a, 'T' ^ 0x5a, 'e' ^ 0x5a,
    'a' ^ 0x5a, 'c' ^ 0x5a, 'h' ^ 0x5a, 'i' ^ 0x5a, 'n' ^ 0x5a, 'g' ^ 0x5a, ' ' ^ 0x5a};

// Each of the 14 bytes is XORed with the same mask to restore its character, and the terminator
// goes into the fifteenth slot.
void build_about_author()
{
    for (int i = 0; i < 14; ++i)
        about_author[i] = static_cast<char>(author_table[i] ^ 0x5a);
    about_author[14] = '\0';
}

namespace {

void about_dialog_init(HWND dialog)
{
    centre_dialog_over_frame(dialog, 100);
    // The picture is square, as wide as its control, centred at the top.
    HWND picture = GetDlgItem(dialog, 14014);
    RECT box{}, client{};
    GetWindowRect(picture, &box);
    GetClientRect(dialog, &client);
    // The picture's height is set to its width, making it square. It is centred horizontally and
    // placed 5 pixels from the top.
    const int side = box.right - box.left;
    MoveWindow(picture, (client.right - side) / 2, 5, side, side, TRUE);
    SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap_velmpic));
    // SND_ASYNC lets the dialog appear without waiting for the sound.
    PlaySound("NOTIFYWAV", app_instance, SND_RESOURCE | SND_ASYNC);
    char line[200];
    std::snprintf(line, sizeof line, "%s Version %s", app_title, display_version);
    SetDlgItemText(dialog, 14010, line);
    std::snprintf(line, sizeof line, "Primary Author: %s", about_author);
    SetDlgItemText(dialog, 420, line);
    SetFocus(GetDlgItem(dialog, IDOK));
}

} // namespace

INT_PTR about_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        about_dialog_init(dialog);
        // Returns FALSE because the focus was set to OK during initialisation.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The dialog always ends with 0, whichever button closed it.
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        // Colour messages get the grey dialog colours; every other message is left to the default
        // handling.
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, 0x800000);
        return FALSE;
    }
}
