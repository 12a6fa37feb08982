#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/audio/internal/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the sound file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

struct Format {
    long long frames = 0;
    int frequency = 0;
    int channels = 0;
};

// RIFF/WAVE: the "fmt " chunk gives the layout, the "data" chunk's size the length.
Format ReadWav(const std::filesystem::path& file, const std::vector<unsigned char>& b) {
    Format f;
    int blockAlign = 0;
    bool haveFmt = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = Le32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            if (size < 16 || at + 8 + 16 > b.size()) Bad(file, "the \"fmt \" chunk is too short");
            const int tag = Le16(body);
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                Bad(file, "\"fmt \" format " + std::to_string(tag) + " is not PCM");
            f.channels = Le16(body + 2);
            f.frequency = static_cast<int>(Le32(body + 4));
            blockAlign = Le16(body + 12);
            haveFmt = true;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            if (!haveFmt) Bad(file, "\"data\" comes before \"fmt \"");
            if (f.channels <= 0 || f.frequency <= 0 || blockAlign <= 0)
                Bad(file, "\"fmt \" has no channels, rate or block size");
            // A truncated file plays what it holds.
            const std::size_t held = std::min<std::size_t>(size, b.size() - (at + 8));
            f.frames = static_cast<long long>(held / static_cast<std::size_t>(blockAlign));
            return f;
        }
        at += 8 + size + (size & 1u);
    }
    Bad(file, haveFmt ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

// Ogg Vorbis: the identification header gives channels and rate, the last page's granule
// position the number of samples per channel.
Format ReadOgg(const std::filesystem::path& file, const std::vector<unsigned char>& b) {
    Format f;
    if (b.size() < 27) Bad(file, "too short for an Ogg page");
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0)
        Bad(file, "the first Ogg packet is not a Vorbis identification header");
    f.channels = b[packet + 11];
    f.frequency = static_cast<int>(Le32(&b[packet + 12]));
    if (f.channels <= 0 || f.frequency <= 0) Bad(file, "the Vorbis header has no channels or rate");
    for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (std::memcmp(&b[at], "OggS", 4) == 0) {
            const std::uint64_t granule = Le64(&b[at + 6]);
            if (granule == ~0ULL) continue;  // a page where no packet ends
            f.frames = static_cast<long long>(granule);
            return f;
        }
    }
    Bad(file, "no Ogg page with a sample position");
}

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string name) {
    const std::vector<unsigned char> bytes = ReadBytes(file);
    Format f;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(&bytes[8], "WAVE", 4) == 0) {
        f = ReadWav(file, bytes);
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        f = ReadOgg(file, bytes);
    } else {
        Bad(file, "neither a WAV nor an Ogg Vorbis file");
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name.empty() ? file.stem().string() : std::move(name);
    clip->file_ = file;
    clip->frames_ = f.frames;
    clip->frequency_ = f.frequency;
    clip->channels_ = f.channels;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    const std::string base(assetPath);
    std::optional<std::filesystem::path> found;
    for (const char* ext : {".wav", ".ogg", ""}) {
        if ((found = Resources::Find(base + ext))) break;
    }
    if (!found)
        throw AssetNotFoundError("Cannot find sound '" + base + "' (" + base + ".wav or .ogg)",
                                 base + ".wav");
    auto clip = FromFile(*found, std::filesystem::path(base).filename().string());
    cache.emplace(base, clip);
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

AudioClip::~AudioClip() {
    ReleaseChunk();
}

Mix_Chunk* AudioClip::Chunk() {
    if (chunk_ || chunkFailed_ || !AudioDevice::IsOpen()) return chunk_;
    chunk_ = Mix_LoadWAV(file_.string().c_str());
    if (!chunk_) {
        chunkFailed_ = true;
        Log::Warning("Cannot decode sound " + file_.string() + " for the device: " + Mix_GetError() +
                     "; it plays silently");
        return nullptr;
    }
    AudioDevice::Track(*this);
    return chunk_;
}

void AudioClip::ReleaseChunk() {
    if (!chunk_) return;
    AudioDevice::Untrack(*this);
    if (AudioDevice::IsOpen()) Mix_FreeChunk(chunk_);  // halts the channels that play it
    chunk_ = nullptr;
}

void FieldTraits<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out,
                                                   ReadContext& ctx) {
    out.reset();
    if (v.is_null()) return;
    if (!v.is_string())
        ctx.Fail(std::string("expected a sound path (\"sounds/pop\"), got ") + JsonKindName(v));
    try {
        out = AudioClip::Load(v.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace eng
