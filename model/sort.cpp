/*
 * Sorts one input sheet by one column. input_sort builds one key per record (a label, a double or
 * an int), sorts a permutation together with the keys using a stable selection-by-rotation sort,
 * and apply_order then rearranges the records. For joints and members it also reorders their
 * labels and each view's selection table, and renumbers the 1-based references that members,
 * boundaries and loads hold. Label keys compare runs of digits by their numeric value, so N9 sorts
 * before N10. sort_direction is shared by every sort and also decides where the boundary sheet's
 * ALL entry goes.
 */
#include "model/sort.h"

#include "model/edit.h"
#include "model/records.h"
#include "model/ui_calls.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Read by input_sort and sort_labels_with_all_entry; sort_high_to_low or sort_low_to_high.
int sort_direction = sort_high_to_low;

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Selection by rotation: the first extreme of positions i..n-1 moves to i, the elements between
// move up one place; better(j, b) says whether candidate j beats the current choice b, so an
// equal later key never does and the sort is stable.
template <typename Better, typename Rotate>
void rotation_sort(int n, Better better, Rotate rotate)
{
    // O(n²): each pass scans the remaining positions for the extreme. Example, keys 3, 1, 2 low to
    // high: i = 0 picks b = 1, giving 1, 3, 2; i = 1 picks b = 2, giving 1, 2, 3; i = 2 has
    // nothing after it.
    for (int i = 0; i < n; ++i) {
        int b = i;
        for (int j = i + 1; j < n; ++j)
            if (better(j, b))
                b = j;
        if (b > i)
            rotate(i, b);
    }
}

template <typename T>
void rotate_right(T* a, int i, int b)
{
    // Moves element b to position i and shifts i..b-1 up one place; {A, B, C} with i = 0, b = 2
    // becomes {C, A, B}.
    std::rotate(a + i, a + b, a + b + 1);
}

std::vector<int> identity(int n)
{
    std::vector<int> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        p[std::size_t(i)] = i;
    return p;
}

// --- keys of the sheets ----------------------------------------------------------------------

struct sort_keys {
    // All three key vectors are sized for n records by build_keys, so any column can fill its
    // vector without resizing.
    int type = 0; // 0 none, key_type_double, key_type_int, or label_key
    std::vector<double> doubles;
    std::vector<int> ints;
    std::vector<char> labels;
    int all_entry = -1; // the boundary sheet's ALL entry, placed apart from the label sort
};

// Must differ from key_type_double and key_type_int, since input_sort chooses the sort by this
// type.
constexpr int label_key = 3;

void put_label(sort_keys& k, int row, const label_rec* table, int number, int count)
{
    char* dst = &k.labels[std::size_t(row) * label_width];
    // Numbers outside 1..count, such as the ALL entry's all_joints_entry, get a blank label.
    // Exactly label_width characters are copied, without the NUL.
    if (number >= 1 && number <= count)
        std::memcpy(dst, table[number - 1].text, label_width);
    else
        std::memset(dst, ' ', label_width);
}

double code_key(int code, double value)
{
    // Fixed sorts above reaction, and both above any spring value; free and any other code count
    // as 0. Example: fixed 2e20, reaction 1e20, spring of 500 gives 500, free gives 0.
    switch (code) {
    case bc_fixed: return 2e20;
    case bc_reaction: return 1e20;
    case bc_spring:
    case bc_comp_spring:
    case bc_tens_spring: return value;
    default: return 0;
    }
}

template <typename Rec, typename Key>
void fill_doubles(sort_keys& k, const Rec* table, int n, Key key)
{
    k.type = key_type_double;
    for (int r = 0; r < n; ++r)
        k.doubles[std::size_t(r)] = key(table[r]);
}

template <typename Rec, typename Key>
void fill_ints(sort_keys& k, const Rec* table, int n, Key key)
{
    k.type = key_type_int;
    for (int r = 0; r < n; ++r)
        k.ints[std::size_t(r)] = key(table[r]);
}

