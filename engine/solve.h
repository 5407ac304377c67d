#pragma once
// One linear static analysis of the current model. Leaves pending_error 0 on success, else the
// id of the first error (with its argument in error_arg1); the caller shows it.
void solve_model();
