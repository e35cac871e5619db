// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed answers for the platform services, shared by the tests of every folder.

#include "support/CallLog.h"

#include "platform/Alarm.h"
#include "platform/Clock.h"
#include "platform/DesktopWallpaper.h"
#include "platform/DialogHost.h"
#include "platform/Environment.h"
#include "platform/HelpViewer.h"
#include "platform/NoteSync.h"
#include "platform/Notifier.h"
#include "platform/Pictures.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "platform/Reporter.h"
#include "platform/SessionStartup.h"
#include "platform/SyncDialog.h"
#include "platform/SystemInfo.h"
#include "platform/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dayscape::test {

// An environment holding exactly these variables.
inline Environment FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

class FakeClock final : public Clock {
public:
    explicit FakeClock(Date start = {1995, 3, 7}) : date(start) {}
    Date today() const override { return date; }
    Date date;
};

// Profiles kept in memory: file -> section -> key -> value, names compared without case. Enough for
// logic tests; the real INI service has its own tests.
class MemoryProfile final : public ProfileService, public Logging {
public:
    explicit MemoryProfile(std::string windowsDir = "/config/") : dir(std::move(windowsDir)) {}
    MemoryProfile(CallLog& log, std::string windowsDir) : Logging(log), dir(std::move(windowsDir)) {}
    std::string readPrivate(std::string_view section, std::string_view key, std::string_view fallback, int readSize,
                            const std::string& file) const override;
    bool writePrivate(std::string_view section, std::string_view key, std::string_view value,
                      const std::string& file) override;
    std::vector<std::string> keysOf(std::string_view section, const std::string& file) const override;
    std::string readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                           int readSize) const override;
    bool writeSystem(std::string_view section, std::string_view key, std::string_view value) override {
        return writePrivate(section, key, value, path("WIN.INI"));
    }
    std::string windowsDirectory() const override { return dir; }

    // Full name of a file of the configuration folder, as the program names it.
    std::string path(const std::string& name) const { return dir + name; }
    bool has(const std::string& file, std::string_view section, std::string_view key) const;
    std::string value(const std::string& file, std::string_view section, std::string_view key) const;

    std::string dir;
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> files; // lower-cased names
    // The values written, as "file|section|key=value", in order.
    std::vector<std::string> writes() const { return log().of(call::Write); }
    bool failWrites = false;
    // Reads are many (every drawing reads a month of notes): logged only for a test that asks.
    bool logReads = false;
    WriteFailure lastWriteFailure() const override { return failWrites ? failure : WriteFailure{}; }
    WriteFailure failure{WriteFailure::Kind::System, "No space left on device"};
};

class FakeHelpViewer final : public HelpViewer, public Logging {
public:
    using Logging::Logging;
    void show(const std::string& file) override { log().add(call::Help, "show " + file); }
    void quit(const std::string& file) override { log().add(call::Help, "quit " + file); }
    std::vector<std::string> calls() const { return log().of(call::Help); }
};

// Knows a set of readable picture files; everything else is unreadable.
class FakePictureLoader final : public PictureLoader, public Logging {
public:
    using Logging::Logging;
    bool reads(PictureFormat format) const override { return format != unreadFormat; }
    bool load(const std::string& path, int, int) override {
        log().add(call::Picture, path);
        return readable.count(path) > 0;
    }
    std::vector<std::string> tried() const { return log().of(call::Picture); }
    std::set<std::string> readable;
    std::optional<PictureFormat> unreadFormat; // a format this system has no decoder for
};

class FakeWallpaper final : public DesktopWallpaper, public Logging {
public:
    using Logging::Logging;
    bool set(const std::string& path, const std::string& command) override {
        log().add(call::Wallpaper, path + "|" + command);
        return result;
    }
    // The pictures handed to the desktop, in order.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const std::string& entry : log().of(call::Wallpaper))
            out.push_back(entry.substr(0, entry.rfind('|')));
        return out;
    }
    bool result = true;
};

class FakeSystemInfo final : public SystemInfo {
public:
    SystemReadings read() const override { return readings; }
    SystemReadings readings{WF_CPU486 | WF_ENHANCED | WF_80x87, 72, 65, 12345678};
};

