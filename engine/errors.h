#pragma once
// The analysis's errors: the ids of their messages in the string table (the hint is id + 1),
// left in pending_error for the caller to show.

constexpr int error_no_freedom = 2000;            // no degree of freedom is left free
constexpr int error_inadequate_restraint = 2002;  // the supports cannot hold the frame
constexpr int error_instability = 2010;           // a mechanism was found while factoring
constexpr int error_boundary_twice = 2012;        // two boundary entries for one joint, or two ALL
constexpr int error_scratch_file = 2030;          // a file the analysis writes could not be opened
constexpr int error_solve_cancelled = 2062;       // Cancel was pressed
constexpr int error_torsion_unstable = 2080;      // a point torque on a torsionally unstable member
constexpr int error_member_joint = 2084;          // a member names a joint that does not exist
constexpr int error_member_properties = 2086;     // a member's area, inertia or modulus is not positive
