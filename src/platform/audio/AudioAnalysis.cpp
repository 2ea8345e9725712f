/*
 * Measures finished sound held in memory and saves it as a WAV file. Analyze takes level, edge and
 * step figures in one pass over the samples, then zero-pads a copy to a power of two and runs it
 * through Fft for the brightness figures. Correlation compares two signals directly in the time
 * domain. WriteWav builds its header and samples from PutU16 and PutU32, which fix the byte order
 * whatever the machine. The functions share no state, so calls can come in any order.
 */
#include "platform/audio/AudioAnalysis.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace ff {

namespace {

// In-place radix-2 forward transform. The size must be a power of two. The result is not scaled by
// the size, which suits Analyze because it uses only ratios of magnitudes.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // j follows i with its bits reversed: the inner loop adds one from the top bit downwards. For
    // n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j handles a pair once; a second swap would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins pairs of transforms of len / 2 into one of len; w steps around the unit circle by one
    // angle per k.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Writes the lowest byte first, as WAV requires.
void PutU32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void PutU16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

SignalStats Analyze(const std::vector<float>& x, int sampleRate) {
    SignalStats st;
    // Empty input or a bad rate gives all-zero stats and avoids dividing by zero below.
    if (x.empty() || sampleRate <= 0) return st;
    const size_t n = x.size();
    st.seconds = static_cast<double>(n) / sampleRate;
    double sum = 0.0, sumSq = 0.0, prev = 0.0;
    size_t peakAt = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = x[i];
        sum += v;
        sumSq += v * v;
        // The strict comparison keeps the earliest of several equal peaks.
        if (std::fabs(v) > st.peak) {
            st.peak = std::fabs(v);
            peakAt = i;
        }
        st.maxStep = std::max(st.maxStep, std::fabs(v - prev));
        prev = v;
    }
    // The loop began with prev = 0, which counted the step out of silence; this adds the step back
    // into it.
    st.maxStep = std::max(st.maxStep, std::fabs(prev));
    st.mean = sum / static_cast<double>(n);
    st.rms = std::sqrt(sumSq / static_cast<double>(n));
    st.peakTime = static_cast<double>(peakAt) / sampleRate;
    st.first = std::fabs(x.front());
    st.last = std::fabs(x.back());

    // 3000 samples give a size of 4096, and the remaining entries stay zero.
    size_t size = 1;
    while (size < n)
        size <<= 1;
    std::vector<std::complex<double>> spectrum(size);
    // No window: clips begin and end at silence, and a window would hide the
    // attack, where the bright part of a hit lives.
    for (size_t i = 0; i < n; ++i)
        spectrum[i] = x[i];
    Fft(spectrum);
    double weighted = 0.0, total = 0.0, energy = 0.0, low = 0.0, high = 0.0;
    // Bin 0 is the DC offset, already reported as the mean. Bins above size / 2 mirror the lower
    // ones for real input.
    for (size_t k = 1; k <= size / 2; ++k) {
        const double mag = std::abs(spectrum[k]);
        // At 44100 Hz and size 4096, bin 100 lies at about 1077 Hz.
        const double hz = static_cast<double>(k) * sampleRate / static_cast<double>(size);
        weighted += mag * hz;
        total += mag;
        energy += mag * mag;
        if (hz < 250.0) low += mag * mag;
        if (hz > 2000.0) high += mag * mag;
    }
    // The totals are zero for silence, and for a single sample, where the loop above does not run.
    st.centroidHz = total > 0.0 ? weighted / total : 0.0;
    st.lowShare = energy > 0.0 ? low / energy : 0.0;
    st.highShare = energy > 0.0 ? high / energy : 0.0;
    return st;
}

// The product stops at the shorter signal, but both energies cover their full length, so an
// unmatched tail lowers the result: {1, 0} against {1, 0, 1} gives 1 / sqrt(1 * 2), about 0.71. An
// inverted copy gives -1, and a silent or empty signal gives 0.
double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i)
        ab += static_cast<double>(a[i]) * b[i];
    for (float v : a)
        aa += static_cast<double>(v) * v;
    for (float v : b)
        bb += static_cast<double>(v) * v;
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
              std::string& error) {
    if (channels <= 0 || sampleRate <= 0) {
        error = "bad channel count or sample rate";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // This size counts what follows the field: 36 more header bytes plus the data. 100 samples
    // give 200 data bytes and a size field of 236.
    PutU32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutU32(f, 16);
    PutU16(f, 1);  // PCM
    PutU16(f, static_cast<uint16_t>(channels));
    PutU32(f, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(f, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(f, static_cast<uint16_t>(channels * 2));
    PutU16(f, 16);
    std::fwrite("data", 1, 4, f);
    PutU32(f, dataBytes);
    for (float v : samples) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        // Scaling by 32767 keeps +1 within int16_t, so -1 becomes -32767. The unsigned cast keeps
        // the bit pattern.
        PutU16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    // The stream's error flag is sticky, so one check covers the writes above. fclose comes first
    // in the condition so that the file is closed either way, and because flushing can fail too.
    const bool ok = std::ferror(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        error = "write to " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace ff
