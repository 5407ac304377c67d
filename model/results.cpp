/*
 * Holds the analysis result tables; free_results deletes all four and nulls the pointers, so a
 * repeated call deletes nothing twice.
 */
#include "model/results.h"

deflect_rec* deflect_results = nullptr;
react_rec* react_results = nullptr;
force_rec* force_results = nullptr;
disp_rec* disp_results = nullptr;
int react_count = 0;
double defl_scale = 40.0;

void free_results()
{
    delete[] deflect_results;
    delete[] react_results;
    delete[] force_results;
    delete[] disp_results;
    deflect_results = nullptr;
    react_results = nullptr;
    force_results = nullptr;
    disp_results = nullptr;
}
