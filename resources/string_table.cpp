/*
 * Maps numeric ids to fixed English texts for status-bar help, tooltips, dialog field hints and
 * error messages. The texts sit in a sorted constexpr array of id and text pairs whose order is
 * checked when the program is built. string_text finds an entry by binary search and returns its
 * literal. load_string copies that literal into a caller's buffer, truncating to fit. Several ids
 * equal the command ids of the menus here, as 5000 Insert New Line or 130 Copy, so one id names
 * both a command and its prompt.
 */
#include "resources/string_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// One table row. The text points at a string literal with static storage, so string_text can hand
// it out without copying.
struct string_entry {
    // Unique and strictly increasing along the table, as ids_ascend demands.
    int id;
    const char* text;
};

// Kept in id order: string_text searches it by bisection. The messages stand exactly as the
// error dialog shows them, trailing and double blanks included.
constexpr string_entry string_table[] = {
    // Status-bar help and tooltips of the frame's menu items and toolbar buttons.
    {100, "Start a new model"},
    {101, "Open an existing model file"},
    {102, "Close the active window"},
    {103, "Save the current model"},
    {104, "Save the current model under a new name"},
    {105, "Print the active window, or the report of the model and results"},
    {106, "Choose the paper, orientation and margins for printing"},
    {108, "Quit the program"},
    {130, "Copy to the clipboard"},
    {140, "Open the help topics"},
    {142, "Program information, version and copyright"},
    {160, "Model title, designer, notes and number of member sections"},
    {170, "Choose the units of the model"},
    {180, "Open a new model view"},
    {181, "Choose spreadsheets to open"},
    {182, "Choose results to open"},
    {190, "Redraw every window from the model"},
    {196, "Run the static analysis of the model"},
    {200, "Clear the results of the last analysis"},
    {202, "Show the detail report of a member"},
    {203, "Show the force and deflection diagrams of one member"},
    {230, "Arrange the window icons"},
    {231, "Arrange the windows overlapping"},
    {232, "Arrange the windows side by side"},
    {233, "Arrange the windows one above the other"},
    {234, "Return the windows to their original tiling"},
    {237, "Close every window"},
    {253, "Show the active window alone"},
    {550, "Joint coordinates spreadsheet"},
    {570, "Boundary conditions spreadsheet"},
    {580, "Members spreadsheet"},
    {610, "Joint loads and enforced displacements spreadsheet"},
    {620, "Member point loads spreadsheet"},
    {635, "Member distributed loads spreadsheet"},
    {710, "Joint deflections results"},
    {720, "Reactions results"},
    {760, "Member section forces results"},
    {780, "Member section deflections results"},
    // Fields of the global parameters dialog.
    {900, "The title of this model"},
    {902, "The designer of this model"},
    {904, "Notes kept with this model"},
    {909, "Number of locations along each member where results are computed (2 to 10)"},
    // Messages N and their hints N + 1.
    {1004, "Can't add any more, will exceed limit for this data."},
    {1005, "See the Error Messages or Program Limits sections in the Help."},
    {1006, "All blank label is not valid."},
    {1007, "The previous entry for this field was restored."},
    {1008, "This label has already been used."},
    {1009, "The previous entry for this field was restored."},
    {1010, "The entered label is not valid."},
    {1011, "The previous entry for this field was restored."},
    {1014, "This value must be greater than zero."},
    {1015, "The previous entry for this field was restored."},
    {1018, "This joint already has boundary conditions defined."},
    {1019, "The previous entry for this field was restored."},
    {1024, "The entered boundary code is not valid."},
    {1025, "The previous entry for this field was restored."},
    {1026, "The 'ALL' boundary code can only be used once."},
    {1027, "The previous entry for this field was restored."},
    {1042, "Invalid direction code!"},
    {1043, "The previous entry for this field was restored."},
    {1052, "Not enough data columns to accomodate full block copy."},
    {1053, "Mark fewer columns or move the cursor to the left."},
    {1056, "This file was saved using Version %s and the older Version %s you're currently"},
    {1057, "using is unable to read it. See https://example.org/velm2d for info on the current version."},
    {1082, "Possible error writing %s! "},
    {1083, "Not enough disk space? Check the file, it MAY be OK. "},
    {1090, "Location exceeds member length (or member not yet defined)."},
    {1091, "The previous entry for this field was restored."},
    {1100, "Invalid percentage entry, can't be greater than 100."},
    {1101, "The previous entry for this field was restored."},
    {1104, "Problem reading this file !"},
    {1105, "The program limits are being exceeded, or the file may be corrupted."},
    {1138, "Joint merge problem with boundary codes: joints %s and %s."},
    {1139, "See the 'Error Messages' for this code in the online Help."},
    {2000, "No Degrees of Freedom. Check Boundary Conditions."},
    {2001, "Make sure all joints aren't restrained with 'FIXED' code."},
    {2002, "Inadequate Restraint. Check Boundary Conditions."},
    {2003, "The model is currently unstable."},
    {2010, "One or More Model Instabilities Detected!"},
    {2011, "Perform a Static Solution to Obtain a List of the Instabilities."},
    {2012, "Joint  %s appears more than once in the boundary conditions list."},
    {2013, "Each joint (as well as the ALL entry) may only appear once."},
    {2016, "Distributed or point load error for member %s."},
    {2017, "See 'Error Messages' in the Help for this error code."},
    {2018, "Unstable end release configuration for member %s."},
    {2019, "Check the end releases for this member."},
    {2030, "Problem with scratch file! Check the path for the scratch file."},
    {2031, "  "},
    {2062, "Solution has been terminated as requested."},
    {2063, "  "},
    {2080, ">>>>> !!!! Point torque applied to torsionally unstable member %s."},
    {2081, ">>>>> !!!!  "},
    {2084, "Member %s has an invalid I or J joint."},
    {2085, "  "},
    {2086, "Member %s has invalid properties."},
    {2087, "  "},
    // Menu items and buttons of the editing, view and panel commands.
    {3431, "Show or hide the axial force diagrams"},
    {3432, "Show or hide the shear force diagrams"},
    {3433, "Show or hide the moment diagrams"},
    {3434, "Show or hide the deflected shape"},
    {3435, "Show or hide the area, inertia and modulus of the members"},
    {3436, "Show or hide the X reactions"},
    {3437, "Show or hide the Y reactions"},
    {3438, "Show or hide the moment reactions"},
    {3600, "Modify the drawing grid"},
    {3601, "Toggle the drawing grid on or off"},
    {3602, "Draw new members"},
    {3603, "Modify members"},
    {3605, "Apply distributed loads to members"},
    {3606, "Apply point loads or moments to members"},
    {3613, "Modify boundary conditions"},
    {3614, "Apply joint loads or moments to joints"},
    {3622, "Delete parts of the model"},
    {4204, "Show or hide the Data Entry buttons"},
    {4205, "Show or hide the Results buttons"},
    {5000, "Insert a line above the cursor"},
    {5001, "Delete the line at the cursor"},
    {5002, "Repeat the line at the cursor"},
    {5004, "Sort the lines by a column"},
    {5005, "Redo the last change that was undone"},
    {5006, "Undo the last change"},
    {5008, "Fill the marked block with one value"},
    {5010, "Add, subtract, multiply or divide the marked block by a value"},
    {5012, "Delete the marked lines"},
    {5014, "Unmark all lines"},
    {5018, "Paste from the clipboard"},
    {5020, "Open the help for this window"},
    {5021, "Mark all lines"},
    {5024, "Find a line by its label"},
    {5025, "Leave the rows after the cursor out of the lists and reports"},
    {5031, "List every result again"},
    {5033, "Leave the marked results out of the lists and reports"},
    {5612, "Zoom in"},
    {5613, "Zoom out"},
    {5614, "Draw a box around the part of the model to be zoomed"},
    {5617, "Show the whole model"},
    {5618, "Show or hide the graphic editing toolbar"},
    {5619, "Show or hide the axes"},
    {5620, "Show or hide the joint labels"},
    {5621, "Show or hide the boundary conditions"},
    {5623, "Show or hide the loads"},
    {5624, "Save or recall views of the model"},
    {5626, "Show or hide the member labels"},
    {5629, "Show or hide the I and J end marks of the members"},
    // The selection commands of a model view; the prompts of the drags stay while one is armed.
    {5700, "Select all joints and members"},
    {5701, "Unselect all joints and members"},
    {5702, "Draw a box around the joints and members to be selected"},
    {5703, "Draw a box around the joints and members to be unselected"},
    {5704, "Click the corners of a polygon around the items to select, then double-click"},
    {5705, "Click the corners of a polygon around the items to unselect, then double-click"},
    {5706, "Draw a line across the members to be selected"},
    {5707, "Draw a line across the members to be unselected"},
    {5708, "Invert the selection of the joints and members"},
    {5710, "Lock the unselected joints and members, or unlock them all"},
    {5712, "Save or recall selection states"},
};