template <typename Rec, typename Number>
void fill_labels(sort_keys& k, const Rec* table, int n, const label_rec* labels, int count,
                 Number number)
{
    k.type = label_key;
    for (int r = 0; r < n; ++r)
        put_label(k, r, labels, number(table[r]), count);
}

void joint_keys(sort_keys& k, int column, int n)
{
    switch (column) {
    // A joint's own label is found by its number, its index + 1. Columns other than 0 to 2 leave
    // the key type at 0, and input_sort then reports that no sort is available.
    case 0: fill_labels(k, joint_data, n, node_label, joint_count, [&](const joint_rec& j) {
                return int(&j - joint_data) + 1;
            });
            break;
    case 1: fill_doubles(k, joint_data, n, [](const joint_rec& j) { return j.x; }); break;
    case 2: fill_doubles(k, joint_data, n, [](const joint_rec& j) { return j.y; }); break;
    }
}

void boundary_keys(sort_keys& k, int column, int n)
{
    // Columns 1 to 3 sort on slots 0, 1 and 5: X, Y and rotation Z.
    static const int slot_of_column[4] = {-1, 0, 1, 5};
    if (column == 0) {
        fill_labels(k, boundary_codes, n, node_label, joint_count,
                    [](const boundary_rec& b) { return b.joint; });
        // If several entries are ALL entries, the last one found is the one kept apart.
        for (int r = 0; r < n; ++r)
            if (boundary_codes[r].joint == all_joints_entry)
                k.all_entry = r;
        return;
    }
    if (column < 1 || column > 3)
        return;
    const int slot = slot_of_column[column];
    fill_doubles(k, boundary_codes, n,
                 [slot](const boundary_rec& b) { return code_key(b.code[slot], b.value[slot]); });
}

void member_keys(sort_keys& k, int column, int n)
{
    switch (column) {
    case 0: fill_labels(k, bm_data, n, beam_label, member_count, [&](const bm_rec& m) {
                return int(&m - bm_data) + 1;
            });
            break;
    case 1: fill_labels(k, bm_data, n, node_label, joint_count,
                        [](const bm_rec& m) { return m.i_joint; });
            break;
    case 2: fill_labels(k, bm_data, n, node_label, joint_count,
                        [](const bm_rec& m) { return m.j_joint; });
            break;
    case 3: fill_doubles(k, bm_data, n, [](const bm_rec& m) { return m.area; }); break;
    case 4: fill_doubles(k, bm_data, n, [](const bm_rec& m) { return m.inertia; }); break;
    case 5: fill_doubles(k, bm_data, n, [](const bm_rec& m) { return m.modulus; }); break;
    // Columns 6 and 7 both sort on the whole releases bit set read as an int.
    case 6:
    case 7: fill_ints(k, bm_data, n, [](const bm_rec& m) { return int(m.releases); }); break;
    }
}

void joint_load_keys(sort_keys& k, int column, int n)
{
    const node_load_rec* t = all_node_loads;
    switch (column) {
    case 0: fill_labels(k, t, n, node_label, joint_count,
                        [](const node_load_rec& l) { return l.joint; });
            break;
    case 1: fill_ints(k, t, n, [](const node_load_rec& l) { return int(l.kind); }); break;
    case 2: fill_ints(k, t, n, [](const node_load_rec& l) { return int(l.dir); }); break;
    case 3: fill_doubles(k, t, n, [](const node_load_rec& l) { return l.value; }); break;
    }
}

void point_load_keys(sort_keys& k, int column, int n)
{
    const point_load_rec* t = all_point_loads;
    switch (column) {
    case 0: fill_labels(k, t, n, beam_label, member_count,
                        [](const point_load_rec& l) { return l.member; });
            break;
    case 1: fill_ints(k, t, n, [](const point_load_rec& l) { return int(l.dir); }); break;
    case 2: fill_doubles(k, t, n, [](const point_load_rec& l) { return l.value; }); break;
    case 3: fill_doubles(k, t, n, [](const point_load_rec& l) { return l.location; }); break;
    }
}

