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

#if defined(__x86_64__) || defined(__i386__)
#define VELM_SKYLINE_AVX2 1

// The processor has AVX2 and FMA.
bool skyline_avx2_usable();

// Column j of the factorization up to its pivot: every entry (i, j) above the diagonal less
// the sum over the finished columns above it, then divided by its row's pivot. Returns the
// sum of u(m, j) K(m, j) over its rows, which the pivot loses. highest_top: the largest
// first row of the columns before j.
double reduce_column_avx2(double* k, const int* top, const int* base, const double* pivot,
                          int j, int highest_top);

// Forward reduction of v (0-based) with U': v(i) -= the sum of u(m, i) v(m), i from 2 to n.
void forward_reduce_avx2(const double* k, const int* top, const int* base, double* v, int n);

// Backward substitution of v (0-based, every entry already divided by its pivot) with U:
// for c from n down to 2, v(i) -= u(i, c) v(c) for the rows i above c.
void backward_substitute_avx2(const double* k, const int* top, const int* base, double* v,
                              int n);

#else
#define VELM_SKYLINE_AVX2 0
#endif
