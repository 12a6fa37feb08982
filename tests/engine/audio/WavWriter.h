#pragma once

// Writes small sound files for the audio tests.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

inline void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit PCM WAV of `seconds` of a quiet tone; `dataBytesClaimed` > 0 overrides the data
// chunk's size field (for truncated files).
inline std::string WavBytes(double seconds, int rate = 22050, int channels = 1,
                            std::uint32_t dataBytesClaimed = 0) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::string pcm;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(3000.0 * std::sin(i * 0.05));
        for (int c = 0; c < channels; ++c)
            Put16(pcm, static_cast<std::uint16_t>(v));
    }
    std::string s = "RIFF";
    Put32(s, static_cast<std::uint32_t>(36 + pcm.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<std::uint16_t>(channels));
    Put32(s, static_cast<std::uint32_t>(rate));
    Put32(s, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(s, static_cast<std::uint16_t>(channels * 2));
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytesClaimed ? dataBytesClaimed : static_cast<std::uint32_t>(pcm.size()));
    return s + pcm;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// One Ogg page: header, segment table, body.
inline std::string OggPage(std::uint64_t granule, const std::string& body) {
    std::string s = "OggS";
    s += '\0';
    s += '\0';
    for (int i = 0; i < 8; ++i)
        s += static_cast<char>((granule >> (8 * i)) & 0xFF);
    s += std::string(12, '\0');  // serial, sequence, checksum: not read for the length
    s += static_cast<char>(1);
    s += static_cast<char>(body.size());
    return s + body;
}

// The frame of an Ogg Vorbis file as far as its length goes: the identification header
// and a last page whose granule position is the sample count.
inline std::string OggBytes(std::uint32_t rate, std::uint8_t channels, std::uint64_t samples) {
    std::string id = "\x01vorbis";
    Put32(id, 0);
    id += static_cast<char>(channels);
    Put32(id, rate);
    id += std::string(14, '\0');
    return OggPage(0, id) + OggPage(~0ULL, std::string(20, 'x')) + OggPage(samples, std::string(20, 'y'));
}

}  // namespace audiotest
