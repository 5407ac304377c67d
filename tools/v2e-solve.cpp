// v2e-solve MODEL.v2e: reads the model as the program does, runs the analysis and prints the
// results tables as one JSON object, in display units, "NC" and "LOCKED" where the tables hold
// those markers. Exits 0 whenever the model was read, also when the analysis reports an error.
#include "engine/matrix.h"
#include "engine/solve.h"
#include "model/codes.h"
#include "model/file.h"
#include "model/records.h"
#include "model/results.h"
#include "model/preferences.h"
#include "tools/tool_support.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string label_text(const label_rec& label)
{
    std::string s(label.text);
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string number(double v)
{
    if (is_locked(v))
        return "\"LOCKED\"";
    if (is_not_calculated(v))
        return "\"NC\"";
    // JSON has no infinity or NaN; the analysis never keeps one, but the tool prints no
    // text that is not JSON whatever it finds.
    if (!std::isfinite(v))
        return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

void print_deflections()
{
    std::printf(", \"deflections\": [");
    for (int i = 0; results_present && i < joint_count; ++i) {
        const deflect_rec& d = deflect_results[i];
        std::printf("%s{\"joint\": %s, \"dx\": %s, \"dy\": %s, \"rz\": %s}", i ? ", " : "",
                    tool::json_text(label_text(node_label[d.joint]).c_str()).c_str(),
                    number(d.dx).c_str(), number(d.dy).c_str(), number(d.rz).c_str());
    }
    std::printf("]");
}

void print_reactions()
{
    std::printf(", \"reactions\": [");
    for (int i = 0; results_present && i < react_count; ++i) {
        const react_rec& r = react_results[i];
        const std::string joint = r.joint == totals_row_joint
                                      ? std::string("Totals")
                                      : label_text(node_label[r.joint - 1]);
        std::printf("%s{\"joint\": %s, \"fx\": %s, \"fy\": %s, \"mz\": %s}", i ? ", " : "",
                    tool::json_text(joint.c_str()).c_str(), number(r.fx).c_str(),
                    number(r.fy).c_str(), number(r.mz).c_str());
    }
    std::printf("]");
}

void print_members()
{
    std::printf(", \"members\": [");
    for (int b = 0; results_present && b < member_count; ++b) {
        const int first = b * result_points;
        const int m = force_results[first].member;
        double length = 0;
        member_length(m, &length);
        const double h = result_points > 1 ? length / (result_points - 1) : 0;
        std::printf("%s{\"member\": %s, \"points\": [", b ? ", " : "",
                    tool::json_text(label_text(beam_label[m]).c_str()).c_str());
        for (int k = 0; k < result_points; ++k) {
            const force_rec& f = force_results[first + k];
            const disp_rec& d = disp_results[first + k];
            std::printf("%s{\"x\": %s, \"axial\": %s, \"shear\": %s, \"moment\": %s, "
                        "\"dx\": %s, \"dy\": %s, \"ratio\": %s}",
                        k ? ", " : "", number(k * h).c_str(), number(f.axial).c_str(),
                        number(f.shear_y).c_str(), number(f.moment_z).c_str(),
                        number(d.dx).c_str(), number(d.dy).c_str(), number(d.ly_ratio).c_str());
        }
        std::printf("]}");
    }
    std::printf("]");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: v2e-solve MODEL.v2e\n");
        return 2;
    }
    const std::string work = tool::make_work_folder("v2e-solve");
    if (work.empty()) {
        std::fprintf(stderr, "v2e-solve: cannot make a work folder\n");
        return 2;
    }
    std::snprintf(program_folder, sizeof program_folder, "%s", work.c_str());
    set_preference_defaults(0);
    allocate_model_arrays();

    if (!read_model_file(argv[1], 0)) {
        std::fprintf(stderr, "v2e-solve: the model was not read (error %d %s)\n",
                     last_file_error, last_file_error_arg1);
        tool::remove_work_folder(work);
        return 1;
    }

    pending_error = 0;
    error_arg1[0] = '\0';
    solve_model();
    const int error = pending_error;
    if (error)
        results_present = 0;
    else
        results_present = 1;

    std::printf("{\"error\": %d, \"error_arg1\": %s, \"equations\": %d, \"profile_terms\": %d",
                error, tool::json_text(error ? error_arg1 : "").c_str(), equation_count,
                profile_terms);
    print_deflections();
    print_reactions();
    print_members();
    std::printf("}\n");
    tool::remove_work_folder(work);
    return 0;
}