void dist_load_keys(sort_keys& k, int column, int n)
{
    const dist_load_rec* t = all_direct_dist_loads;
    switch (column) {
    case 0: fill_labels(k, t, n, beam_label, member_count,
                        [](const dist_load_rec& l) { return l.member; });
            break;
    case 1: fill_ints(k, t, n, [](const dist_load_rec& l) { return int(l.dir); }); break;
    case 2: fill_doubles(k, t, n, [](const dist_load_rec& l) { return l.w_start; }); break;
    case 3: fill_doubles(k, t, n, [](const dist_load_rec& l) { return l.w_end; }); break;
    case 4: fill_doubles(k, t, n, [](const dist_load_rec& l) { return l.x_start; }); break;
    case 5: fill_doubles(k, t, n, [](const dist_load_rec& l) { return l.x_end; }); break;
    }
}

void build_keys(sort_keys& k, int sheet_id, int column, int n)
{
    // Fresh keys for each call; labels start blank so unfilled rows compare as spaces.
    k.doubles.assign(std::size_t(n), 0.0);
    k.ints.assign(std::size_t(n), 0);
    k.labels.assign(std::size_t(n) * label_width, ' ');
    switch (sheet_id) {
    case sheet_joints: joint_keys(k, column, n); break;
    case sheet_boundaries: boundary_keys(k, column, n); break;
    case sheet_members: member_keys(k, column, n); break;
    case sheet_joint_loads: joint_load_keys(k, column, n); break;
    case sheet_point_loads: point_load_keys(k, column, n); break;
    case sheet_dist_loads: dist_load_keys(k, column, n); break;
    }
}

// The label sort of the boundary sheet leaves the ALL entry out and puts it first when
// sorting low to high, last when high to low.
void sort_labels_with_all_entry(sort_keys& k, int n, std::vector<int>& perm)
{
    std::vector<int> rows;
    std::vector<char> labels;
    // rows holds original indexes and is passed to label_sort as its permutation, so after sorting
    // it lists the old index for each new position. Example, n = 3 with ALL at 1, low to high:
    // rows {0, 2} are sorted and perm becomes {1, then the sorted rows}.
    for (int r = 0; r < n; ++r) {
        if (r == k.all_entry)
            continue;
        rows.push_back(r);
        labels.insert(labels.end(), &k.labels[std::size_t(r) * label_width],
                      &k.labels[std::size_t(r + 1) * label_width]);
    }
    label_sort(int(rows.size()), labels.data(), label_width, rows.data(), sort_direction);
    perm.clear();
    if (sort_direction == sort_low_to_high)
        perm.push_back(k.all_entry);
    perm.insert(perm.end(), rows.begin(), rows.end());
    if (sort_direction != sort_low_to_high)
        perm.push_back(k.all_entry);
}

// --- applying the order ------------------------------------------------------------------------

template <typename Rec>
void permute_table(Rec* table, const std::vector<int>& perm, const char* label)
{
    try {
        // Copies only the first perm.size() records; position j then receives the old record
        // perm[j].
        std::vector<Rec> copy(table, table + perm.size());
        for (std::size_t j = 0; j < perm.size(); ++j)
            table[j] = copy[std::size_t(perm[j])];
    } catch (const std::bad_alloc&) {
        alloc_failure(label);
    }
}

// Carries the permutation through for_each_view_selection's void pointer.
struct permutation_arg {
    const int* perm;
    int n;
};

// Callback for for_each_view_selection; only the joint table is reordered and the member table is
// ignored.
void permute_view_joints(unsigned char* joint_sel, unsigned char*, const void* arg)
{
    const auto* a = static_cast<const permutation_arg*>(arg);
    permute_joint_flags_enum_proc(joint_sel, a->perm, a->n);
}

void permute_view_members(unsigned char*, unsigned char* member_sel, const void* arg)
{
    const auto* a = static_cast<const permutation_arg*>(arg);
    permute_member_flags_enum_proc(member_sel, a->perm, a->n);
}

