#pragma once

// A result-query reply shaped to cost a reader the qubit row's width on every
// row: one entry whose shot rows name `width` qubits, then hold `empty_rows`
// rows `[]` and one shot of full width with 1 for the qubits in `ones`.
// About 4 * width + 3 * empty_rows bytes.

#include <cstddef>
#include <initializer_list>
#include <string>

namespace vemra::norvale::testing {

inline std::string wide_reply(std::size_t width, std::size_t empty_rows,
                              std::initializer_list<std::size_t> ones = {}) {
  std::string zeros;
  zeros.reserve(2 * width);
  for (std::size_t q = 0; q < width; ++q) zeros += q ? ",0" : "0";
  std::string reply = R"({"code":0,"data":{"experimentResultModelList":[{"resultStatus":[[)";
  reply.reserve(reply.size() + 4 * width + 3 * empty_rows + 16);
  reply += zeros;
  reply += ']';
  for (std::size_t row = 0; row < empty_rows; ++row) reply += ",[]";
  for (const std::size_t q : ones) zeros[2 * q] = '1';
  reply += ",[";
  reply += zeros;
  reply += "]]}]}}";
  return reply;
}

}  // namespace vemra::norvale::testing
