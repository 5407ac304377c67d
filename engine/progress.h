#pragma once
// How the analysis shows its progress and learns of a Cancel. The solve dialog implements the
// interface and sets the sink while the analysis runs; the engine itself knows no window.

struct solve_progress {
    virtual ~solve_progress() = default;
    virtual void set_text(const char* text) = 0;     // the dialog's step text
    virtual void set_range(int low, int high) = 0;   // the progress bar's range
    virtual void set_pos(int pos) = 0;               // the progress bar's position
    virtual bool cancel_requested() = 0;             // polled in the long loops of the analysis
};

extern solve_progress* solve_progress_sink; // nullptr: no progress shown

// The dialog's headline (control 371): "Solution In Progress..." and the matrix size while
// the matrix is factorized. nullptr: not shown.
extern void (*solve_headline_sink)(const char* text);
