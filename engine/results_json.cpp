/*
 * Builds the results part of the JSON that the developer tools print. The deflection, reaction and
 * member tables are read straight from the global result arrays. Each value passes through
 * json_result_number, and each label through label_text and json_text. results_json_fields is the
 * entry point: it appends the three arrays in that order after the scalar fields. Each array is
 * emitted empty while results_present is 0.
 */
#include "engine/results_json.h"

#include "engine/matrix.h"
#include "model/codes.h"
#include "model/records.h"
#include "model/results.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::string label_json(const label_rec& label)
{
    return json_text(label_text(label).c_str());
}

void append_deflections(std::string& out)
{
    out += ", \"deflections\": [";
    for (int i = 0; results_present && i < joint_count; ++i) {
        const deflect_rec& d = deflect_results[i];
        out += std::string(i ? ", " : "") + "{\"joint\": " + label_json(node_label[d.joint]) +
               ", \"dx\": " + json_result_number(d.dx) + ", \"dy\": " + json_result_number(d.dy) +
               ", \"rz\": " + json_result_number(d.rz) + "}";
    }
    out += "]";
}

// A reaction component; "NC" for a direction the joint's governing entry fixes without a
// computed reaction.
std::string reaction_json(const react_rec& r, int slot, double v)
{
    return fixed_without_reaction(r.joint, slot) ? "\"NC\"" : json_result_number(v);
}

void append_reactions(std::string& out)
{
    out += ", \"reactions\": [";
    for (int i = 0; results_present && i < react_count; ++i) {
        const react_rec& r = react_results[i];
        // The totals row carries a marker in place of a joint number; other rows hold 1-based
        // joints.
        const std::string joint = r.joint == totals_row_joint ? json_text("Totals")
                                                              : label_json(node_label[r.joint - 1]);
        out += std::string(i ? ", " : "") + "{\"joint\": " + joint +
               ", \"fx\": " + reaction_json(r, 0, r.fx) + ", \"fy\": " + reaction_json(r, 1, r.fy) +
               ", \"mz\": " + reaction_json(r, 5, r.mz) + "}";
    }
    out += "]";
}

void append_members(std::string& out)
{
    out += ", \"members\": [";
    for (int b = 0; results_present && b < member_count; ++b) {
        const int first = b * result_points;
        // The member is read from the block's first record rather than taken as b, since whole
        // blocks can stand in another order than the members.
        const int m = force_results[first].member;
        double length = 0;
        member_length(m, &length);
        // Points are evenly spaced along the member. A length of 6 with 4 points gives h = 2 and x
        // = 0, 2, 4, 6; a single point sits at x = 0.
        const double h = result_points > 1 ? length / (result_points - 1) : 0;
        out += std::string(b ? ", " : "") + "{\"member\": " + label_json(beam_label[m]) +
               ", \"points\": [";
        for (int k = 0; k < result_points; ++k) {
            const force_rec& f = force_results[first + k];
            const disp_rec& d = disp_results[first + k];
            out += std::string(k ? ", " : "") + "{\"x\": " + json_result_number(k * h) +
                   ", \"axial\": " + json_result_number(f.axial) +
                   ", \"shear\": " + json_result_number(f.shear_y) +
                   ", \"moment\": " + json_result_number(f.moment_z) +
                   ", \"dx\": " + json_result_number(d.dx) + ", \"dy\": " + json_result_number(d.dy) +
                   ", \"ratio\": " + json_result_number(d.ly_ratio) + "}";
        }
        out += "]}";
    }
    out += "]";
}

} // namespace

std::string label_text(const label_rec& label)
{
    // strnlen bounds the read at label_width, so a label filling the whole width need not be
    // NUL-terminated. An all-blank label yields an empty string.
    const std::string s(label.text, strnlen(label.text, label_width));
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string json_text(const char* text)
{
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", *p);
            out += esc;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out + "\"";
}

std::string json_result_number(double v)
{
    if (is_locked(v))
        return "\"LOCKED\"";
    if (is_not_calculated(v))
        return "\"NC\"";
    // JSON has no infinity or NaN; the analysis never keeps one, but the tools print no text
    // that is not JSON whatever they find.
    if (!std::isfinite(v))
        return "null";
    char text[40];
    // %.17g prints enough digits for the text to read back as the same double.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string results_json_fields(int error, const char* error_arg)
{
    // error_arg is read only when error is nonzero; with no error the field is an empty string.
    std::string out = "\"error\": " + std::to_string(error) +
                      ", \"error_arg1\": " + json_text(error ? error_arg : "") +
                      ", \"equations\": " + std::to_string(equation_count) +
                      ", \"profile_terms\": " + std::to_string(profile_terms);
    append_deflections(out);
    append_reactions(out);
    append_members(out);
    return out;
}
