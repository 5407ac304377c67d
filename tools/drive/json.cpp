/*
 * Builds JSON text by plain string joining. json_number and json_array give value texts, and
 * json_fields collects key: value pairs in the order they are added, each typed adder turning its
 * value into text and handing it to raw. Values given to raw and json_array go in unchanged, so
 * they must already be JSON.
 */
#include "tools/drive/json.h"

#include <charconv>
#include <cmath>

namespace drive {

std::string json_number(double v)
{
    if (!std::isfinite(v))
        return "null";
    char text[40];
    // to_chars without a format gives the shortest text that reads back exactly, so 0.1 gives 0.1
    // rather than 0.1000000000000000055.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : "null";
}

std::string json_array(const std::vector<std::string>& values)
{
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + values[i];
    return out + "]";
}

json_fields& json_fields::raw(const char* key, const std::string& value)
{
    if (!body_.empty())
        body_ += ", ";
    body_ += json_text(key) + ": " + value;
    return *this;
}

json_fields& json_fields::text(const char* key, const std::string& value)
{
    return raw(key, json_text(value.c_str()));
}

json_fields& json_fields::number(const char* key, double value)
{
    return raw(key, json_number(value));
}

json_fields& json_fields::integer(const char* key, long long value)
{
    return raw(key, std::to_string(value));
}

json_fields& json_fields::boolean(const char* key, bool value)
{
    return raw(key, value ? "true" : "false");
}

} // namespace drive
