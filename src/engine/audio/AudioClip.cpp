#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/AudioDevice.h"
#include "engine/audio/internal/Mixer.h"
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

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

// Only the parts that give the length are read: chunk headers of a WAV, the first and the
// last page of an Ogg stream (the sample data is decoded later, for the device).
class SoundFile {
  public:
    explicit SoundFile(const std::filesystem::path& file) : file_(file), in_(file, std::ios::binary) {
        if (!in_) Bad(file, "cannot open the sound file");
        in_.seekg(0, std::ios::end);
        size_ = static_cast<std::uint64_t>(in_.tellg());
    }
    std::uint64_t size() const { return size_; }
    // Up to `n` bytes at `offset` (fewer at the end of the file).
    std::vector<unsigned char> Read(std::uint64_t offset, std::size_t n) {
        if (offset >= size_) return {};
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
        std::vector<unsigned char> bytes(n);
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
        if (in_.gcount() != static_cast<std::streamsize>(n)) Bad(file_, "cannot read the sound file");
        return bytes;
    }

  private:
    std::filesystem::path file_;
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

struct Format {
    long long frames = 0;
    long long frequency = 0;  // as the header has it, checked before it is stored
    int channels = 0;
    // WAV only: where the "fmt " body and the sample data lie, and how many bytes of each
    // the file really holds (a chunk's declared size may be anything).
    std::uint64_t fmtAt = 0;
    std::size_t fmtBytes = 0;
    std::uint64_t dataAt = 0;
    std::uint64_t dataBytes = 0;
};

// RIFF/WAVE: the "fmt " chunk gives the layout, the "data" chunk's size the length.
Format ReadWav(const std::filesystem::path& file, SoundFile& in) {
    Format f;
    int blockAlign = 0;
    bool haveFmt = false;
    std::uint64_t at = 12;
    while (at + 8 <= in.size()) {
        const std::vector<unsigned char> header = in.Read(at, 8);
        const std::uint32_t size = Le32(&header[4]);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            const std::vector<unsigned char> body = in.Read(at + 8, 16);
            if (size < 16 || body.size() < 16) Bad(file, "the \"fmt \" chunk is too short");
            const int tag = Le16(&body[0]);
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                Bad(file, "\"fmt \" format " + std::to_string(tag) + " is not PCM");
            f.channels = Le16(&body[2]);
            f.frequency = Le32(&body[4]);
            blockAlign = Le16(&body[12]);
            haveFmt = true;
            // The extensible layout, the longest SDL reads, is 40 bytes; anything after is padding.
            f.fmtAt = at + 8;
            f.fmtBytes = static_cast<std::size_t>(std::min<std::uint64_t>({size, 40, in.size() - f.fmtAt}));
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            if (!haveFmt) Bad(file, "\"data\" comes before \"fmt \"");
            if (f.channels <= 0 || f.frequency <= 0 || blockAlign <= 0)
                Bad(file, "\"fmt \" has no channels, rate or block size");
            // A truncated file plays what it holds.
            const std::uint64_t held = std::min<std::uint64_t>(size, in.size() - (at + 8));
            if (held > static_cast<std::uint64_t>(AudioClip::MAX_WAV_DATA_BYTES)) {
                Bad(file, "\"data\" holds " + std::to_string(held) + " bytes, more than " +
                              std::to_string(AudioClip::MAX_WAV_DATA_BYTES));
            }
            f.frames = static_cast<long long>(held / static_cast<std::uint64_t>(blockAlign));
            f.dataAt = at + 8;
            f.dataBytes = held;
            return f;
        }
        at += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    Bad(file, haveFmt ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

// Ogg Vorbis: the identification header gives channels and rate, the last page's granule
// position the number of samples per channel. A page is at most 65307 bytes, so the last
// page header lies within the file's last 65307 bytes.
Format ReadOgg(const std::filesystem::path& file, SoundFile& in) {
    Format f;
    const std::vector<unsigned char> b = in.Read(0, 27 + 255 + 30);
    if (b.size() < 27) Bad(file, "too short for an Ogg page");
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0)
        Bad(file, "the first Ogg packet is not a Vorbis identification header");
    f.channels = b[packet + 11];
    f.frequency = Le32(&b[packet + 12]);
    if (f.channels <= 0 || f.frequency <= 0) Bad(file, "the Vorbis header has no channels or rate");
    constexpr std::uint64_t TAIL = 65307 + 27;
    const std::uint64_t from = in.size() > TAIL ? in.size() - TAIL : 0;
    const std::vector<unsigned char> tail = in.Read(from, static_cast<std::size_t>(in.size() - from));
    for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (std::memcmp(&tail[at], "OggS", 4) == 0) {
            const std::uint64_t granule = Le64(&tail[at + 6]);
            if (granule == ~0ULL) continue;  // a page where no packet ends
            f.frames = static_cast<long long>(granule);
            return f;
        }
    }
    Bad(file, "no Ogg page with a sample position");
}

// A byte count of any size as text: it may be far beyond a long long.
std::string WholeNumber(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0Lf", value);
    return text;
}

// What SDL_mixer would be asked to decode: it converts the whole clip to the device's
// format on load, whatever that costs.
void CheckBounds(const std::filesystem::path& file, const Format& f) {
    if (f.frequency < AudioClip::MIN_FREQUENCY || f.frequency > AudioClip::MAX_FREQUENCY) {
        Bad(file, "sample rate " + std::to_string(f.frequency) + " Hz is outside " +
                      std::to_string(AudioClip::MIN_FREQUENCY) + " to " +
                      std::to_string(AudioClip::MAX_FREQUENCY) + " Hz");
    }
    if (f.channels > AudioClip::MAX_CHANNELS) {
        Bad(file, std::to_string(f.channels) + " channels are more than " +
                      std::to_string(AudioClip::MAX_CHANNELS));
    }
    const long double decoded = static_cast<long double>(f.frames) * AudioDevice::FREQUENCY / f.frequency *
                                AudioDevice::BYTES_PER_FRAME;
    if (decoded > static_cast<long double>(AudioClip::MAX_DECODED_BYTES)) {
        Bad(file, "decoded size: " + std::to_string(f.frames) + " samples at " + std::to_string(f.frequency) +
                      " Hz take " + WholeNumber(decoded) + " bytes for the device, more than " +
                      std::to_string(AudioClip::MAX_DECODED_BYTES));
    }
}

void AppendTag(std::vector<unsigned char>& out, const char* tag, std::uint32_t value) {
    out.insert(out.end(), tag, tag + 4);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendChunk(std::vector<unsigned char>& out, const char* tag, const std::vector<unsigned char>& body) {
    AppendTag(out, tag, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1u) out.push_back(0);
}

// SDL's WAV reader allocates each chunk's declared size before reading it, so a 44-byte file
// declaring a 4 GB "data" chunk asks for 4 GB. SDL_mixer is given a copy that holds only the
// "fmt " and "data" chunks, each declared at the size the file really holds.
std::vector<unsigned char> CanonicalWav(const std::filesystem::path& file) {
    SoundFile in(file);
    const Format f = ReadWav(file, in);
    const std::vector<unsigned char> fmt = in.Read(f.fmtAt, f.fmtBytes);
    const std::vector<unsigned char> data = in.Read(f.dataAt, static_cast<std::size_t>(f.dataBytes));
    std::vector<unsigned char> out;
    out.reserve(12 + 8 + fmt.size() + 1 + 8 + data.size() + 1);
    AppendTag(out, "RIFF", 0);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    AppendChunk(out, "fmt ", fmt);
    AppendChunk(out, "data", data);
    const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int k = 0; k < 4; ++k)
        out[4 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(riffSize >> (8 * k));
    return out;
}

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string name) {
    SoundFile in(file);
    const std::vector<unsigned char> magic = in.Read(0, 12);
    Format f;
    const bool wav = magic.size() >= 12 && std::memcmp(magic.data(), "RIFF", 4) == 0 &&
                     std::memcmp(&magic[8], "WAVE", 4) == 0;
    if (wav) {
        f = ReadWav(file, in);
    } else if (magic.size() >= 4 && std::memcmp(magic.data(), "OggS", 4) == 0) {
        f = ReadOgg(file, in);
    } else {
        Bad(file, in.size() == 0 ? "is empty: neither a WAV nor an Ogg Vorbis file"
                                 : "neither a WAV nor an Ogg Vorbis file");
    }
    CheckBounds(file, f);
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name.empty() ? file.stem().string() : std::move(name);
    clip->file_ = file;
    clip->frames_ = f.frames;
    clip->frequency_ = static_cast<int>(f.frequency);
    clip->channels_ = f.channels;
    clip->wav_ = wav;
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
    if (chunk_ || chunkFailed_) return chunk_;
    // Samples are asked for to be played: the running game's device opens now if it has not.
    if (AudioSystem* system = AudioSystem::TryCurrent(); system && !system->deviceAsked())
        system->OpenDevice();
    if (!AudioDevice::InUse()) return chunk_;
    std::string why;
    try {
        if (wav_) {
            const std::vector<unsigned char> bytes = CanonicalWav(file_);
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            chunk_ = rw ? mixer::api().LoadWAV_RW(rw, /*freesrc=*/1) : nullptr;
        } else {
            chunk_ = mixer::api().LoadWAV_RW(SDL_RWFromFile(file_.string().c_str(), "rb"), /*freesrc=*/1);
        }
        if (!chunk_) why = SDL_GetError();
    } catch (const std::exception& e) {
        why = e.what();  // the file changed since it was first read
    }
    if (!chunk_) {
        chunkFailed_ = true;
        Log::Warning("Cannot decode sound " + file_.string() + " for the device: " + why +
                     "; it plays silently");
        return nullptr;
    }
    AudioDevice::Track(*this);
    return chunk_;
}

void AudioClip::ReleaseChunk() {
    if (!chunk_) return;
    AudioDevice::Untrack(*this);
    if (AudioDevice::IsOpen()) mixer::api().FreeChunk(chunk_);  // halts the channels that play it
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
