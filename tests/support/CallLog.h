// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fakes were asked to do, in one sequence for all of them: a test reads the calls of one
// service, or the order across services where that order shows outside the program.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dayscape::test {

// The services as the log names them.
namespace call {
inline constexpr std::string_view Read = "read";           // a settings value read: "file|section|key"
inline constexpr std::string_view Write = "write";         // a settings value written: "file|section|key=value"
inline constexpr std::string_view Help = "help";           // "show FILE", "quit FILE"
inline constexpr std::string_view Picture = "picture";     // a picture file the loader was asked for
inline constexpr std::string_view Wallpaper = "wallpaper"; // "PATH|COMMAND" handed to the desktop
inline constexpr std::string_view Window = "window";       // "move X,Y", "events", "capture PATH", "hide window", "end"
inline constexpr std::string_view Dialog = "dialog";       // what a scripted dialog was clicked and closed
inline constexpr std::string_view Tell = "tell";           // "TITLE: TEXT" told to the user
inline constexpr std::string_view Startup = "startup";     // the session's start-up: "write NAME", "enable UNIT"...
inline constexpr std::string_view Sync = "sync";           // "start", "url URL", "password TEXT"
inline constexpr std::string_view Alarm = "alarm";         // "set N ms", "cancel"
inline constexpr std::string_view Notify = "notify";       // "TITLE|BODY" shown by the desktop
inline constexpr std::string_view SyncDialog = "sync dialog"; // "ask URL|STATUS", "status STATUS"
} // namespace call

class CallLog {
public:
    void add(std::string_view service, std::string call) {
        m_entries.push_back({std::string(service), std::move(call)});
    }
    // The calls of one service, in order, without its name.
    std::vector<std::string> of(std::string_view service) const {
        std::vector<std::string> calls;
        for (const Entry& entry : m_entries) {
            if (entry.service == service)
                calls.push_back(entry.call);
        }
        return calls;
    }
    // The calls of these services as "service: call", in the order they came.
    std::vector<std::string> lines(std::initializer_list<std::string_view> services) const {
        std::vector<std::string> out;
        for (const Entry& entry : m_entries) {
            for (std::string_view service : services) {
                if (entry.service == service)
                    out.push_back(entry.service + ": " + entry.call);
            }
        }
        return out;
    }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::string service;
        std::string call;
    };
    std::vector<Entry> m_entries;
};

// A fake writes to the log it was given, or to one of its own when a test uses it alone.
class Logging {
public:
    Logging() : m_own(std::make_unique<CallLog>()), m_log(m_own.get()) {}
    explicit Logging(CallLog& log) : m_log(&log) {}
    CallLog& log() const { return *m_log; }

private:
    std::unique_ptr<CallLog> m_own;
    CallLog* m_log;
};

} // namespace dayscape::test
