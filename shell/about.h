#pragma once
// The About box's author line, 14 characters, built at start-up.
extern char about_author[15];
void build_about_author();
