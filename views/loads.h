#pragma once
// Loads of a model view (works on pGP's view).

#include "platform/types.h"

// which: -1 every item, else the one joint (joint loads) or member (member loads), 0-based.
void draw_loads(HDC dc, int which);
