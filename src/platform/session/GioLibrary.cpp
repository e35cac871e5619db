// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/GioLibrary.h"

#include <dlfcn.h>

namespace dayscape::gio {

namespace {

// The name of GIO 2's library in every distribution; GObject comes with it.
constexpr const char* LibraryName = "libgio-2.0.so.0";

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const Functions* loadOnce() {
    // Never closed: GIO keeps threads and types of its own to the end of the process.
    void* library = ::dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static Functions functions;
    bool all = true;
#define DAYSCAPE_GIO_RESOLVE(name) all = resolve(library, #name, functions.name) && all;
    DAYSCAPE_GIO_FUNCTIONS(DAYSCAPE_GIO_RESOLVE)
#undef DAYSCAPE_GIO_RESOLVE
    return all ? &functions : nullptr;
}

} // namespace

const Functions* Load() {
    static const Functions* const functions = loadOnce();
    return functions;
}

} // namespace dayscape::gio