void renumber_sorted_joints(const std::vector<int>& inverse)
{
    const int n = int(inverse.size());
    // inverse maps an old index to its new index, so old number k becomes inverse[k - 1] + 1;
    // numbers outside 1..n stay as they are. Example, perm {2, 0, 1}: inverse[2] = 0, so old joint
    // 3 becomes joint 1.
    auto moved = [&](int number) {
        return number >= 1 && number <= n ? inverse[std::size_t(number - 1)] + 1 : number;
    };
    for (int m = 0; m < member_count; ++m) {
        bm_data[m].i_joint = moved(bm_data[m].i_joint);
        bm_data[m].j_joint = moved(bm_data[m].j_joint);
    }
    for (int e = 0; e < boundary_count; ++e) {
        boundary_rec& b = boundary_codes[e];
        if (b.joint != all_joints_entry)
            b.joint = moved(b.joint);
        // A negative code in slots 0, 1 and 5 holds a joint number with its sign flipped; it is
        // renumbered and keeps the negative sign, e.g. -3 becomes -(inverse[2] + 1).
        for (int slot : {0, 1, 5})
            if (b.code[slot] < 0)
                b.code[slot] = -moved(-b.code[slot]);
    }
    for (int l = 0; l < node_load_count; ++l)
        all_node_loads[l].joint = moved(all_node_loads[l].joint);
}

void renumber_sorted_members(const std::vector<int>& inverse)
{
    const int n = int(inverse.size());
    auto moved = [&](int number) {
        return number >= 1 && number <= n ? inverse[std::size_t(number - 1)] + 1 : number;
    };
    // Only point and distributed loads refer to members, so only they are renumbered.
    for (int l = 0; l < point_load_count; ++l)
        all_point_loads[l].member = moved(all_point_loads[l].member);
    for (int l = 0; l < dist_load_count; ++l)
        all_direct_dist_loads[l].member = moved(all_direct_dist_loads[l].member);
}

void apply_order(int sheet_id, const std::vector<int>& perm)
{
    // perm[j] is the old index placed at j; inverse reverses that for renumbering references.
    std::vector<int> inverse(perm.size());
    for (std::size_t j = 0; j < perm.size(); ++j)
        inverse[std::size_t(perm[j])] = int(j);
    const permutation_arg arg{perm.data(), int(perm.size())};
    switch (sheet_id) {
    case sheet_joints:
        permute_table(joint_data, perm, "joint_data_temp");
        permute_table(node_label, perm, "node_label_temp");
        for_each_view_selection(permute_view_joints, &arg);
        renumber_sorted_joints(inverse);
        break;
    case sheet_members:
        permute_table(bm_data, perm, "bm_data_temp");
        permute_table(beam_label, perm, "beam_label_temp");
        for_each_view_selection(permute_view_members, &arg);
        renumber_sorted_members(inverse);
        break;
    // Nothing refers to boundary or load records by position, so only their own table is
    // reordered.
    case sheet_boundaries: permute_table(boundary_codes, perm, "boundary_codes_temp"); break;
    case sheet_joint_loads: permute_table(all_node_loads, perm, "all_node_loads_temp"); break;
    case sheet_point_loads: permute_table(all_point_loads, perm, "all_point_loads_temp"); break;
    case sheet_dist_loads:
        permute_table(all_direct_dist_loads, perm, "all_direct_dist_loads_temp");
        break;
    }
}

void permute_bytes(unsigned char* sel, const int* permutation, int n)
{
    // A view without a selection table, or an empty sort, leaves nothing to reorder.
    if (!sel || n <= 0)
        return;
    try {
        std::vector<unsigned char> old(sel, sel + n);
        for (int j = 0; j < n; ++j)
            sel[j] = old[std::size_t(permutation[j])];
    } catch (const std::bad_alloc&) {
        alloc_failure("select_temp");
    }
}

} // namespace

// --- the two sorts ------------------------------------------------------------------------------

void key_sort(int n, double* double_keys, int* int_keys, int* permutation, int key_type,
              int direction)
{
    // Any other key type returns with the permutation and keys untouched.
    if (key_type != key_type_double && key_type != key_type_int)
        return;
    const bool high_first = direction == sort_high_to_low;
    auto better = [&](int j, int b) {
        if (key_type == key_type_double)
            return high_first ? double_keys[j] > double_keys[b] : double_keys[j] < double_keys[b];
        return high_first ? int_keys[j] > int_keys[b] : int_keys[j] < int_keys[b];
    };
    // The key array is rotated together with the permutation, so key j always stays with
    // permutation entry j while later passes compare it.
    rotation_sort(n, better, [&](int i, int b) {
        if (key_type == key_type_double)
            rotate_right(double_keys, i, b);
        else
            rotate_right(int_keys, i, b);
        rotate_right(permutation, i, b);
    });
}

