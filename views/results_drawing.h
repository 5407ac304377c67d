#pragma once
// Reactions, member force diagrams and the deflected shape of a model view (pGP's view).

#include "platform/types.h"

void draw_reactions(HDC dc);
// which: -1 every member, else one member index (0-based).
void draw_force_diagrams(HDC dc, int which);
void draw_deflected_shape(HDC dc, int which);
