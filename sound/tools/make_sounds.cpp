// Writes the game's two sound cues into a directory, as the build's last step:
//   s1.wav  a soft two-note chime, when a run has vanished;
//   s2.wav  a light tick, for each step of a travelling ball and each time
//           the blinking ball shows again (a step comes every 50 ms, so the
//           tick is over well before the next one).
// Both are 16-bit mono PCM at 44.1 kHz, made from a few decaying sines.
//
// Usage: krb_make_sounds <directory>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

// A decaying sine partial that starts at `start` seconds.
struct Partial {
    double start, frequency, amplitude, decay;  // decay: time constant in seconds
};

std::vector<double> Render(double seconds, const std::vector<Partial>& partials, double attack, double release) {
    const int n = static_cast<int>(seconds * kRate);
    std::vector<double> s(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const Partial& p : partials) {
            const double u = t - p.start;
            if (u < 0) continue;
            // A raised-cosine onset keeps the start free of a click.
            const double onset = u < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * u / attack) : 1.0;
            v += p.amplitude * onset * std::exp(-u / p.decay) * std::sin(2 * std::numbers::pi * p.frequency * u);
        }
        // And a short fade brings the end to silence.
        const double left = seconds - t;
        if (left < release) v *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
        s[static_cast<std::size_t>(i)] = v;
    }
    return s;
}

// Scales the samples so that the loudest reaches `peak` of full scale.
void Normalise(std::vector<double>& s, double peak) {
    double max = 0;
    for (double v : s) max = std::max(max, std::abs(v));
    if (max > 0)
        for (double& v : s) v *= peak / max;
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    Put32(out, 16);        // size of the format chunk
    Put16(out, 1);         // PCM
    Put16(out, 1);         // mono
    Put32(out, kRate);
    Put32(out, kRate * 2); // bytes per second
    Put16(out, 2);         // bytes per frame
    Put16(out, 16);        // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return static_cast<bool>(out);
}

std::vector<double> Chime() {
    // E6 and then A6, each a bell of three partials that die away softly.
    std::vector<Partial> partials;
    for (const auto& [start, f] : {std::pair{0.0, 1318.51}, std::pair{0.085, 1760.0}}) {
        partials.push_back({start, f, 1.0, 0.16});
        partials.push_back({start, f * 2.0, 0.28, 0.09});
        partials.push_back({start, f * 3.0, 0.08, 0.05});
    }
    std::vector<double> s = Render(0.60, partials, 0.004, 0.05);
    Normalise(s, 0.45);
    return s;
}

std::vector<double> Tick() {
    // A bright short ping over a soft knock, over in 30 ms.
    std::vector<double> s = Render(0.030, {{0.0, 2600.0, 1.0, 0.0035}, {0.0, 760.0, 0.55, 0.0065}}, 0.0006, 0.006);
    Normalise(s, 0.35);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = WriteWav(dir + "/s1.wav", Chime());
    ok = WriteWav(dir + "/s2.wav", Tick()) && ok;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the sounds into %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}
