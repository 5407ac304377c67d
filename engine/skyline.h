#pragma once
// The profile factorization's and the substitutions' loops (engine/skyline_kernels.inc), built
// twice: four rows at a time with AVX2 and FMA for the processors that have them, and with
// plain doubles doing the same operations in the same order, so that both give the same bits.
//
// The profile is addressed as in factor.cpp: entry (i, c) (1-based rows and columns) is
// k[base[c] + i], column c holds the rows top[c] to c, and pivot[m] is entry (m, m) of a
// finished column.

// A pivot whose square is below this lies within 1e-8 of zero: no stiffness is left there.
constexpr double zero_pivot_square = 1e-16;
// A pivot at most this fraction of its assembled diagonal may be a mechanism's rounding (which
// grows with the stiffness ratio) or a real stiffness beside much stiffer members: it is
// looked at again.
constexpr double suspect_pivot_ratio = 1e-4;
// A kept factor with a pivot below this cannot be substituted.
constexpr double smallest_pivot = 1e-8;

// The pivot test of the factorization: d(j) within 1e-8 of zero, or negative. A small positive
// pivot, however small against its diagonal, is only suspect (pivot_to_check).
inline bool unstable_pivot(double d) { return d * d < zero_pivot_square || d < 0; }

// A pivot the factorization hands to its caller: one that fails the test above, or one small
// enough against its diagonal to be looked at again (a negative one is either).
inline bool pivot_to_check(double d, double assembled)
{
    return d * d < zero_pivot_square || d <= suspect_pivot_ratio * assembled;
}

// The processor has AVX2 and FMA.
bool skyline_avx2_usable();

// The rows (or columns) that a substitution takes together, count of them: for the forward
// reduction the rows first to first + count - 1, their sums from row from; for the backward
// substitution the columns first down to first - count + 1, which update the rows from to
// first - count.
struct skyline_run {
    int first, from, count;
};

// How the substitutions walk the profile: base as above, and the runs in the order the
// substitutions take them (the forward reduction's from row 2 to the last, the backward
// substitution's from the last column to column 2).
struct skyline_plan {
    const int* base;
    const skyline_run* forward;
    int forward_runs;
    const skyline_run* backward;
    int backward_runs;
};

// Each build declares the same four loops.
#define VELM_SKYLINE_LOOPS                                                                      \
    /* The columns from j to n of the factorization, each as decompose_stiff runs it: the     \
       progress bar stepped at every third column, an empty column ending it with error_instability,\
       every entry above the diagonal reduced and divided by its row's pivot, the pivot       \
       reduced and tested. Returns 0 once every column is done, -1 when an error is pending,  \
       else the column j whose pivot pivot_to_check hands back, with the reduced pivot in     \
       pivot[j] and K(j, j) still assembled (the caller locks it or keeps it and goes on from \
       the next column). pivot holds three spare entries after n; *highest_top, the largest   \
       first row of the columns before j, is kept up to date. */                              \
    int factor_columns(double* k, const int* top, const int* base, double* pivot, int j,      \
                       int n, int* highest_top);                                              \
    /* Forward reduction of v (0-based) with U': v(i) -= the sum of u(m, i) v(m), i from 2    \
       to n, in the plan's runs. */                                                           \
    void forward_reduce(const double* k, const skyline_plan& plan, double* v);                \
    /* v[c - 1] /= the pivot of column c, k[pivot_at[c - 1]], for c from 1 to n. Returns the  \
       highest column whose pivot is below smallest_pivot, 0 for none. */                     \
    int divide_by_pivots(const double* k, const int* pivot_at, double* v, int n);             \
    /* Backward substitution of v (0-based, every entry already divided by its pivot) with    \
       U: for c from n down to 2, v(i) -= u(i, c) v(c) for the rows i above c, in the plan's  \
       runs. */                                                                               \
    void backward_substitute(const double* k, const skyline_plan& plan, double* v);

namespace skyline_plain {
VELM_SKYLINE_LOOPS
}

#if defined(__x86_64__) || defined(__i386__)
#define VELM_SKYLINE_AVX2 1
namespace skyline_avx2 {
VELM_SKYLINE_LOOPS
}
#else
#define VELM_SKYLINE_AVX2 0
#endif
