// MutationRandom: the random choices of one mutation round, the same on every machine and every
// run for the same seed content, mutation and round (no standard distribution is used, as
// their results differ between libraries).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class MutationRandom {
 public:
  MutationRandom(std::string_view seed, std::string_view mutation, int round)
      : state_(Hash(mutation, Hash(seed, 0xCBF29CE484222325u)) ^ static_cast<uint64_t>(round)) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; 0 when n is 0.
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
  // True once in n times.
  bool Chance(size_t n) { return Below(n) == 0; }

  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  // FNV-1a.
  static uint64_t Hash(std::string_view text, uint64_t hash) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    return hash;
  }

  uint64_t state_;
};
