// The member result tables kept from solve to solve and the blocks their last writes left.
#include "engine/member_tables.h"

#include "engine/steps.h"
#include "model/records.h"

#include <vector>

namespace {

// The tables of the last solve are refilled in place when they are still there and of the
// same size; a results clearing releases them. Every record is written, none cleared first.
kept_block<force_rec> kept_forces;
kept_block<disp_rec> kept_disps;

} // namespace

written_blocks member_blocks_written;

void allocate_tables(std::size_t records)
{
    const bool kept = force_results && force_results == kept_forces.block &&
                      records == kept_forces.size && disp_results &&
                      disp_results == kept_disps.block && records == kept_disps.size;
    reuse_records(force_results, kept_forces, records, "force_results", false);
    reuse_records(disp_results, kept_disps, records, "disp_results", false);
    written_blocks& w = member_blocks_written;
    if (!kept || w.members != member_count || w.points != result_points) {
        w.listed.assign(std::size_t(member_count), -1);
        w.members = member_count;
        w.points = result_points;
    }
}

void drop_tables()
{
    delete[] force_results;
    delete[] disp_results;
    force_results = nullptr;
    disp_results = nullptr;
}

void write_empty(int i, int n)
{
    force_rec* forces = force_results + std::size_t(i) * n;
    disp_rec* disps = disp_results + std::size_t(i) * n;
    for (int k = 0; k < n; ++k) {
        put_record(forces + k, i, 0, 0, 0, 0, 0, 0, 0);
        put_record(disps + k, i, 0, 0, 0, 0, 0, 0, 0);
    }
    mark_block_written(i, -1);
}
