#pragma once
// The frame's status areas and the solved-state picture (static control 871).
// Shows STATICYES when results_yes is 1, else STATICNO.
void set_status_picture(int results_yes);
