#pragma once
// Sheet ids, which are also the ids of the sheet windows, their menu commands, their help
// contexts and the keys of their saved column widths.

constexpr int sheet_joints = 550;
constexpr int sheet_boundaries = 570;
constexpr int sheet_members = 580;
constexpr int sheet_joint_loads = 610;
constexpr int sheet_point_loads = 620;
constexpr int sheet_dist_loads = 635;

// Browser ids, which are also the ids of the browser windows, their menu commands, their help
// contexts and the keys of their saved column widths.
constexpr int browser_deflections = 710;
constexpr int browser_reactions = 720;
constexpr int browser_member_forces = 760;
constexpr int browser_member_deflections = 780;
