// The preference file ("prefs.json" in the user's data folder) read by PreferenceStore. The
// store never throws on a bad file: it sets the file aside and starts empty. What it reads
// back must be what it would write (no non-finite float), and a save followed by a fresh
// read must give the same values.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzHarness.h"
#include "engine/platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// Keys looked up: the ones the input names (when it parses at all), and a few it may not.
constexpr std::size_t MAX_KEYS = 64;

std::vector<std::string> KeysNamedIn(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> keys = {"", "missing", "volume"};
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!doc.is_object()) return keys;
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return keys;
    for (const auto& item : values->items()) {
        if (keys.size() >= MAX_KEYS) break;
        keys.push_back(item.key());
    }
    return keys;
}

struct Read {
    bool has;
    std::string text;
    int integer;
    float number;
    bool operator==(const Read& o) const {
        return has == o.has && text == o.text && integer == o.integer &&
               (number == o.number || (std::isnan(number) && std::isnan(o.number)));
    }
};

Read ReadKey(eng::PreferenceStore& store, const std::string& key) {
    return {store.HasKey(key), store.GetString(key), store.GetInt(key), store.GetFloat(key)};
}

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    Folder() = fs::path(std::getenv("XDG_DATA_HOME")) / "prefs";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder());
    const fs::path file = Folder() / eng::PlayerPrefs::FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::vector<std::string> keys = KeysNamedIn(data, size);
    fuzz::Accept<>::Run([&] {
        eng::PreferenceStore store(file);
        std::vector<Read> before;
        for (const std::string& key : keys) {
            before.push_back(ReadKey(store, key));
            if (!std::isfinite(before.back().number))
                fuzz::Finding("preference \"" + key + "\" reads as a float that is not finite");
        }
        const eng::SaveResult saved = store.Save();
        if (!saved.ok()) return;
        eng::PreferenceStore again(file);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (!(ReadKey(again, keys[i]) == before[i]))
                fuzz::Finding("preference \"" + keys[i] + "\" reads differently after a save");
        }
    });
    return 0;
}
