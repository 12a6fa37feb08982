// Synthesises Icefall's sound effects and the looping main theme from the recipes below
// and writes them as WAV files (mono, 22050 Hz, 16-bit) into the folder given on the
// command line (normally assets/sounds). The output is byte-for-byte the same on every run.
//
// The sounds are for children: soft attacks (no clicks), rounded tones (sines and
// marimba-like partials), noise always low-passed, and every file peaks at -6 dBFS.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;  // Hz
constexpr double PI = std::numbers::pi;
constexpr double PEAK = 0.5;  // -6 dBFS: room for several sounds at once

using Buffer = std::vector<double>;

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * RATE));
}

// Deterministic noise in [-1, 1] (the same on every machine).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

  private:
    std::uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz may change per sample.
class LowPass {
  public:
    double Step(double x, double cutoff) {
        const double a = 1.0 - std::exp(-2.0 * PI * cutoff / RATE);
        y_ += a * (x - y_);
        return y_;
    }

  private:
    double y_ = 0.0;
};

// A sine oscillator whose frequency may glide: phase accumulates, so glides never click.
class Sine {
  public:
    double Step(double hz) {
        const double v = std::sin(phase_);
        phase_ += 2.0 * PI * hz / RATE;
        if (phase_ > 2.0 * PI) phase_ -= 2.0 * PI;
        return v;
    }

  private:
    double phase_ = 0.0;
};

// Attack then exponential decay; `attack` and `decay` in seconds (decay: time to 1/e).
double Env(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(PI * t / attack);
    return std::exp(-(t - attack) / decay);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

// A soft mallet note: a fundamental and a quiet fourth partial (the marimba's bar ratio),
// which dies away faster so the note mellows as it rings.
void AddMallet(Buffer& out, double start, double hz, double gain, double decay, bool wrap = false) {
    const int begin = Samples(start);
    const int length = Samples(decay * 7.0);
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double v = std::sin(2.0 * PI * hz * t) * Env(t, 0.004, decay) +
                         0.18 * std::sin(2.0 * PI * hz * 3.93 * t) * Env(t, 0.003, decay * 0.25);
        int at = begin + i;
        if (wrap) at %= static_cast<int>(out.size());
        if (at < static_cast<int>(out.size())) out[at] += gain * v;
    }
}

// A soft pad chord: sines with a slow swell and release, slightly detuned for warmth.
void AddPad(Buffer& out, double start, double length, const std::vector<double>& notes, double gain) {
    const int begin = Samples(start);
    const int n = Samples(length);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double swell = std::min({1.0, t / 0.4, (length - t) / 0.4});
        double v = 0.0;
        for (double hz : notes)
            v += std::sin(2.0 * PI * hz * t) + 0.5 * std::sin(2.0 * PI * hz * 1.003 * t);
        const int at = (begin + i) % static_cast<int>(out.size());
        out[at] += gain * std::max(0.0, swell) * v / static_cast<double>(notes.size());
    }
}

double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Scales to PEAK, gives the ends a short fade so nothing clicks, and low-passes the top.
Buffer Finish(Buffer b, bool loop = false) {
    if (!loop) {
        const int fade = std::min<int>(Samples(0.004), static_cast<int>(b.size()) / 2);
        for (int i = 0; i < fade; ++i) {
            const double g = static_cast<double>(i) / fade;
            b[i] *= g;
            b[b.size() - 1 - i] *= g;
        }
    }
    double peak = 0.0;
    for (double v : b)
        peak = std::max(peak, std::abs(v));
    if (peak > 0.0) {
        for (double& v : b)
            v *= PEAK / peak;
    }
    return b;
}

Buffer SliceStart() {
    // A soft rising whoosh: filtered noise opening up, under a faint gliding tone.
    const double len = 0.22;
    Buffer b(Samples(len));
    Noise noise(11);
    LowPass lp;
    LowPass hp;
    Sine tone;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double k = t / len;
        const double cutoff = Lerp(500.0, 2200.0, k);
        const double low = lp.Step(noise.Next(), cutoff);
        const double band = low - hp.Step(low, 250.0);
        const double swell = std::sin(PI * k);
        b[i] = swell * (band * 1.6 + 0.25 * tone.Step(Lerp(520.0, 780.0, k)));
    }
    return Finish(b);
}

Buffer SliceEnd() {
    // The cut: a falling swish ending in a rounded "tock".
    const double len = 0.3;
    Buffer b(Samples(len));
    Noise noise(23);
    LowPass lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double swish = Env(t, 0.02, 0.05) * lp.Step(noise.Next(), Lerp(2400.0, 600.0, t / 0.15));
        b[i] = 1.4 * swish;
    }
    AddMallet(b, 0.035, 587.3, 0.6, 0.06);
    return Finish(b);
}

