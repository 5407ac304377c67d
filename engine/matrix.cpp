/*
 * Defines the engine's shared analysis arrays and counters as globals, and releases those arrays,
 * setting each pointer back to null.
 */
#include "engine/matrix.h"

double* stiff_matrix = nullptr;
double* vector = nullptr;
int* nodedof = nullptr;
int* sumhts = nullptr;
int* pwave = nullptr;
int equation_count = 0;
int max_column_height = 0;
int profile_terms = 0;
int start_joint = 1;
int locks_logged = 0;
int load_decided_locks = 0;

void free_stiff_matrix()
{
    delete[] stiff_matrix;
    // Reset to null so a repeated call deletes nothing twice, because delete[] on a null pointer
    // does nothing.
    stiff_matrix = nullptr;
}

void free_engine_arrays()
{
    free_stiff_matrix();
    delete[] vector;
    delete[] nodedof;
    delete[] sumhts;
    delete[] pwave;
    vector = nullptr;
    nodedof = nullptr;
    sumhts = nullptr;
    pwave = nullptr;
}