double label_number_at(const char* row, int position, int width)
{
    if (position < 0 || position >= width || !is_digit(row[position]))
        return 0;
    // Backs up to the first digit of the run, so the whole number is read wherever position falls
    // in it. Example, "N12" at position 2 steps back to 1 and reads 12; a non-digit position gives
    // 0.
    int first = position;
    while (first > 0 && is_digit(row[first - 1]))
        --first;
    double value = 0;
    for (int p = first; p < width && is_digit(row[p]); ++p)
        value = value * 10 + (row[p] - '0');
    return value;
}

int compare_label_rows(const char* a, const char* b, int width)
{
    for (int p = 0; p < width; ++p) {
        // Where both rows have a digit, the full digit runs are compared as numbers first.
        // Example, "N9" against "N10" at position 1: 9 < 10 gives -1, although '9' > '1' in bytes.
        // When the numbers are equal, as in "N05" against "N5 ", the bytes decide: '0' < '5' gives
        // -1.
        if (is_digit(a[p]) && is_digit(b[p])) {
            const double na = label_number_at(a, p, width);
            const double nb = label_number_at(b, p, width);
            if (na != nb)
                return na < nb ? -1 : 1;
        }
        const unsigned char ca = static_cast<unsigned char>(a[p]);
        const unsigned char cb = static_cast<unsigned char>(b[p]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

void label_sort(int n, char* rows, int width, int* permutation, int direction)
{
    // Widths outside 1..label_sort_max_width leave the rows and the permutation unchanged.
    if (width <= 0 || width > label_sort_max_width)
        return;
    const bool high_first = direction == sort_high_to_low;
    auto row = [&](int r) { return rows + std::size_t(r) * std::size_t(width); };
    auto better = [&](int j, int b) {
        const int c = compare_label_rows(row(j), row(b), width);
        return high_first ? c > 0 : c < 0;
    };
    rotation_sort(n, better, [&](int i, int b) {
        // Whole rows of width bytes are rotated so that each label stays with its permutation
        // entry.
        std::rotate(row(i), row(b), row(b + 1));
        rotate_right(permutation, i, b);
    });
}

void permute_joint_flags_enum_proc(unsigned char* joint_sel, const int* permutation, int n)
{
    permute_bytes(joint_sel, permutation, n);
}

void permute_member_flags_enum_proc(unsigned char* member_sel, const int* permutation, int n)
{
    permute_bytes(member_sel, permutation, n);
}

int input_sort(int sheet_id, int column)
{
    const int n = sheet_record_count(sheet_id);
    sort_keys keys;
    std::vector<int> perm;
    try {
        // Keys are built only for a non-empty sheet; the identity permutation is what every sort
        // then reorders.
        if (n > 0)
            build_keys(keys, sheet_id, column, n);
        perm = identity(std::max(n, 0));
    } catch (const std::bad_alloc&) {
        alloc_failure("input_sort");
    }
    // An empty sheet, or a sheet and column with no key, shows a message, returns 0 and changes no
    // flag.
    if (n <= 0 || keys.type == 0) {
        show_sort_not_available();
        return 0;
    }

    show_wait_cursor();
    // The stiffness matrix is marked out of date and the model unsaved before any record moves.
    matrix_current = 0;
    model_saved = 0;
    if (keys.type == label_key && keys.all_entry >= 0)
        sort_labels_with_all_entry(keys, n, perm);
    else if (keys.type == label_key)
        label_sort(n, keys.labels.data(), label_width, perm.data(), sort_direction);
    else
        key_sort(n, keys.doubles.data(), keys.ints.data(), perm.data(), keys.type,
                 sort_direction);
    apply_order(sheet_id, perm);
    restore_cursor();
    return 1;
}
