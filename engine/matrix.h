#pragma once
// The analysis state kept from one solve to the next: equation numbers, skyline profile, the
// stiffness matrix (after factorization its U'DU factor) and the load vector (after back
// substitution the displacements).
//
// Profile layout: the upper triangle by columns, each column from its first coupled row down
// to the diagonal. Column c (1-based) ends at 0-based position sumhts[c-1] - 1 (its diagonal);
// entry (i, c), i <= c, lies at sumhts[c-1] - 1 - (c - i).

constexpr double penalty_value = 1e20;

extern double* stiff_matrix; // profile_terms + 100
extern double* vector;       // equation_count + 100
extern int* nodedof;         // joint_count * 6 + 5; equation of joint j, slot s at j * 6 + s
extern int* sumhts;          // equation_count + 5
extern int* pwave;           // joint_count + 10, 1-based joints in numbering order
extern int equation_count;
extern int max_column_height;
extern int profile_terms;
extern int start_joint;   // 1-based joint where the ordering starts
extern int locks_logged;  // equations were locked and listed in the lock list
// The last diagonal check decided whether to list a locked rotation by its joint moment
// (lockinconsequential): a factor holding such a lock belongs to those loads alone.
extern int load_decided_locks;

// Releases the factorized stiffness matrix kept between solves.
void free_stiff_matrix();
// Releases every array of the analysis (shutdown).
void free_engine_arrays();

inline int diag_pos(int c) { return sumhts[c - 1] - 1; }
