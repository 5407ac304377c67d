#pragma once
// The results tables as JSON text, in display units, "NC" and "LOCKED" where the tables hold
// those markers and "NC" for the reactions of directions Fixed without a computed reaction:
// what the developer tools print of a solved model.

#include <string>

struct label_rec;

// A JSON string literal of text (quotes, backslashes and control characters escaped).
std::string json_text(const char* text);
// A label's text without its blank padding.
std::string label_text(const label_rec& label);
// A JSON number of a result value, "NC" / "LOCKED" for the markers, null when not finite.
std::string json_result_number(double v);

// The fields of the results object, without its braces: the analysis error (0 = none) with its
// first argument, the equation and profile counts, and the deflections, reactions and member
// tables, which are empty while results_present is 0.
std::string results_json_fields(int error, const char* error_arg);
