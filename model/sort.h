#pragma once
// Sorting the records of one data sheet by one of its columns, followed by the renumbering of
// every reference to the joints or members that moved, so that the model means what it meant
// before. Both sorts keep equal keys in their previous order.

constexpr int sort_high_to_low = 1;
constexpr int sort_low_to_high = 2;
extern int sort_direction; // set by the Sort Direction dialog

// Shown in a warning box with an empty caption.
constexpr const char* sort_not_available_text = "Sorry, sorting is not available here!";

constexpr int key_type_double = 1;
constexpr int key_type_int = 2;
constexpr int label_sort_max_width = 499;

// Sorts the sheet's records by the 0-based column, in sort_direction. Returns 1 when it
// sorted; on an empty sheet, another id or a column without a key it shows "Sorry, sorting
// is not available here!" and returns 0.
int input_sort(int sheet_id, int column);

// Stable selection sort by rotation of n keys (key_type 1 the doubles, 2 the ints); the
// permutation is moved along with the keys.
void key_sort(int n, double* double_keys, int* int_keys, int* permutation, int key_type,
              int direction);
// The same over n rows of width characters each, in natural order (digit runs compare as
// numbers); rows wider than label_sort_max_width are left as they are.
void label_sort(int n, char* rows, int width, int* permutation, int direction);
// The value of the digit run of the row that contains the position (0 when it is no digit).
double label_number_at(const char* row, int position, int width);
// <0, 0 or >0 as row a sorts before, with or after row b.
int compare_label_rows(const char* a, const char* b, int width);

// The view upkeep: byte of new position j := old byte of index permutation[j], over the first
// n bytes.
void permute_joint_flags_enum_proc(unsigned char* joint_sel, const int* permutation, int n);
void permute_member_flags_enum_proc(unsigned char* member_sel, const int* permutation, int n);
