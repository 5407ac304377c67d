#pragma once
// A running program with a small model, its report printed to PDF through the report's print
// job and read back as text.
#include "tests/engine/model_builder.h"
#include "tests/shell/shell_fixture.h"

#include "engine/solve.h"
#include "model/preferences.h"
#include "model/records.h"
#include "platform/testing.h"
#include "reports/data_print_dialog.h"
#include "reports/report_job.h"
#include "reports/report_options.h"
#include "reports/report_sections.h"
#include "shell/print_progress.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace report_test {

using engine_test::model;

// A cantilever: joint N1 held, a load at the free end N2.
inline void cantilever(model& m)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.joint_load(2, 'L', 'Y', -10);
}

// joints joints 10 apart along X, held at the first and last, a member between each of the
// first members + 1 joints.
inline void row_of_joints(model& m, int joints, int members)
{
    for (int j = 0; j < joints; ++j)
        m.joint(10.0 * j, 0);
    for (int j = 1; j <= members; ++j)
        m.member(j, j + 1, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.support(joints, 4, 4, 4);
}

inline void set_sections(std::initializer_list<int> ids)
{
    report_section_count = 0;
    for (int id : ids)
        report_sections[report_section_count++] = id;
    report_sections[report_section_count++] = report_end_entry;
}

inline const std::initializer_list<int> every_section = {
    report_global,     report_joints,        report_boundaries, report_members,
    report_joint_loads, report_point_loads,  report_dist_loads, report_displacements,
    report_reactions,  report_member_forces, report_member_deflections};

class ReportTest : public shell_test::ProgramTest {
protected:
    report_job_outcome outcome{};
    std::string last_pdf;

    void SetUp() override
    {
        ProgramTest::SetUp();
        start("");
        pump();
        warn_clear_results = 0;
        report_header_lines = 3;
        report_datetime = 1;
        report_color = 1;
        report_shade = 1;
        start_page = 1;
        print_first_row = print_last_row = -1;
        // A fixed clock: 3 March 2002, 9:07.
        set_local_time_hook([](SYSTEMTIME* t) {
            *t = SYSTEMTIME{};
            t->wYear = 2002;
            t->wMonth = 3;
            t->wDay = 3;
            t->wHour = 9;
            t->wMinute = 7;
        });
    }
    void TearDown() override
    {
        set_local_time_hook(nullptr);
        ProgramTest::TearDown();
    }

    void build(const std::function<void(model&)>& make, bool solve)
    {
        model m;
        make(m);
        if (solve) {
            solve_model();
            ASSERT_EQ(pending_error, 0);
            results_present = 1;
        }
    }

    // Runs the job with the printer dialog confirmed for a PDF file (at path when given, in
    // the orientation given); "" when no PDF was left.
    // more adds answers for what the job shows after the printer dialog.
    std::string print_pdf(const std::string& name, int row_mode = 0, const std::string& path = "",
                          const char* orientation = nullptr,
                          const std::function<void(ModalScript&)>& more = nullptr)
    {
        last_pdf = path.empty() ? folder.path() + name + ".pdf" : path;
        ModalScript script;
        const std::string pdf = last_pdf;
        script.answer("PrintDlg", [pdf, orientation](ModalShown& shown) -> INT_PTR {
            for (auto& [id, text] : shown.controls)
                if (id == 2 && orientation)
                    text = orientation;
            shown.reply = pdf;
            return TRUE;
        });
        if (more)
            more(script);
        outcome = print_report_job(frame_hwnd, row_mode);
        EXPECT_TRUE(script.ok()) << script.report();
        return std::filesystem::is_regular_file(last_pdf) ? last_pdf : "";
    }

    // The text of the PDF's pages in reading order (pages split by form feeds).
    static std::string pdf_text(const std::string& pdf, const char* mode = "-layout")
    {
        if (pdf.empty())
            return "";
        const std::string txt = pdf + ".txt";
        if (std::system(("pdftotext " + std::string(mode) + " '" + pdf + "' '" + txt + "'")
                            .c_str()) != 0)
            return "";
        std::ifstream in(txt);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string print_text(const std::string& name, int row_mode = 0)
    {
        return pdf_text(print_pdf(name, row_mode));
    }

    static std::vector<std::string> pages_of(const std::string& text)
    {
        std::vector<std::string> pages;
        std::size_t from = 0;
        for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
            pages.push_back(text.substr(from, ff - from));
        if (from < text.size() && text.find_first_not_of("\n ", from) != std::string::npos)
            pages.push_back(text.substr(from));
        return pages;
    }
};

} // namespace report_test
