#pragma once
// Small JSON builders for the driver's dumps: objects built field by field, arrays of values.

#include "engine/results_json.h"

#include <string>
#include <vector>

namespace drive {

// The shortest text that reads back as v; null for a value that is not finite.
std::string json_number(double v);
std::string json_array(const std::vector<std::string>& values);

// Fields of an object in the order they are added; fields() gives them without braces.
class json_fields {
public:
    json_fields& raw(const char* key, const std::string& value);
    json_fields& text(const char* key, const std::string& value);
    json_fields& number(const char* key, double value);
    json_fields& integer(const char* key, long long value);
    json_fields& boolean(const char* key, bool value);
    const std::string& fields() const { return body_; }
    std::string object() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

} // namespace drive
