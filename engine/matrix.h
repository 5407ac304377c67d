#pragma once
// Releases the factorized stiffness matrix kept between solves.
void free_stiff_matrix();
