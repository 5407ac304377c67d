#pragma once
// The profile factorization's and the substitutions' inner loops four rows at a time, for
// processors with AVX2 and FMA. They compute what the plain loops of factor.cpp compute, with
// the products of each sum added in another order.
//
// The profile is addressed as in factor.cpp: entry (i, c) (1-based rows and columns) is
// k[base[c] + i], column c holds the rows top[c] to c, and pivot[m] is entry (m, m) of a
// finished column.

// u(m, j) = K(m, j) / d(m) in place for the rows m from first to last - 1 of column g
// (g[m] is entry (m, j)); returns the sum of u(m, j) K(m, j) in row order, which the pivot
// loses. Both the plain and the vector factorization end a column with it.
inline double divide_by_pivots(double* g, const double* pivot, int first, int last)
{
    double s = 0;
    for (int m = first; m < last; ++m) {
        const double u = g[m] / pivot[m];
        s += u * g[m];
        g[m] = u;
    }
    return s;
}

// The pivot test of the factorization: d(j) within 1e-8 of zero, negative, or at most 1e-10
// of the assembled diagonal K(j, j).
inline bool unstable_pivot(double d, double assembled)
{
    return d * d < 1e-16 || d < 0 || d <= 1e-10 * assembled;
}

#if defined(__x86_64__) || defined(__i386__)
#define VELM_SKYLINE_AVX2 1

// The processor has AVX2 and FMA.
bool skyline_avx2_usable();

// The columns from j to n of the factorization with the vector loops, each as decompose_stiff
// runs it: the progress bar stepped at every third column, an empty column ending it with
// 2010, every entry above the diagonal reduced and divided by its row's pivot, the pivot
// reduced and tested. Returns 0 once every column is done, -1 when an error is pending, else
// the column whose pivot failed the test (the caller locks it and goes on from the next
// one). pivot[m] holds the pivots of the finished columns (three spare entries after n);
// *highest_top, the largest first row of the columns before j, is kept up to date.
int factor_columns_avx2(double* k, const int* top, const int* base, double* pivot, int j,
                        int n, int* highest_top);

// Forward reduction of v (0-based) with U': v(i) -= the sum of u(m, i) v(m), i from 2 to n.
void forward_reduce_avx2(const double* k, const int* top, const int* base, double* v, int n);

// Backward substitution of v (0-based, every entry already divided by its pivot) with U:
// for c from n down to 2, v(i) -= u(i, c) v(c) for the rows i above c.
void backward_substitute_avx2(const double* k, const int* top, const int* base, double* v,
                              int n);

#else
#define VELM_SKYLINE_AVX2 0
#endif
