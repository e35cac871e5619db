// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session/GSettingsChange.h"

#include "platform/session/GioLibrary.h"

#include <future>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

namespace dayscape {

namespace {

enum class Backend { StandIn, Dconf, Other };

Backend defaultBackend(const gio::Functions& gio) {
    GSettingsBackend* backend = gio.g_settings_backend_get_default();
    const std::string_view type = gio.g_type_name(G_TYPE_FROM_INSTANCE(backend));
    gio.g_object_unref(backend);
    // With no real backend GIO falls back to one in memory, which no other program reads: the
    // desktop would never see the change. Only a session that asks for it (a test, a benchmark)
    // gets it.
    const char* chosen = g_getenv("GSETTINGS_BACKEND");
    if (type == "GMemorySettingsBackend" && !(chosen && std::string_view(chosen) == "memory"))
        return Backend::StandIn;
    return type == "DConfSettingsBackend" ? Backend::Dconf : Backend::Other;
}

// dconf reaches its service over the session bus that GIO shares within the process, and GIO ends a
// process whose shared bus closes: the connection is made here first, without that. nullptr when
// there is no session bus.
GDBusConnection* sessionBusKeptOpen(const gio::Functions& gio) {
    GError* error = nullptr;
    GDBusConnection* bus = gio.g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_error_free(error);
        return nullptr;
    }
    gio.g_dbus_connection_set_exit_on_close(bus, FALSE);
    return bus;
}

// Sets one key within the delayed change; the schema's own checks decide first, as a failed set
// would otherwise cost a warning from GIO.
KeyOutcome setKey(const gio::Functions& gio, GSettings* settings, GSettingsSchema* schema,
                  const StringSetting& setting) {
    const char* key = setting.key.c_str();
    if (!gio.g_settings_schema_has_key(schema, key))
        return KeyOutcome::Missing;
    GSettingsSchemaKey* schemaKey = gio.g_settings_schema_get_key(schema, key);
    const bool isString =
        g_variant_type_equal(gio.g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_STRING);
    GVariant* value = g_variant_ref_sink(g_variant_new_string(setting.value.c_str()));
    const bool inRange = isString && gio.g_settings_schema_key_range_check(schemaKey, value);
    gio.g_settings_schema_key_unref(schemaKey);
    KeyOutcome outcome = KeyOutcome::Missing;
    if (inRange)
        outcome = gio.g_settings_is_writable(settings, key) && gio.g_settings_set_value(settings, key, value)
                      ? KeyOutcome::Set
                      : KeyOutcome::Refused;
    g_variant_unref(value);
    return outcome;
}

bool holds(const gio::Functions& gio, GSettings* settings, const StringSetting& setting) {
    gchar* now = gio.g_settings_get_string(settings, setting.key.c_str());
    const bool same = setting.value == now;
    g_free(now);
    return same;
}

GSettingsChange changeIn(const gio::Functions& gio, const std::string& schemaId,
                         const std::vector<StringSetting>& settings) {
    GSettingsChange change;
    // g_settings_new() ends the process when the schema is missing: it is looked up first.
    GSettingsSchemaSource* source = gio.g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? gio.g_settings_schema_source_lookup(source, schemaId.c_str(), TRUE) : nullptr;
    if (!schema || !gio.g_settings_schema_get_path(schema)) {
        if (schema)
            gio.g_settings_schema_unref(schema);
        change.result = GSettingsChange::Result::NoSchema;
        return change;
    }
    const Backend backend = defaultBackend(gio);
    GDBusConnection* bus = backend == Backend::Dconf ? sessionBusKeptOpen(gio) : nullptr;
    if (backend == Backend::StandIn || (backend == Backend::Dconf && !bus)) {
        gio.g_settings_schema_unref(schema);
        change.result = backend == Backend::Dconf ? GSettingsChange::Result::NoBus : GSettingsChange::Result::NoBackend;
        return change;
    }
    GSettings* handle = gio.g_settings_new_full(schema, nullptr, nullptr);
    // Held back and applied together: the desktop sees one change of all the keys.
    gio.g_settings_delay(handle);
    bool any = false;
    for (const StringSetting& setting : settings) {
        change.keys.push_back(setKey(gio, handle, schema, setting));
        any = any || change.keys.back() == KeyOutcome::Set;
    }
    if (any)
        gio.g_settings_apply(handle);
    // Waits until the backend has taken it: dconf's service has written it to its database.
    gio.g_settings_sync();
    // A change the service did not take (no session bus, no dconf service, refused there) is only
    // a warning of GIO's; the value read back tells.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (change.keys[i] == KeyOutcome::Set && !holds(gio, handle, settings[i]))
            change.keys[i] = KeyOutcome::Lost;
    }
    gio.g_object_unref(handle);
    gio.g_settings_schema_unref(schema);
    // dconf holds the connection on from here.
    if (bus)
        gio.g_object_unref(bus);
    change.result = GSettingsChange::Result::Applied;
    return change;
}

GSettingsChange changeNow(const std::string& schemaId, const std::vector<StringSetting>& settings) {
    const gio::Functions* gio = gio::Load();
    if (!gio)
        return {.result = GSettingsChange::Result::NoGio};
    return changeIn(*gio, schemaId, settings);
}

struct Job {
    std::string schema;
    std::vector<StringSetting> settings;
    std::promise<GSettingsChange> done;
};

} // namespace

void PrepareGSettings() {
    const auto prepare = [] {
        const gio::Functions* gio = gio::Load();
        if (!gio)
            return;
        gio->g_settings_schema_source_get_default();
        // The connection is kept for the process: let go before dconf takes it, it would be made anew.
        if (defaultBackend(*gio) == Backend::Dconf)
            sessionBusKeptOpen(*gio);
    };
    try {
        std::thread(prepare).detach();
    } catch (const std::system_error&) {
        // The change does it all itself.
    }
}

GSettingsChange ChangeGSettings(const std::string& schema, const std::vector<StringSetting>& settings,
                                std::chrono::milliseconds timeout) {
    auto job = std::make_shared<Job>(Job{schema, settings, {}});
    std::future<GSettingsChange> answer = job->done.get_future();
    try {
        // The thread owns the job with the caller, so either may finish first.
        std::thread([job] { job->done.set_value(changeNow(job->schema, job->settings)); }).detach();
    } catch (const std::system_error&) {
        // No thread to wait on within a bound: nothing is tried, as when the service is silent.
        return {};
    }
    if (answer.wait_for(timeout) != std::future_status::ready)
        return {};
    return answer.get();
}

} // namespace dayscape