// Evaluated at compile time for the static_assert below. It compares each entry with the one
// before it and fails on the first pair that is not strictly rising.
constexpr bool ids_ascend()
{
    // Starting at 1 keeps i - 1 in range. The test is >=, so a duplicate also fails: for ids 5000,
    // 5001, 5001, the check at i = 2 finds 5001 >= 5001 and returns false.
    for (std::size_t i = 1; i < std::size(string_table); ++i)
        if (string_table[i - 1].id >= string_table[i].id)
            return false;
    return true;
}
// A misordered or duplicated entry stops the build instead of silently breaking the bisection in
// string_text.
static_assert(ids_ascend(), "string table entries must stay in ascending id order");

} // namespace

// Returns the text for an id, or nullptr when the table has no entry with exactly that id.
const char* string_text(int id)
{
    // With the comparator e.id < key, lower_bound returns the first entry whose id is not below
    // the one asked for. An id of 1003, for example, lands on 1004.
    auto it = std::lower_bound(std::begin(string_table), std::end(string_table), id,
                               [](const string_entry& e, int key) { return e.id < key; });
    // An id past the last entry yields end, and a missing id lands on a larger one, as 1003 does
    // on 1004; both cases return nullptr.
    if (it == std::end(string_table) || it->id != id)
        return nullptr;
    // The pointer refers to a literal that lasts for the whole program and must not be written
    // through.
    return it->text;
}

// Copies the text for id into buffer, where size counts the terminator. It returns the number of
// characters copied, or 0 when the buffer is null, size is not positive or the id is unknown.
int load_string(int id, char* buffer, int size)
{
    // With no room even for a terminator, it returns without touching the buffer.
    if (!buffer || size <= 0)
        return 0;
    // Emptied before the lookup, so an unknown id leaves a valid empty string behind.
    buffer[0] = '\0';
    const char* text = string_text(id);
    if (!text)
        return 0;
    // Truncates to fit one byte short of size. For id 5612, "Zoom in" has length 7: with size 5, n
    // is 4 and "Zoom" is copied; with size 1, n is 0 and the buffer stays empty.
    int n = std::min(static_cast<int>(std::strlen(text)), size - 1);
    // memcpy does not stop at a terminator, but n never exceeds strlen(text), so the read stays
    // inside the literal.
    std::memcpy(buffer, text, n);
    // Needed because memcpy copied only the n characters, not the literal's terminator.
    buffer[n] = '\0';
    // The count excludes the terminator. A result below strlen(string_text(id)) means the text was
    // cut short.
    return n;
}
