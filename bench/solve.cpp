// Solve times of a 50-joint, 50-member frame: few loads, many loads, a re-solve with the
// factor kept and a solve with an enforced displacement.
#include "engine/matrix.h"
#include "engine/solve.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "model/preferences.h"
#include "tests/engine/model_builder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

engine_test::model frame;

// Two bays, two storeys; every column and beam in five segments; the beams of the upper
// storey hinged at the columns; a rotational spring under the middle column; one joint that no
// member uses.
void build_frame()
{
    new_model_reset();
    free_engine_arrays();
    for (double& f : units_factors)
        f = 1;
    constexpr int segments = 5;
    int grid[3][3];
    for (int level = 0; level < 3; ++level)
        for (int col = 0; col < 3; ++col)
            grid[level][col] = frame.joint(240.0 * col, 144.0 * level);
    auto split = [](int a, int b, double inertia, int first_release, int last_release) {
        const joint_rec pa = joint_data[a - 1], pb = joint_data[b - 1];
        int prev = a;
        for (int s = 1; s <= segments; ++s) {
            const int next = s == segments ? b
                                           : frame.joint(pa.x + (pb.x - pa.x) * s / segments,
                                                       pa.y + (pb.y - pa.y) * s / segments);
            frame.member(prev, next, 20, inertia, 29000,
                         (s == 1 ? first_release : 0) | (s == segments ? last_release : 0));
            prev = next;
        }
    };
    for (int level = 0; level < 2; ++level)
        for (int col = 0; col < 3; ++col)
            split(grid[level][col], grid[level + 1][col], 800, 0, 0);
    for (int level = 1; level < 3; ++level)
        for (int bay = 0; bay < 2; ++bay)
            split(grid[level][bay], grid[level][bay + 1], 1200, level == 2 ? release_moment_i : 0,
                  level == 2 ? release_moment_j : 0);
    frame.joint(600, 0);
    frame.support(grid[0][0], 4, 4, 4);
    frame.support(grid[0][1], 4, 4, 2, 0, 0, 5e6);
    frame.support(grid[0][2], 4, 4, 4);
}

void add_few_loads()
{
    all_node_loads[node_load_count++] = {7, 'L', 'X', 10};
    all_node_loads[node_load_count++] = {4, 'L', 'X', 5};
    for (int m = 30; m < 50; m += 5)
        all_direct_dist_loads[dist_load_count++] = {m + 1, 'Y', -0.1, -0.1, 0, 0};
}

// Loads of every kind spread over all members and joints.
void add_mixed_loads(int count)
{
    for (int k = 0; k < count; ++k) {
        const int member = k % member_count + 1;
        switch (k % 6) {
        case 0: all_point_loads[point_load_count++] = {member, 'Y', -1.0 - k % 7, -(5.0 + k % 90)}; break;
        case 1: all_point_loads[point_load_count++] = {member, point_moment_dir, 3, 10.0 + k % 20}; break;
        case 2: all_direct_dist_loads[dist_load_count++] = {member, 'Y', -0.01, -0.02, 0, 0}; break;
        case 3: all_direct_dist_loads[dist_load_count++] = {member, 'X', 0.01, -0.01, 5, 25}; break;
        case 4: all_point_loads[point_load_count++] = {member, 'x', 0.5, -50}; break;
        default: all_node_loads[node_load_count++] = {k % 49 + 1, 'L', k % 2 ? 'X' : 'Y', 0.1}; break;
        }
    }
}

struct setup_once {
    setup_once()
    {
        char pattern[] = "/tmp/velm_bench_XXXXXX";
        const char* dir = mkdtemp(pattern);
        const std::string folder = std::string(dir ? dir : "/tmp") + "/";
        std::strcpy(program_folder, folder.c_str());
        set_preference_defaults(0);
        allocate_model_arrays();
        std::strcpy(scratch_folder, folder.c_str());
    }
};

void prepare(int loads)
{
    static setup_once once;
    build_frame();
    if (loads == 0)
        add_few_loads();
    else
        add_mixed_loads(loads);
}

void check(benchmark::State& state)
{
    if (pending_error)
        state.SkipWithError(("solve failed: " + std::to_string(pending_error)).c_str());
}

void BM_FullSolve(benchmark::State& state)
{
    prepare(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        matrix_current = 0;
        solve_model();
        benchmark::DoNotOptimize(disp_results);
    }
    check(state);
    state.counters["equations"] = equation_count;
    state.counters["terms"] = profile_terms;
}
BENCHMARK(BM_FullSolve)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResolveWithFactorKept(benchmark::State& state)
{
    prepare(static_cast<int>(state.range(0)));
    solve_model();
    for (auto _ : state) {
        solve_model();
        benchmark::DoNotOptimize(disp_results);
    }
    check(state);
    if (!matrix_current)
        state.SkipWithError("the factor was not kept");
}
BENCHMARK(BM_ResolveWithFactorKept)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SolveWithEnforcedDisplacement(benchmark::State& state)
{
    prepare(0);
    all_node_loads[node_load_count++] = {1, 'D', 'Y', -0.1};
    for (auto _ : state) {
        solve_model();
        benchmark::DoNotOptimize(disp_results);
    }
    check(state);
}
BENCHMARK(BM_SolveWithEnforcedDisplacement)->Unit(benchmark::kMicrosecond);

