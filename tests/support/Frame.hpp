#pragma once
// The frame time most tests step at: sixty frames a second, as the game runs.
// One definition for every test file, since a unity build compiles several together.

namespace ff::test {

inline constexpr float kFrame = 1.0f / 60.0f;
// A frame exact in binary, for tests whose waits must end on known frames.
inline constexpr float kExactFrame = 1.0f / 64.0f;

}  // namespace ff::test
