#include "model/codes.h"

#include "model/records.h"

#include <cmath>

void member_length(int member_index, double& length_out)
{
    length_out = 0;
    if (member_index < 0 || member_index >= member_count)
        return;
    const bm_rec& m = bm_data[member_index];
    if (m.i_joint < 1 || m.i_joint > joint_count || m.j_joint < 1 || m.j_joint > joint_count)
        return;
    const joint_rec& a = joint_data[m.i_joint - 1];
    const joint_rec& b = joint_data[m.j_joint - 1];
    length_out = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}