Buffer Pop() {
    // A bubble: a sine that bends upward as it vanishes.
    const double len = 0.14;
    Buffer b(Samples(len));
    Sine s;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        b[i] = Env(t, 0.003, 0.035) * s.Step(Lerp(320.0, 980.0, t / 0.07));
    }
    return Finish(b);
}

Buffer Thud() {
    // A block landing: a low sine sinking in pitch, with a short muffled knock.
    const double len = 0.4;
    Buffer b(Samples(len));
    Sine s;
    Noise noise(37);
    LowPass lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double body = Env(t, 0.004, 0.09) * s.Step(Lerp(110.0, 55.0, t / 0.2));
        const double knock = Env(t, 0.002, 0.02) * lp.Step(noise.Next(), 700.0);
        b[i] = body + 1.2 * knock;
    }
    return Finish(b);
}

Buffer Sizzle() {
    // Ice meeting lava: a gentle hiss with soft crackles, cooling off.
    const double len = 0.9;
    Buffer b(Samples(len));
    Noise noise(41);
    Noise crackles(43);
    LowPass lp1;
    LowPass lp2;
    LowPass hp;
    LowPass crackleLp1;
    LowPass crackleLp2;
    double crackle = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Two poles: the hiss stays a breathy "shhh", never a sharp "tsss".
        const double low = lp2.Step(lp1.Step(noise.Next(), 2200.0), 2200.0);
        const double hiss = low - hp.Step(low, 700.0);
        if (crackles.Next() > 0.9985) crackle = 1.0;  // a pop now and then
        crackle *= 0.995;
        const double pop = crackleLp2.Step(crackleLp1.Step(crackle * noise.Next(), 1500.0), 1500.0);
        const double shape = Env(t, 0.03, 0.35);
        b[i] = shape * (hiss + 1.5 * pop);
    }
    return Finish(b);
}

Buffer LavaBubbling() {
    // Lava hidden under a cloud: slow, soft bubbles ("blop") over a low warm rumble, quiet
    // enough to loop under the music. Rendered on a ring like the theme, so the loop has
    // no seam.
    const double len = 3.0;
    Buffer b(Samples(len));
    Noise noise(61);
    LowPass rumbleLp1;
    LowPass rumbleLp2;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The rumble breathes once per loop, so it also joins without a seam.
        const double breathe = 0.75 + 0.25 * std::sin(2.0 * PI * t / len);
        b[i] = 0.25 * breathe * rumbleLp2.Step(rumbleLp1.Step(noise.Next(), 180.0), 180.0);
    }
    // Each bubble: a short sine that glides upwards as it pops (start s, pitch Hz, gain).
    const struct {
        double start;
        double hz;
        double gain;
    } bubbles[] = {
        {0.10, 180.0, 0.8}, {0.55, 240.0, 0.6}, {0.80, 150.0, 0.9}, {1.40, 210.0, 0.7},
        {1.95, 170.0, 0.8}, {2.20, 260.0, 0.5}, {2.70, 195.0, 0.7},
    };
    for (const auto& bubble : bubbles) {
        Sine s;
        const int begin = Samples(bubble.start);
        const int n = Samples(0.16);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double hz = bubble.hz * (1.0 + 2.5 * t / 0.16);
            const int at = (begin + i) % static_cast<int>(b.size());
            b[at] += bubble.gain * Env(t, 0.01, 0.04) * s.Step(hz);
        }
    }
    return Finish(b, true);
}

Buffer Chime() {
    // Two blocks adding up: a bright, rising three-note chime (C6, E6, G6).
    Buffer b(Samples(1.0));
    AddMallet(b, 0.00, Note(84), 0.7, 0.22);
    AddMallet(b, 0.09, Note(88), 0.7, 0.22);
    AddMallet(b, 0.18, Note(91), 0.8, 0.3);
    return Finish(b);
}

Buffer MammothSteps() {
    // Two heavy, friendly footfalls: low and round, with a little dust.
    const double len = 0.75;
    Buffer b(Samples(len));
    Noise noise(53);
    LowPass lp;
    for (double start : {0.0, 0.36}) {
        Sine s;
        const int begin = Samples(start);
        for (int i = 0; begin + i < static_cast<int>(b.size()); ++i) {
            const double t = static_cast<double>(i) / RATE;
            b[begin + i] += Env(t, 0.012, 0.07) * s.Step(Lerp(80.0, 48.0, t / 0.15));
        }
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double dust = Env(t, 0.01, 0.04) + Env(t - 0.36, 0.01, 0.04);
        b[i] += 0.6 * dust * lp.Step(noise.Next(), 400.0);
    }
    return Finish(b);
}

