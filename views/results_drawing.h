#pragma once
// Reactions, member force diagrams and the deflected shape of a model view (pGP's view).

#include "platform/types.h"
#include "views/loads.h"

#include <string>
#include <vector>

void draw_reactions(HDC dc);
// which: -1 every member, else one member index (0-based).
void draw_force_diagrams(HDC dc, int which);
void draw_deflected_shape(HDC dc, int which);

// What the last drawing of the reactions put on the surface (a moment: its centre and label
// anchor), and the extreme labels of the last diagram drawing.
const std::vector<load_arrow_mark>& reaction_arrows_drawn();
struct diagram_label_mark {
    int x, y;
    std::string text;
};
const std::vector<diagram_label_mark>& diagram_labels_drawn();
// Empties the records of member texts, load arrows, reactions and diagram labels: a full
// drawing of the view starts with this.
void forget_drawn_marks();
