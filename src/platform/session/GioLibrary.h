// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GIO, loaded the first time the program needs it. Linked in, GIO and the libraries it brings
// (GObject, libmount, libselinux, ...) would be loaded at every start, --render's too, for the one
// moment a wallpaper is handed to a desktop that keeps its settings in GSettings. GLib itself is
// loaded with Qt and is linked as usual.
//
// GIO's headers use "signals" as a name, which Qt's keywords would take for theirs: no Qt header
// goes beside this one.

#include <gio/gio.h>
// Only to tell GIO's stand-in backend from a real one.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

namespace dayscape::gio {

// The functions of GIO and GObject the program calls.
#define DAYSCAPE_GIO_FUNCTIONS(X)                                                                                      \
    X(g_bus_get_sync)                                                                                                  \
    X(g_dbus_connection_set_exit_on_close)                                                                             \
    X(g_object_unref)                                                                                                  \
    X(g_settings_apply)                                                                                                \
    X(g_settings_backend_get_default)                                                                                  \
    X(g_settings_delay)                                                                                                \
    X(g_settings_get_string)                                                                                           \
    X(g_settings_is_writable)                                                                                          \
    X(g_settings_new_full)                                                                                             \
    X(g_settings_schema_get_key)                                                                                       \
    X(g_settings_schema_get_path)                                                                                      \
    X(g_settings_schema_has_key)                                                                                       \
    X(g_settings_schema_key_get_value_type)                                                                            \
    X(g_settings_schema_key_range_check)                                                                               \
    X(g_settings_schema_key_unref)                                                                                     \
    X(g_settings_schema_source_get_default)                                                                            \
    X(g_settings_schema_source_lookup)                                                                                 \
    X(g_settings_schema_unref)                                                                                         \
    X(g_settings_set_value)                                                                                            \
    X(g_settings_sync)                                                                                                 \
    X(g_type_name)

struct Functions {
#define DAYSCAPE_GIO_MEMBER(name) decltype(&::name) name = nullptr;
    DAYSCAPE_GIO_FUNCTIONS(DAYSCAPE_GIO_MEMBER)
#undef DAYSCAPE_GIO_MEMBER
};

// GIO's functions, every one of them found; nullptr when the library or any of them is missing.
// Loaded on the first call, from any thread, and kept to the end of the program.
const Functions* Load();

} // namespace dayscape::gio
