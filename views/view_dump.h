#pragma once
// A text account of the view pGP names, for the developer tools: its placement, zoom and pan,
// orientation, plot options, the surface pixel and selection byte of every joint, the selection
// byte of every member, and its mode fields.

#include <string>

std::string dump_view_text();
