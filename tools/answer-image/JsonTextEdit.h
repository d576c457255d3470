#pragma once
// Changes a few integer members of a hand-written JSON text without reformatting the rest,
// so that a tool can update content files that people edit too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct IntegerEdit {
    std::string object;  // JSON pointer of the object ("/stage/0/section/2")
    std::string key;
    std::int64_t value = 0;
};

// Returns the text with every edit applied: an existing member's value is replaced in place,
// a missing member is added after the object's last member in the same layout. The result is
// parsed again and must equal the original document with the edits made. Throws
// std::runtime_error (naming `source`) when the text is not JSON, an object is missing, or a
// member holds something other than a number.
std::string ApplyIntegerEdits(std::string_view text, const std::vector<IntegerEdit>& edits, const std::string& source);

}  // namespace tools
