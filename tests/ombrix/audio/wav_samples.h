// Small WAV files made in memory for the audio tests: silence in the format the clips are read from.
#pragma once
#include <cstdint>
#include <string>

namespace ombrix::testing {

// A mono 16-bit PCM WAV of the given number of samples at 8 kHz.
inline std::string Wav(std::uint32_t samples) {
  auto le = [](std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
  };
  const std::uint32_t data = samples * 2;
  std::string w = "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
                  le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4);
  w.append(data, '\0');
  return w;
}

}  // namespace ombrix::testing
