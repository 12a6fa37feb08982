// The sounds made by tools/make-sounds, as the game ships them: readable, short, soft.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Resources.h"

namespace {

struct Pcm {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<double> samples;  // -1..1
};

// Reads the canonical 44-byte-header files the tool writes.
Pcm ReadPcm(const std::string& asset) {
    Pcm p;
    const auto path = eng::Resources::Find(asset);
    if (!path) return p;
    std::ifstream in(*path, std::ios::binary);
    std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 44) return p;
    p.channels = b[22] | b[23] << 8;
    p.rate = static_cast<int>(b[24] | b[25] << 8 | b[26] << 16 | static_cast<unsigned>(b[27]) << 24);
    p.bits = b[34] | b[35] << 8;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(b[i] | b[i + 1] << 8);
        p.samples.push_back(v / 32768.0);
    }
    return p;
}

double Peak(const std::vector<double>& s) {
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

// Mean-square slope over mean-square level: (2 sin(pi f / rate))^2 for a tone of f Hz, so it
// measures how much of the sound sits high up. Harsh sounds (hard clicks, raw noise) score high.
double Brightness(const std::vector<double>& s) {
    double level = 0.0;
    double slope = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        level += s[i] * s[i];
        slope += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    return slope / level;
}

double BrightnessOfTone(double hz, int rate) {
    const double x = 2.0 * std::sin(3.141592653589793 * hz / rate);
    return x * x;
}

TEST(ShippedSoundsTest, EveryEffectIsShortSoftAndStartsAndEndsInSilence) {
    const struct {
        const char* name;
        double maxSeconds;
    } effects[] = {
        {"slice_start", 0.5},
        {"slice_end", 0.5},
        {"pop", 0.3},
        {"thud", 0.6},
        {"sizzle", 1.5},
        {"chime", 1.5},
        {"mammoth_steps", 1.0},
        {"level_complete", 3.0},
        {"button_tap", 0.2},
        {"restart", 1.0},
        {"mammoth_start", 1.5},
        {"mammoth_happy", 1.5},
        {"mammoth_waiting", 2.0},
        {"mammoth_thinking", 2.0},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.name);
        const Pcm p = ReadPcm(std::string("sounds/") + e.name + ".wav");
        ASSERT_FALSE(p.samples.empty());
        EXPECT_EQ(p.channels, 1);
        EXPECT_EQ(p.bits, 16);
        EXPECT_EQ(p.rate, 22050);
        EXPECT_LE(p.samples.size(), static_cast<std::size_t>(e.maxSeconds * p.rate));
        EXPECT_DOUBLE_EQ(eng::AudioClip::Load(std::string("sounds/") + e.name)->length(),
                         static_cast<double>(p.samples.size()) / p.rate);
        EXPECT_NEAR(Peak(p.samples), 0.5, 0.01);  // -6 dBFS, never clipped
        // No click at either end.
        EXPECT_LT(std::abs(p.samples.front()), 0.01);
        EXPECT_LT(std::abs(p.samples.back()), 0.01);
        // Mostly below 3.5 kHz: soft, not shrill.
        EXPECT_LT(Brightness(p.samples), BrightnessOfTone(3500.0, p.rate));
    }
}

TEST(ShippedSoundsTest, TheMainThemeLoopsWithoutASeam) {
    const Pcm p = ReadPcm("sounds/main_theme.wav");
    ASSERT_FALSE(p.samples.empty());
    EXPECT_EQ(p.channels, 1);
    EXPECT_EQ(p.rate, 22050);
    const double seconds = static_cast<double>(p.samples.size()) / p.rate;
    EXPECT_GT(seconds, 5.0);
    EXPECT_LT(seconds, 20.0);
    EXPECT_NEAR(Peak(p.samples), 0.5, 0.01);
    // The step from the last sample back to the first is no bigger than the steps inside.
    double biggestStep = 0.0;
    for (std::size_t i = 1; i < p.samples.size(); ++i)
        biggestStep = std::max(biggestStep, std::abs(p.samples[i] - p.samples[i - 1]));
    EXPECT_LE(std::abs(p.samples.front() - p.samples.back()), biggestStep);
    // And the sound does not drop out around the seam: the level there is like elsewhere.
    auto rms = [&](std::size_t from, std::size_t n) {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = p.samples[(from + i) % p.samples.size()];
            sum += v * v;
        }
        return std::sqrt(sum / n);
    };
    const std::size_t window = 2205;  // 0.1 s
    EXPECT_GT(rms(p.samples.size() - window / 2, window), 0.3 * rms(p.samples.size() / 2, window));
    EXPECT_LT(Brightness(p.samples), BrightnessOfTone(3500.0, p.rate));
}

}  // namespace