class FakeWindowHost final : public WindowHost, public Logging {
public:
    using Logging::Logging;
    TwipsRect screen() const override { return screenArea; }
    std::vector<TwipsRect> screens() const override { return {screenArea}; }
    TwipsRect frame() const override { return frameArea; }
    void moveTo(int left, int top) override {
        frameArea.left = left;
        frameArea.top = top;
        log().add(call::Window, "move " + std::to_string(left) + "," + std::to_string(top));
    }
    void processPendingEvents() override { log().add(call::Window, "events"); }
    double pixelRatio() const override { return ratio; }
    bool captureClientArea(const std::string& path, double) override {
        log().add(call::Window, "capture " + path);
        return true;
    }
    void hideWindow() override { log().add(call::Window, "hide window"); }
    void endProgram() override {
        ended = true;
        log().add(call::Window, "end");
    }
    std::vector<std::string> calls() const { return log().of(call::Window); }
    TwipsRect screenArea{0, 0, 1920 * 15, 1080 * 15};
    TwipsRect frameArea{0, 0, 8400, 6500};
    double ratio = 0; // no display
    bool ended = false;
};

class FakeDialogHost final : public DialogHost, public Logging {
public:
    using Logging::Logging;
    void runModal(ControlModel& dialog, EventSink&) override {
        ++shown;
        lastTitle = dialog.form()->caption;
        if (whileOpen)
            whileOpen();
    }
    void close() override { ++closed; }
    void tell(const std::string& title, const std::string& text) override {
        log().add(call::Tell, title + ": " + text);
    }
    std::vector<std::string> told() const { return log().of(call::Tell); }
    int shown = 0;
    int closed = 0;
    std::string lastTitle;
    std::function<void()> whileOpen; // what happens while the box is open
};

// The session's start-up folders in memory, by file name (the two places never share a name), and a
// user manager that answers as told. Every change is logged as "write NAME", "remove NAME",
// "reload", "enable UNIT...", "disable UNIT...", "launch WORD...".
class FakeSessionStartup final : public SessionStartup, public Logging {
public:
    using Logging::Logging;
    StartupSession session() override {
        ++sessionAsked;
        return offered;
    }
    bool read(StartupPlace, const std::string& name, std::string& text) override {
        const auto found = files.find(name);
        if (found == files.end())
            return false;
        text = found->second;
        return true;
    }
    bool write(StartupPlace, const std::string& name, const std::string& text, std::string& error) override {
        log().add(call::Startup, "write " + name);
        if (readOnly) {
            error = "Read-only file system";
            return false;
        }
        files[name] = text;
        return true;
    }
    bool remove(StartupPlace, const std::string& name, std::string& error) override {
        log().add(call::Startup, "remove " + name);
        if (readOnly) {
            error = "Read-only file system";
            return false;
        }
        files.erase(name);
        enabled.erase(name);
        return true;
    }
    bool programExists(const std::string& path) override { return programs.count(path) > 0; }
    bool reload(std::string&) override {
        log().add(call::Startup, "reload");
        return true;
    }
    bool enable(const std::vector<std::string>& units, std::string& error) override {
        log().add(call::Startup, "enable" + joined(units));
        if (!offered.userManager) {
            error = "no user manager";
            return false;
        }
        enabled.insert(units.begin(), units.end());
        return true;
    }
    bool disable(const std::vector<std::string>& units, std::string&) override {
        log().add(call::Startup, "disable" + joined(units));
        for (const std::string& unit : units)
            enabled.erase(unit);
        return true;
    }
    bool launch(const std::vector<std::string>& arguments) override {
        log().add(call::Startup, "launch" + joined(arguments));
        return true;
    }
    std::vector<std::string> calls() const { return log().of(call::Startup); }

    StartupSession offered{false, true};
    std::map<std::string, std::string> files;
    std::set<std::string> enabled;
    std::set<std::string> programs; // the executables that exist
    bool readOnly = false;
    int sessionAsked = 0; // how often the session was asked what it offers

private:
    static std::string joined(const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& word : words)
            out += " " + word;
        return out;
    }
};

