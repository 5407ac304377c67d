// The dump of the active member detail or expanded detail window.
#include "tools/drive/dumps.h"

#include "tools/drive/json.h"

#include "model/records.h"
#include "platform/win.h"
#include "reports/detail_windows.h"
#include "shell/frame.h"

#include <algorithm>

namespace drive {

namespace {

// Writes the first result_points values of one station row, with the count clamped to
// 0..detail_station_slots so that a negative count gives an empty array and a larger one never
// reads past the slots; for example, result_points 30 with detail_station_slots 21 writes 21
// numbers.
std::string numbers(const double* v)
{
    std::vector<std::string> out;
    for (int i = 0; i < std::clamp(result_points, 0, detail_station_slots); ++i)
        out.push_back(json_number(v[i]));
    return json_array(out);
}

// Each of the first count rows of a table of 120-character texts becomes one JSON text; the detail
// dump passes 4, one per kind of value.
std::string texts(const char (*t)[120], int count)
{
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k)
        out.push_back(json_text(t[k]));
    return json_array(out);
}

// The caption is cut to fit the 400-byte buffer, and the buffer starts empty so a window without
// text gives "".
std::string window_text(HWND hwnd)
{
    char text[400] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

} // namespace

// The active MDI child is tried first as a member detail window, then as an expanded detail
// window; the first record found decides the window name and fields.
std::string dump_detail()
{
    HWND child = active_mdi_child();
    json_fields f;
    if (const detail_rec* d = detail_record(child)) {
        std::vector<std::string> kinds;
        // One array per kind of value, four in all, each holding the station values clamped as in
        // numbers().
        for (int k = 0; k < 4; ++k)
            kinds.push_back(numbers(d->values[k]));
        return f.text("window", "Beam Detail")
            .text("caption", window_text(child))
            .integer("member", d->member)
            .raw("values", json_array(kinds))
            .raw("max_texts", texts(d->max_text, 4))
            .raw("min_texts", texts(d->min_text, 4))
            .integer("content_h", d->content_h)
            .integer("scroll_y", d->scroll_y)
            .fields();
    }
    if (const expand_rec* e = expand_record(child)) {
        std::vector<std::string> labels;
        for (const auto& l : e->value_labels)
            labels.push_back(json_text(l));
        std::vector<std::string> extremes;
        for (const auto& l : e->extreme_labels)
            extremes.push_back(json_text(l));
        // Controls 153 and 154 are read at dump time, so the value and location are the texts the
        // window shows rather than figures recomputed from the record.
        char value[300] = "", location[300] = "";
        GetDlgItemText(child, 153, value, sizeof value);
        GetDlgItemText(child, 154, location, sizeof location);
        return f.text("window", "Detail Expand")
            .text("caption", window_text(child))
            .integer("member", e->member)
            .integer("kind", e->kind)
            .raw("values", numbers(e->values))
            .raw("value_labels", json_array(labels))
            .text("location_title", e->location_title)
            .text("value_title", e->value_title)
            .raw("extreme_labels", json_array(extremes))
            .integer("track_pos", e->track_pos)
            .integer("absmax_index", e->absmax_index)
            .text("value", value)
            .text("location", location)
            .fields();
    }
    // Reached when there is no active child or it has neither record.
    return f.raw("window", "null").fields();
}

} // namespace drive
