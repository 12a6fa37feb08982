#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

namespace eng {

// A shared library opened when it is first needed rather than with the program
// (SDL_LoadObject): every library a program links is mapped and relocated before main()
// runs, with every library it links in turn, whether or not the run uses it.
class LateLibrary {
  public:
    // The first of `names` that opens (the library's file name on each system), or null with
    // the reason in `why`. The library stays loaded for the process.
    static void* Open(std::initializer_list<const char*> names, std::string& why);
    // Sets `out` to the library's function `name`; false, with the reason in `why`, when the
    // library has none.
    template <typename F>
    static bool Bind(void* library, const char* name, F& out, std::string& why) {
        void* address = Find(library, name, why);
        // The address of a function in an object pointer: copied, as POSIX dlsym prescribes.
        static_assert(sizeof(F) == sizeof(void*));
        std::memcpy(&out, &address, sizeof out);
        return address != nullptr;
    }

  private:
    static void* Find(void* library, const char* name, std::string& why);
};

}  // namespace eng