// Keeps what was told, each line once, as the real reporter tells it.
class FakeReporter final : public Reporter {
public:
    void tellOnce(const std::string& line) override {
        if (std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// Replays the same picks at every run.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed = 1) : m_generator(seed) {}
    std::size_t below(std::size_t count) override {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_generator);
    }

private:
    std::mt19937 m_generator;
};

// A sync that runs when the test says: finish() and progress() call the handlers as the real one
// does from its event loop.
class FakeNoteSync final : public NoteSync, public Logging {
public:
    using Logging::Logging;
    void setHandlers(ProgressHandler progress, ResultHandler result) override {
        m_progress = std::move(progress);
        m_result = std::move(result);
    }
    void start() override {
        log().add(call::Sync, "start");
        if (m_running)
            m_followUp = true;
        m_running = true;
    }
    bool running() const override { return m_running; }
    std::string url() const override { return storedUrl; }
    std::string setUrl(const std::string& url) override {
        log().add(call::Sync, "url " + url);
        if (!refusal.empty())
            return refusal;
        storedUrl = url;
        return "";
    }
    void setPassword(const std::string& password, PasswordHandler done) override {
        log().add(call::Sync, "password " + password);
        passwordDone = std::move(done);
    }
    // The running sync ends with result; one asked for meanwhile goes on running.
    void finish(const SyncResult& result) {
        m_running = std::exchange(m_followUp, false);
        m_result(result);
    }
    void progress(int sent, int toSend) { m_progress(SyncProgress{sent, toSend}); }
    std::vector<std::string> calls() const { return log().of(call::Sync); }

    std::string storedUrl;
    std::string refusal;          // why setUrl refuses every URL; "" to take them
    PasswordHandler passwordDone; // the keyring's answer, called by the test

private:
    ProgressHandler m_progress;
    ResultHandler m_result;
    bool m_running = false;
    bool m_followUp = false;
};

class FakeAlarm final : public Alarm, public Logging {
public:
    using Logging::Logging;
    void set(std::chrono::milliseconds delay) override {
        log().add(call::Alarm, "set " + std::to_string(delay.count()) + " ms");
    }
    void cancel() override { log().add(call::Alarm, "cancel"); }
    std::vector<std::string> calls() const { return log().of(call::Alarm); }
};

class FakeNotifier final : public Notifier, public Logging {
public:
    using Logging::Logging;
    Result notify(const std::string& summary, const std::string& body, std::string&) override {
        log().add(call::Notify, summary + "|" + body);
        return Result::Sent;
    }
    std::vector<std::string> shown() const { return log().of(call::Notify); }
};

// Gives the answers it was handed, one per showing, then cancels.
class FakeSyncDialog final : public SyncDialog, public Logging {
public:
    using Logging::Logging;
    SyncDialogAnswer ask(const SyncDialogTexts& shownTexts, const std::string& url,
                         const std::string& status) override {
        log().add(call::SyncDialog, "ask " + url + "|" + status);
        texts = shownTexts;
        m_open = true;
        if (whileOpen)
            whileOpen();
        m_open = false;
        if (answers.empty())
            return {};
        SyncDialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void showStatus(const std::string& status) override {
        if (m_open)
            log().add(call::SyncDialog, "status " + status);
    }
    std::vector<std::string> calls() const { return log().of(call::SyncDialog); }
    std::deque<SyncDialogAnswer> answers;
    std::function<void()> whileOpen;
    SyncDialogTexts texts;

private:
    bool m_open = false;
};

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    // The folder with a trailing "/".
    std::string str() const { return m_path.string() + "/"; }
    // Writes a file of the given bytes; returns its full name.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// What a folder holds beyond what saves may leave there: each settings file named in saved, its
// backup NAME.bak and its lock .NAME.lock, and the names in others that the test made itself. A
// temporary copy, or any other file, is a save's leftover; their names come back sorted.
std::vector<std::string> LeftBehind(const std::filesystem::path& folder, std::initializer_list<std::string> saved,
                                    std::initializer_list<std::string> others = {});

} // namespace dayscape::test
