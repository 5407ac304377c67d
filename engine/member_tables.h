#pragma once
// The member result tables, force_results and disp_results: refilled in place from solve to
// solve while they keep their size, with what the last full write of each member's block left
// in them, and the one way a record is written whole.

#include "model/results.h"

#include <cstddef>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Gives both tables room for records records: the blocks of the last solve when they are
// still there and of that size (their contents left as they are), else new ones. A results
// clearing releases them.
void allocate_tables(std::size_t records);
// Releases both tables and sets them null.
void drop_tables();
// What the last full write of each member's block left in the kept tables: the listed value
// of a member's records (-1 when the block was written empty, or not since the tables were
// made). Such a block holds its member's constant fields, and only the values need writing.
struct written_blocks {
    std::vector<int> listed;
    int members = 0, points = 0;
};
extern written_blocks member_blocks_written;

// Whether the block at member m's place (forces, disps) is still m's own as its last full
// write left it, with the listed value to be written, so that only its values need writing:
// both tables' first records name m and hold listed (a sort moves whole blocks, an exclusion
// edits only a block's first record).
inline bool block_written(int m, int listed, const force_rec* forces, const disp_rec* disps)
{
    return member_blocks_written.listed[std::size_t(m)] == listed && forces->member == m &&
           disps->member == m && forces->listed == listed && disps->listed == listed;
}
// Member m's block was written in full with listed (-1: written empty).
inline void mark_block_written(int m, int listed)
{
    member_blocks_written.listed[std::size_t(m)] = listed;
}
// Member i's n records as a block without results: listed 0, every value 0.
void write_empty(int i, int n);

static_assert(sizeof(force_rec) == 64 && offsetof(force_rec, axial) == 16 &&
              sizeof(disp_rec) == 64 && offsetof(disp_rec, dx) == 16);

// One whole record: the three ints, the padding after them and the six values. Filling the
// 64 bytes in four full stores is much cheaper than the field-by-field stores of a plain
// assignment, and these tables are the bulk of what a solve writes.
template <typename R>
inline void put_record(R* out, int member, int listed, double a, double b, double c, double d,
                       double e, double f)
{
#if defined(__SSE2__)
    char* p = reinterpret_cast<char*>(out);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_set_epi32(0, -1, listed, member));
    _mm_storeu_pd(reinterpret_cast<double*>(p + 16), _mm_set_pd(b, a));
    _mm_storeu_pd(reinterpret_cast<double*>(p + 32), _mm_set_pd(d, c));
    _mm_storeu_pd(reinterpret_cast<double*>(p + 48), _mm_set_pd(f, e));
#else
    *out = {member, listed, -1, a, b, c, d, e, f};
#endif
}
