#include "game/progress/UserPrefsIO.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace game {

UserPrefsIO::UserPrefsIO(std::string name) : name_(std::move(name)) {}

void UserPrefsIO::Read() {
    content_.clear();
    loadError_.clear();
    try {
        eng::PreferenceStore& store = eng::PlayerPrefs::Store();
        store.RetryLoad();  // a store that was read stays as it is in memory
        loadError_ = store.loadError();
        content_ = store.GetString(name_);
    } catch (const std::exception& e) {  // no folder to keep the store in
        loadError_ = e.what();
    }
    if (!loadError_.empty()) eng::Log::Error("Content IO \"" + name_ + "\" cannot be read: " + loadError_);
}

void UserPrefsIO::Load() {
    Read();
    loaded_ = true;
}

void UserPrefsIO::ForceReload() {
    Read();
}

void UserPrefsIO::Commit() {
    eng::PreferenceStore* store = nullptr;
    try {
        store = &eng::PlayerPrefs::Store();
    } catch (const std::exception& e) {
        throw ContentIOError(name_, e.what());
    }
    if (!loadError_.empty()) {
        // The content was made without what the store held. Only when the store can be read
        // now and holds nothing under the name is there nothing to lose by writing.
        if (!store->RetryLoad())
            throw ContentIOError(
                name_,
                "the preference store could not be read, so it is not written over: " + store->loadError());
        if (!store->GetString(name_).empty())
            throw ContentIOError(
                name_, "the preference store could not be read when this store was loaded (" + loadError_ +
                           ") and holds text under \"" + name_ +
                           "\" that was never read; it is not written over");
        loadError_.clear();
    }
    try {
        store->SetString(name_, content_);
    } catch (const std::invalid_argument& e) {
        throw ContentIOError(name_, e.what());
    }
    const eng::SaveResult saved = store->Save();
    if (!saved) throw ContentIOError(name_, saved.error);
}

}  // namespace game
