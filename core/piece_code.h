// Reading a piece code (position.h): its kind, whatever its colour.
#pragma once

namespace zq {

// Kind 0..6 of a piece code (EMPTY stays 0; OFFBOARD stays 100).
constexpr int kind_of(int code) { return code < 0 ? -code : code; }

}  // namespace zq
