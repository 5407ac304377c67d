#include "shell/about.h"

char about_author[15];

// Kept scrambled so that the line is not a plain string in the program file.
static const unsigned char author_table[14] = {
    'V' ^ 0x5a, 'E' ^ 0x5a, 'L' ^ 0x5a, 'M' ^ 0x5a, ' ' ^ 0x5a, 'T' ^ 0x5a, 'e' ^ 0x5a,
    'a' ^ 0x5a, 'c' ^ 0x5a, 'h' ^ 0x5a, 'i' ^ 0x5a, 'n' ^ 0x5a, 'g' ^ 0x5a, ' ' ^ 0x5a};

void build_about_author()
{
    for (int i = 0; i < 14; ++i)
        about_author[i] = static_cast<char>(author_table[i] ^ 0x5a);
    about_author[14] = '\0';
}

// The About box has no template yet, so DialogBoxParam never runs this.
INT_PTR about_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
