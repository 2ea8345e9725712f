#pragma once
// Measurements of rendered sound, for tests and the audio bench: length,
// level, DC, brightness, and how the ends meet silence. Plus a WAV writer, to
// listen to a clip or a mix outside the game.

#include <cstddef>
#include <string>
#include <vector>

namespace ff {

struct SignalStats {
    double seconds = 0.0;
    double peak = 0.0;  // largest |sample|
    double rms = 0.0;
    double mean = 0.0;        // DC offset
    double centroidHz = 0.0;  // magnitude-weighted mean frequency of the whole signal
    double lowShare = 0.0;    // share of the energy below 250 Hz (the body of a hit)
    double highShare = 0.0;   // share of the energy above 2 kHz (crack, ring, sizzle)
    double peakTime = 0.0;    // s from the start to the peak
    double first = 0.0;       // |first sample|
    double last = 0.0;        // |last sample|
    double maxStep = 0.0;     // largest |x[i] - x[i-1]|, counting silence before and after
};

// Mono samples at `sampleRate`.
SignalStats Analyze(const std::vector<float>& samples, int sampleRate);

// Normalised cross-correlation at lag 0 of two mono signals (the shorter one
// padded with silence): 1 = same shape, 0 = unrelated.
double Correlation(const std::vector<float>& a, const std::vector<float>& b);

// 16-bit PCM WAV; `samples` interleaved with `channels` channels, clamped to
// [-1, 1].
bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
              std::string& error);

}  // namespace ff
