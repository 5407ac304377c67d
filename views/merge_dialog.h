#pragma once
// MERGE_DLG "Model Merge": the three merge options, the merge of the model and its counts.

#include "platform/types.h"

// Modeless, owned by the View Edit Tools window and kept in edit_dialog_hwnd (cleared when it
// is destroyed). The merge works on the model and on pGP's selection.
INT_PTR merge_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The text of "Model Merge Results" for the counts of the last merge.
const char* merge_results_text();
