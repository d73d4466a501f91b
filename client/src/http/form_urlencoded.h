#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vemra::norvale::http {

// The application/x-www-form-urlencoded serializer: "name=value" pairs joined
// by "&". Over the bytes of each name and value, ASCII letters, digits and
// "*-._" stay, a space becomes "+", and every other byte becomes "%XX" with
// upper-case hexadecimal digits.
std::string form_urlencode(const std::vector<std::pair<std::string, std::string>>& fields);

// One name or value in that encoding.
void append_form_urlencoded(std::string& out, std::string_view text);

}  // namespace vemra::norvale::http
