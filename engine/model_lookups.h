#pragma once
// Model lookups the analysis reads. They belong with the model's codes and lookups; the
// definitions in engine/model_lookups.cpp are weak so that the model's own ones take over.

// index_out := the first boundary entry of the 0-based joint, else -1 (never the ALL entry).
void find_boundary(int joint_index, int* index_out);
// The six codes (0 when there is no ALL entry) and, with an ALL entry, its six values.
void get_all_boundary(int codes_out[6], double values_out[6]);
// Distance between the member's joints; 0 for an index out of range.
void member_length(int member_index, double* length_out);
// Unit local axes of the member; three zero vectors for a member of zero length.
void member_local_axes(int member_index, double x_out[3], double y_out[3], double z_out[3]);
void normalize_vector(double v[3]);
