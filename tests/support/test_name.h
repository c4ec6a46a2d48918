// TestName: a case's description as a parameterised test's name, which may hold only letters,
// digits and '_': every other character becomes '_' ("put by reference" -> "put_by_reference").
#pragma once
#include <cctype>
#include <string>
#include <string_view>

inline std::string TestName(std::string_view description) {
  std::string name(description);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