Buffer LevelComplete() {
    // The mammoth is home: a happy rising arpeggio that lands on a held, shimmering chord.
    Buffer b(Samples(1.8));
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddMallet(b, 0.12 * i, Note(notes[i]), 0.6, 0.18);
    const std::vector<double> chord = {Note(72), Note(76), Note(79)};
    const int begin = Samples(0.48);
    for (int i = 0; begin + i < static_cast<int>(b.size()); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double vibrato = 1.0 + 0.004 * std::sin(2.0 * PI * 5.0 * t);
        double v = 0.0;
        for (double hz : chord)
            v += std::sin(2.0 * PI * hz * vibrato * t);
        b[begin + i] += 0.35 * Env(t, 0.05, 0.45) * v / 3.0;
    }
    AddMallet(b, 0.48, Note(84), 0.5, 0.4);
    return Finish(b);
}

Buffer ButtonTap() {
    // A small wooden tap.
    Buffer b(Samples(0.1));
    AddMallet(b, 0.0, 660.0, 1.0, 0.025);
    return Finish(b);
}

Buffer Restart() {
    // Trying again: a soft, rising breath of air, then two gentle notes (G5, C6) that say
    // "here we go" without sounding like a mistake.
    Buffer b(Samples(0.9));
    Noise noise(71);
    LowPass lp;
    const double whoosh = 0.3;
    for (int i = 0; i < Samples(whoosh); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double swell = std::sin(PI * t / whoosh);
        b[i] += 0.25 * swell * swell * lp.Step(noise.Next(), Lerp(300.0, 1200.0, t / whoosh));
    }
    AddMallet(b, 0.16, Note(79), 0.45, 0.16);
    AddMallet(b, 0.30, Note(84), 0.55, 0.22);
    return Finish(b);
}

// A soft brass voice, the mammoth's trunk: harmonics at 1/n that open up as the note swells
// (brass brightens when blown harder), through a gentle low-pass, with a slow vibrato.
// `hz` gives the pitch at each moment of the note; `gain` its level.
void AddTrunkNote(Buffer& out, double start, double length, const std::function<double(double)>& hz,
                  double gain, double attack = 0.06) {
    const int begin = Samples(start);
    const int n = Samples(length);
    Sine vibrato;
    LowPass lp;
    double phase = 0.0;
    for (int i = 0; i < n && begin + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double swell = std::min({1.0, t / attack, (length - t) / 0.12});
        const double f = hz(t) * (1.0 + 0.006 * vibrato.Step(5.0) * std::min(1.0, t / 0.25));
        phase += 2.0 * PI * f / RATE;
        double v = 0.0;
        const double open = 0.35 + 0.65 * swell;  // upper harmonics come in with the breath
        for (int h = 1; h <= 6; ++h)
            v += std::pow(open, h - 1) * std::sin(h * phase) / h;
        out[begin + i] += gain * std::max(0.0, swell) * lp.Step(v, 1800.0);
    }
}

// A closed-mouth hum: a sine with a quiet octave, swelling in and out.
void AddHum(Buffer& out, double start, double length, const std::function<double(double)>& hz, double gain) {
    const int begin = Samples(start);
    const int n = Samples(length);
    double phase = 0.0;
    for (int i = 0; i < n && begin + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double swell = std::sin(PI * t / length);
        phase += 2.0 * PI * hz(t) / RATE;
        out[begin + i] += gain * swell * swell * (std::sin(phase) + 0.18 * std::sin(2.0 * phase));
    }
}

Buffer MammothStart() {
    // The mammoth says hello at the start of a level: a low, round trumpet call sliding up
    // a fourth (G3 to C4) and a short answering toot.
    Buffer b(Samples(1.2));
    const double g3 = Note(55);
    const double c4 = Note(60);
    AddTrunkNote(
        b, 0.0, 0.62, [=](double t) { return Lerp(g3 * 0.97, c4, (t - 0.12) / 0.18); }, 0.9, 0.08);
    AddTrunkNote(
        b, 0.7, 0.4, [=](double) { return c4; }, 0.6);
    return Finish(b);
}

Buffer MammothHappy() {
    // The way home is clear: a cheerful "ta-da-daaa" on the trunk (C4, E4, G4), the last note
    // held with its vibrato.
    Buffer b(Samples(1.3));
    const int notes[] = {60, 64, 67};
    AddTrunkNote(
        b, 0.00, 0.16, [&](double) { return Note(notes[0]); }, 0.7, 0.03);
    AddTrunkNote(
        b, 0.16, 0.16, [&](double) { return Note(notes[1]); }, 0.7, 0.03);
    AddTrunkNote(
        b, 0.32, 0.9, [&](double) { return Note(notes[2]); }, 0.85, 0.05);
    return Finish(b);
}

