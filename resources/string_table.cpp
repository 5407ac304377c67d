#include "resources/string_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

struct string_entry {
    int id;
    const char* text;
};

// Kept in id order: string_text searches it by bisection. The texts stand exactly as the
// error dialog shows them, trailing and double blanks included.
constexpr string_entry string_table[] = {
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
};

} // namespace

const char* string_text(int id)
{
    auto it = std::lower_bound(std::begin(string_table), std::end(string_table), id,
                               [](const string_entry& e, int key) { return e.id < key; });
    if (it == std::end(string_table) || it->id != id)
        return nullptr;
    return it->text;
}

int load_string(int id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    const char* text = string_text(id);
    if (!text)
        return 0;
    int n = std::min(static_cast<int>(std::strlen(text)), size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return n;
}
