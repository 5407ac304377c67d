#pragma once
// A running program whose reports are printed to PDF files and read back as text, with the
// report and data printing dialogs driven through their controls.

#include "tests/engine/model_builder.h"
#include "tests/shell/shell_fixture.h"

#include "engine/solve.h"
#include "model/preferences.h"
#include "model/records.h"
#include "platform/testing.h"
#include "reports/report_options.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace report_test {

using engine_test::model;

// Eight joints in a row on a line of seven members, fixed at the first joint, one joint load.
inline void eight_joint_beam(model& m)
{
    for (int i = 0; i < 8; ++i)
        m.joint(100.0 * i, 0);
    for (int i = 1; i < 8; ++i)
        m.member(i, i + 1, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.joint_load(8, 'L', 'Y', -10);
}

class ReportPrintTest : public shell_test::ProgramTest {
protected:
    // The program with a model built in its arrays, solved when asked.
    void with_model(const std::function<void(model&)>& build, bool solve)
    {
        start("");
        pump();
        warn_clear_results = 0;
        model m;
        build(m);
        if (!solve)
            return;
        pending_error = 0;
        solve_model();
        ASSERT_EQ(pending_error, 0);
        results_present = 1;
    }

    std::string pdf_path(const std::string& name) { return folder.path() + name + ".pdf"; }

    // The text of a printed PDF in reading order, "" when there is no such file.
    std::string pdf_text(const std::string& name)
    {
        const std::string pdf = pdf_path(name), txt = folder.path() + name + ".txt";
        if (!std::ifstream(pdf))
            return "";
        if (std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()) != 0)
            return "";
        std::ifstream in(txt);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The pages' sizes as pdfinfo gives them ("612 x 792 pts" ...), one line per page.
    std::string pdf_page_sizes(const std::string& name)
    {
        const std::string out = folder.path() + name + ".info";
        const std::string command = "pdfinfo -f 1 -l 99 '" + pdf_path(name) + "' | grep '^Page.*size' > '" + out + "'";
        if (std::system(command.c_str()) != 0)
            return "";
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    int pdf_page_count(const std::string& name)
    {
        const std::string out = folder.path() + name + ".pages";
        const std::string command = "pdfinfo '" + pdf_path(name) + "' | grep '^Pages:' > '" + out + "'";
        if (std::system(command.c_str()) != 0)
            return -1;
        std::ifstream in(out);
        std::string label;
        int pages = -1;
        in >> label >> pages;
        return pages;
    }

    static std::vector<std::string> words(const std::string& text)
    {
        std::istringstream in(text);
        std::vector<std::string> out;
        for (std::string w; in >> w;)
            out.push_back(w);
        return out;
    }
    static bool has_word(const std::string& text, const std::string& word)
    {
        for (const std::string& w : words(text))
            if (w == word)
                return true;
        return false;
    }

    // The next printer dialog prints to the named PDF, in the orientation given ("" keeps the
    // one shown); what it showed goes to *shown_orientation when given.
    static void print_to(ModalScript& script, const std::string& pdf, const char* orientation = "",
                         std::string* shown_orientation = nullptr)
    {
        script.answer("PrintDlg", [pdf, orientation, shown_orientation](ModalShown& shown) -> INT_PTR {
            for (auto& [id, text] : shown.controls)
                if (id == 2) {
                    if (shown_orientation)
                        *shown_orientation = text;
                    if (*orientation)
                        text = orientation;
                }
            shown.reply = pdf;
            return TRUE;
        });
    }

    static std::string control_text(HWND dialog, int id)
    {
        char text[256] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    // F1 on a dialog's control, as the layer sends it.
    static void send_control_help(HWND dialog, int id)
    {
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = id;
        info.hItemHandle = GetDlgItem(dialog, id);
        SendMessage(dialog, WM_HELP, 0, LPARAM(&info));
    }
    // The text and background colours a dialog answers to a WM_CTLCOLOR* message for control;
    // false when it answered no brush.
    static bool control_colours(HWND dialog, UINT message, HWND control, COLORREF* text, COLORREF* back)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        const LRESULT brush = SendMessage(dialog, message, WPARAM(dc), LPARAM(control));
        *text = GetTextColor(dc);
        *back = GetBkColor(dc);
        DeleteDC(dc);
        return brush != 0;
    }
    static bool is_checked(HWND dialog, int id)
    {
        return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    }
};

} // namespace report_test