Buffer MammothWaiting() {
    // Waiting for the way to clear: a soft, contented "mm-hm" hum low in the voice (F3, G3, F3).
    Buffer b(Samples(1.5));
    const double f3 = Note(53);
    const double g3 = Note(55);
    AddHum(
        b, 0.0, 0.65, [=](double) { return f3; }, 0.8);
    AddHum(
        b, 0.55, 0.9, [=](double t) { return Lerp(g3, f3, (t - 0.3) / 0.3); }, 0.8);
    return Finish(b);
}

Buffer MammothThinking() {
    // Pondering after a try that did not work: a low "hmm?" hum that rises like a question,
    // then a soft wooden tick of an idea.
    Buffer b(Samples(1.4));
    const double e3 = Note(52);
    const double a3 = Note(57);
    AddHum(
        b, 0.0, 1.0, [=](double t) { return Lerp(e3, a3, (t - 0.45) / 0.4); }, 0.85);
    AddMallet(b, 1.02, Note(69), 0.35, 0.08);
    return Finish(b);
}

Buffer MainTheme() {
    // Four bars at 100 beats a minute over C, A minor, F and G: a pad, a walking bass and a
    // marimba tune on the pentatonic scale. Rendered on a ring, so every tail that passes
    // the end sounds again at the start: the loop has no seam.
    constexpr double BEAT = 0.6;
    Buffer b(Samples(16 * BEAT));
    const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int bass[] = {48, 45, 41, 43};
    for (int bar = 0; bar < 4; ++bar) {
        std::vector<double> hz;
        for (int n : chords[bar])
            hz.push_back(Note(n));
        AddPad(b, bar * 4 * BEAT, 4 * BEAT + 0.3, hz, 0.16);
        AddMallet(b, bar * 4 * BEAT, Note(bass[bar]), 0.45, 0.35, true);
        AddMallet(b, (bar * 4 + 2) * BEAT, Note(bass[bar] + 7), 0.35, 0.3, true);
    }
    // Melody: (beat, midi note, length in beats as a ring time).
    const struct {
        double beat;
        int note;
    } tune[] = {
        {0, 76},  {1, 79},  {1.5, 81},  {2, 79},  {3, 76},   // C
        {4, 72},  {5, 76},  {6, 74},    {7, 72},             // Am
        {8, 69},  {9, 72},  {9.5, 74},  {10, 77}, {11, 76},  // F
        {12, 74}, {13, 71}, {13.5, 72}, {14, 74}, {15, 67},  // G, leading back to the top
    };
    for (const auto& n : tune)
        AddMallet(b, n.beat * BEAT, Note(n.note), 0.35, 0.25, true);
    return Finish(b, true);
}

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const Buffer& samples) {
    std::string pcm;
    pcm.reserve(samples.size() * 2);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Put16(pcm, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    std::string s = "RIFF";
    Put32(s, static_cast<std::uint32_t>(36 + pcm.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, 1);  // mono
    Put32(s, RATE);
    Put32(s, RATE * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, static_cast<std::uint32_t>(pcm.size()));
    s += pcm;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << s;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sounds OUTPUT_FOLDER   (normally assets/sounds)\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make-sounds: cannot create %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    const struct {
        const char* file;
        std::function<Buffer()> recipe;
    } sounds[] = {
        {"slice_start.wav", SliceStart},
        {"slice_end.wav", SliceEnd},
        {"pop.wav", Pop},
        {"thud.wav", Thud},
        {"sizzle.wav", Sizzle},
        {"lava_bubbling.wav", LavaBubbling},
        {"chime.wav", Chime},
        {"mammoth_steps.wav", MammothSteps},
        {"level_complete.wav", LevelComplete},
        {"button_tap.wav", ButtonTap},
        {"restart.wav", Restart},
        {"mammoth_start.wav", MammothStart},
        {"mammoth_happy.wav", MammothHappy},
        {"mammoth_waiting.wav", MammothWaiting},
        {"mammoth_thinking.wav", MammothThinking},
        {"main_theme.wav", MainTheme},
    };
    for (const auto& s : sounds) {
        const Buffer b = s.recipe();
        const auto path = folder / s.file;
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "make-sounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%-20s %6.3f s\n", s.file, static_cast<double>(b.size()) / RATE);
    }
    return 0;
}