// The station results alone (97 stations on each of the 50 members), the part of every solve
// that neither the factor nor the load count changes: as within a solve with the factor kept,
// the members held and the load vector formed and solved first, so that they take the loads
// and member planes that solve prepared (on their own they would go through the load records
// again).
void BM_MemberResultsOnly(benchmark::State& state)
{
    prepare(static_cast<int>(state.range(0)));
    solve_model();
    if (!matrix_current)
        state.SkipWithError("the factor was not kept");
    const member_bases_hold hold(true);
    assemble_load_vector();
    back_substitute();
    for (auto _ : state) {
        calc_member_results();
        benchmark::DoNotOptimize(disp_results);
    }
    check(state);
}
BENCHMARK(BM_MemberResultsOnly)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A re-solve with the factor kept up to the joint results: what a new load case costs apart
// from the station records.
void BM_ResolveWithoutMemberResults(benchmark::State& state)
{
    prepare(static_cast<int>(state.range(0)));
    solve_model();
    for (auto _ : state) {
        assemble_load_vector();
        back_substitute();
        calc_joint_results();
        handle_locks();
        benchmark::DoNotOptimize(react_results);
    }
    check(state);
}
BENCHMARK(BM_ResolveWithoutMemberResults)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor under the member results: the frame's two tables (97 stations x 50 members x
// two 64-byte records) filled with fixed records, nothing computed; and merely cleared.
void BM_FillResultTablesOnly(benchmark::State& state)
{
    prepare(0);
    solve_model();
    const int records = member_count * result_points;
    for (auto _ : state) {
        for (int r = 0; r < records; ++r) {
            force_results[r] = {r / result_points, 1, -1, 1.5, -2.5, 0, 0, 0, 3.5};
            disp_results[r] = {r / result_points, 1, -1, 0.25, -0.75, 0, 0, 40, ly_ratio_limit};
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillResultTablesOnly)->Unit(benchmark::kMicrosecond);

void BM_ClearResultTablesOnly(benchmark::State& state)
{
    prepare(0);
    solve_model();
    const std::size_t records = std::size_t(member_count) * result_points;
    for (auto _ : state) {
        std::memset(static_cast<void*>(force_results), 0, records * sizeof(force_rec));
        std::memset(static_cast<void*>(disp_results), 0, records * sizeof(disp_rec));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearResultTablesOnly)->Unit(benchmark::kMicrosecond);

// The three cases that the instruction counts are given for, each run a given number of times
// without the benchmark library, so that a profiler sees nothing but the model's set-up and
// the solves.
struct counted_case {
    const char* name;
    int loads;
    bool keep_factor;
};
constexpr counted_case counted_cases[] = {
    {"full", 0, false},      // full solve, few loads
    {"resolve", 0, true},    // re-solve with the factor kept
    {"full10000", 10000, false},
};

const counted_case* find_case(const char* name)
{
    for (const counted_case& c : counted_cases)
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// Prepares the case and solves it once (the factor a re-solve keeps), then n more times.
int run_case(const counted_case& c, int n)
{
    prepare(c.loads);
    solve_model();
    for (int i = 0; i < n && !pending_error; ++i) {
        if (!c.keep_factor)
            matrix_current = 0;
        solve_model();
    }
    if (pending_error) {
        std::fprintf(stderr, "bench_solve: the solve failed with %d\n", pending_error);
        return 1;
    }
    if (c.keep_factor && !matrix_current) {
        std::fprintf(stderr, "bench_solve: the factor was not kept\n");
        return 1;
    }
    return 0;
}

// Every value of the results tables, one line per record, to compare two builds.
void dump_tables()
{
    std::printf("defl_scale %.17g\n", defl_scale);
    for (int i = 0; i < joint_count; ++i) {
        const deflect_rec& d = deflect_results[i];
        std::printf("deflect %d %.17g %.17g %.17g\n", d.joint, d.dx, d.dy, d.rz);
    }
    for (int i = 0; i < react_count; ++i) {
        const react_rec& r = react_results[i];
        std::printf("react %d %.17g %.17g %.17g\n", r.joint, r.fx, r.fy, r.mz);
    }
    const int records = member_count * result_points;
    for (int i = 0; i < records; ++i) {
        const force_rec& f = force_results[i];
        std::printf("force %d %d %.17g %.17g %.17g\n", f.member, f.listed, f.axial, f.shear_y,
                    f.moment_z);
    }
    for (int i = 0; i < records; ++i) {
        const disp_rec& d = disp_results[i];
        std::printf("disp %d %d %.17g %.17g %.17g\n", d.member, d.listed, d.dx, d.dy,
                    d.ly_ratio);
    }
}

} // namespace

// bench_solve --solves CASE N: set up CASE and solve it 1 + N times (for callgrind);
// bench_solve --dump CASE: solve CASE and print its results tables;
// otherwise the benchmarks, with the benchmark library's options.
int main(int argc, char** argv)
{
    if (argc >= 3 && (std::strcmp(argv[1], "--solves") == 0 || std::strcmp(argv[1], "--dump") == 0)) {
        const counted_case* c = find_case(argv[2]);
        if (!c) {
            std::fprintf(stderr, "bench_solve: no case %s (full, resolve, full10000)\n", argv[2]);
            return 2;
        }
        const bool dump = std::strcmp(argv[1], "--dump") == 0;
        const int status = run_case(*c, dump ? 0 : argc > 3 ? std::atoi(argv[3]) : 1);
        if (status == 0 && dump)
            dump_tables();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
