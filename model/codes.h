#pragma once
// Lookups of the model's codes, labels and geometry.

// length_out := the distance between the I and J joints of member member_index (0-based),
// 0 when the index is out of range.
void member_length(int member_index, double& length_out);
